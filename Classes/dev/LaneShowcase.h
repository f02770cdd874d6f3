// Developer scene "lanes": a song played in the six lanes (or above the keyboard) the way the game scene
// hosts the lane manager, printing every score code with the song clock.
#pragma once

#include <string>

#include "AppContextDelegate.h"
#include "PianoPlayerDelegate.h"
#include "notes/PianoKeyDelegate.h"
#include "stage/Layer.h"

class NoteSpriteManager2;
class PianoKeyboard;
class PianoPlayer;
namespace stage {
class Scene;
}

class LaneShowcase : public stage::Layer,
                     public PianoPlayerDelegate,
                     public AppContextDelegate,
                     public PianoKeyDelegate {
public:
    // The scene for "PATH[,MODE[,STYLE]]": a song file, a play mode (2 non-stop by default) and the style
    // (0 lanes, 1 keyboard); null with a message when the arguments or the song are bad.
    static stage::Scene* createScene(const std::string& args, std::string& error);

    using stage::Layer::init;
    // Builds the lanes (and keyboard), loads the song and starts it; false with a message.
    bool init(const std::string& path, int mode, int style, std::string& error);
    // The lanes take the song clock, then step.
    void update(float dt) override;
    // Hands the player and the command target back.
    void onExit() override;

    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;

    // Copies every coming note into the lanes (drum copies last 200 ms).
    void playComingNoteNotify(MidiEvent* event) override;
    // Beats fire spin sprites; the end of the song clears the lanes.
    void playEvent(int type, int a, int b) override;
    // Prints every score code with the song clock.
    void playCommand(int command, int param) override;
    void pianoKeyDown(int note) override;
    void pianoKeyUp(int note) override;

private:
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);
    LaneShowcase() = default;

    // The keyboard under the lanes and the area above it.
    void buildKeyboard(float width, float height);

    NoteSpriteManager2* manager = nullptr;  // the lanes, a child
    PianoKeyboard* keyboard = nullptr;      // the keyboard style's keys, a child, or null
    PianoPlayer* player = nullptr;          // the shared song player, a child while the scene runs
    unsigned frame = 0;                     // frames since the start, for the log
};
