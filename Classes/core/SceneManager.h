// The one place through which full-screen scenes are switched.
#pragma once

namespace stage {
class Layer;
class Scene;
}  // namespace stage

// The first argument of every start function: 0 or less none, 1-4 slide in from the
// left, right, top, bottom, 5-8 move in from the left, right, top, bottom, above 8 like 5.
using TransitionCode = int;

class SceneManager {
public:
    // Wraps the scene in the transition of `code` and hands it to the director: it
    // replaces the running scene, or becomes the first one when none runs.
    static void showScene(stage::Scene* scene, TransitionCode code);
    // The start menu; the four names are the same screen.
    static void startScene(TransitionCode code);
    static void startScene2(TransitionCode code);
    static void startMenu(TransitionCode code);
    static void startMenu2(TransitionCode code);
    // The song browser (the file opened from outside, if any); the other arguments are ignored.
    static void startSongOnline(TransitionCode code, int unused, bool unusedFlag);
    // Free play (the current song played back, if any).
    static void startPianoSoloMode(TransitionCode code);
    // The sound test on its own.
    static void startPlayTutorial(TransitionCode code);
    // The recordings list.
    static void startRecordSongList(TransitionCode code);
    // The options.
    static void startSettings(TransitionCode code);
    // The game scene (its play-mode menu first; the duel layout with `multiplayer`).
    static void startPianoGameMode(TransitionCode code, bool multiplayer);
    // The world globe.
    static void startPianoWorld(TransitionCode code);
    // The ranking list as a screen of its own.
    static void startRankingScene(TransitionCode code);
    // A new scene holding `layer`; drops one reference of the layer; does not show it.
    static stage::Scene* wrapLayer(stage::Layer* layer);
    // Does nothing: the platform ends the app.
    static void exitPianoApp();
};
