// The earlier song scene: the current song in Learn, Easy or Hard over the falling-note manager,
// with an optional one-octave, guitar or drum keyboard; taps are judged by the player's tap call.
#pragma once

#include <string>
#include <vector>

#include "AppContextDelegate.h"
#include "PianoPlayerDelegate.h"
#include "notes/PianoKeyDelegate.h"
#include "play/PlaySceneBase.h"

namespace stage {
class LabelTTF;
class Scene;
}  // namespace stage

class EqVisualizerSprite;
class MyButton;
class NoteSpriteManager;
class PianoKeyboard;
class PlayDoneMenu;
class ProgressSprite;
class StaveView;

class PlayScene : public PlaySceneBase,
                  public PianoPlayerDelegate,
                  public AppContextDelegate,
                  public PianoKeyDelegate {
public:
    static constexpr int kMaxTouchPoints = 10;  // touch points a tap is judged with

    // A new scene holding the layer, its play-mode menu shown first.
    static stage::Scene* scene();
    // The layer, autoreleased; null when init fails.
    static PlayScene* create();
    using PlaySceneBase::init;
    bool init() override;
    ~PlayScene() override;

    // Builds the screen and starts the song.
    void makeLayout() override;
    // Loads the current song and starts it in the chosen style.
    void startPlay();
    // Moves the falling notes, the stave and the level meter.
    void update(float dt) override;

    // --- rules, shared with tests --------------------------------------------------------
    // The tap window in ms: the drum kit 225 in Hard and 450 in Easy, the others 1000.
    static int tapWindow(int instrument, bool hard);
    // Whether a key sounds on its own: no melody note of the chord played last shares its pitch class.
    static bool keySoundsAlone(int note, const int* melody, int count);
    // The localised mode text of the play mode and style.
    static const char* modeText(int playMode, bool hard);

    // --- the shared player -------------------------------------------------------------
    void playComingNoteNotify(MidiEvent* event) override;
    void playNoteNotify(MidiEvent* event) override;
    void playEvent(int type, int a, int b) override;

    // --- keyboard ------------------------------------------------------------------------
    // A key: the octave follows, the tap is judged, a key the chord lacks sounds and counts as an error.
    void pianoKeyDown(int note) override;
    void pianoKeyUp(int note) override;
    // A drum pad: a tap.
    void fireKeyTouchEvent(int a, int b, int c) override;

    // --- commands, panels and input ---------------------------------------------------------
    void playCommand(int command, int param) override;
    // Back: home (5); menu: pause (11).
    void keyBackClicked() override;
    void keyMenuClicked() override;
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;
    // The song is over: the result panel, or the pause panel after a demonstration.
    void playComplete(int average, int judged);

    // --- state for tests and the host --------------------------------------------------------
    NoteSpriteManager* getNoteManager() const { return noteManager; }
    PianoKeyboard* getKeyboard() const { return keyboard; }
    const stage::Rect& getKeyboardRect() const { return keyboardRect; }
    PlayDoneMenu* getResultMenu() const;
    StaveView* getStave() const { return stave; }
    MyButton* getSkipPreludeButton() const { return skipPreludeButton; }
    stage::LabelTTF* getModeLabel() const { return modeLabel; }
    stage::LabelTTF* getScoreLabel() const { return scoreLabel; }
    stage::LabelTTF* getTimeLabel() const { return timeLabel; }
    int getTouchCount() const { return touchCount; }
    // Whether the last touch lay on the next note (the stave's, or the falling notes').
    bool wasNoteTouched() const { return hit; }
    bool isFinished() const { return finished; }
    const std::string& getLastInfo() const { return lastInfo; }

private:
    PlayScene() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // Whether the current instrument is the drum kit, or one of the two guitars.
    static bool isDrumKit();
    static bool isGuitar();
    // Hard play: the keyboard style is above 0.
    static bool isHard();
    // A status text at the spin point (+ dy) for ms; remembered for tests.
    void showInfo(const std::string& text, float dy, long ms);
    // The mode label from the player's mode.
    void refreshModeLabel();
    // The picker: 90 % of the width, 27.5 % of the height.
    stage::Size instrumentListSize() const override;
    // Drops the falling notes and the stave's.
    void clearNotes() override;
    // The drum stave over the pads, in Hard drum play.
    void addStave();
    // A coming note onto the stave (the melody, track-melody and other-track roles); false for others.
    bool addStaveNote(const MidiEvent& event);
    // Whether the stave's next note lies under one of the touch points.
    bool isStaveNoteTouched() const;
    // The keyboard of the instrument over the bottom of the screen.
    void buildKeyboard();
    // Shows the keyboard or hides it.
    void toggleKeyboard();
    // A key whose pitch class the chord played last lacks sounds by itself and shows an error; true then.
    bool soundKeyTheChordLacks(int note);
    // Moves the keyboard's octave to the closest coming note.
    void followClosestNote();
    // The skip-prelude button, shown once, or removed.
    void showSkipPrelude(bool show);
    // The lyrics button while lyrics can be shown, else none.
    void refreshLyricsButton();
    // A button of a picture (or text) at a point sending a command.
    MyButton* addButton(const char* text, const char* picture, const stage::Vec2& at, const stage::Size& size,
                        int command);
    // The level meter's place by instrument.
    void addLevelMeter();

    NoteSpriteManager* noteManager = nullptr;  // retained
    stage::LabelTTF* modeLabel = nullptr;      // child: the mode text
    stage::LabelTTF* scoreLabel = nullptr;     // child: the user score
    stage::LabelTTF* timeLabel = nullptr;      // child: the song's length
    stage::Vec2 spinPoint;                     // the centre of the note flow
    EqVisualizerSprite* levelMeter = nullptr;  // child, or null
    ProgressSprite* progress = nullptr;        // child: the progress meter
    StaveView* stave = nullptr;                // child in Hard drum play, else null
    int touchPoints[kMaxTouchPoints][2] = {};  // points of the current touch
    int touchCount = 0;                        // how many of them are set
    PianoKeyboard* keyboard = nullptr;         // child, or null
    stage::Rect keyboardRect;                  // its centre and size
    MyButton* skipPreludeButton = nullptr;     // child while shown
    MyButton* lyricsButton = nullptr;          // child while shown, retained
    bool hit = false;                          // the last counted touch hit a note
    double lastTouchEnd = 0;                   // play time of the last touch end, ms
    bool tapAnywhere = false;                  // settings key "key001": every touch counts
    bool finished = false;                     // the run completed; nothing resumes it
    std::string lastInfo;                      // the last status text shown
};
