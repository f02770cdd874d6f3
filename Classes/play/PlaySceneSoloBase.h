// What both generations of free play share: the whole instrument of the current instrument, the
// falling-note effects, playback of a song or a recording, the recording panel and the takes saved
// to the recordings list.
#pragma once

#include <string>

#include "AppContextDelegate.h"
#include "PianoPlayerDelegate.h"
#include "PlaySceneBase.h"
#include "notes/PianoKeyDelegate.h"

namespace stage {
class LabelTTF;
}  // namespace stage

class MyButton;
class NoteSpriteManager;
class PianoKeyboard;
class RecordSoloLayer;
class SongList;

class PlaySceneSoloBase : public PlaySceneBase,
                          public PianoPlayerDelegate,
                          public AppContextDelegate,
                          public PianoKeyDelegate {
public:
    static constexpr int kSaveNameLength = 30;  // characters of a take's name, as the save box takes

    using PlaySceneBase::init;
    bool init() override;
    ~PlaySceneSoloBase() override;

    // Plays the current song back (mode 8), or free play on an empty song (mode 7).
    virtual void startPlay() = 0;
    // A new keyboard in the scene's rectangle for the current instrument.
    void buildKeyboard();
    void showKeyboard(bool show);
    void showRecrodingPanel(bool show);
    // Node per frame: the note manager follows the clock.
    void update(float dt) override;

    // --- commands and keys --------------------------------------------------------------
    void playCommand(int command, int param) override;
    void playCommandEx(int command, const char* text) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    // A computer key mapped onto the keyboard's octave; true when the key is mapped.
    bool keyEvent(int action, int code);
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;

    // --- the shared player -----------------------------------------------------------------
    void playComingNoteNotify(MidiEvent* event) override;
    void playNoteNotify(MidiEvent* event) override;
    void playEvent(int type, int a, int b) override;

    // --- keyboard ------------------------------------------------------------------------
    void pianoKeyDown(int note) override;
    void pianoKeyUp(int note) override;

    // --- state for tests and the host ---------------------------------------------------------
    PianoKeyboard* getKeyboard() const { return keyboard; }
    const stage::Rect& getKeyboardRect() const { return keyboardRect; }
    NoteSpriteManager* getNoteManager() const { return noteManager; }
    RecordSoloLayer* getRecordPanel() const { return recordPanel; }
    MyButton* getRecordButton() const { return recordButton; }
    MyButton* getHomeButton() const { return homeButton; }
    MyButton* getRecordingsButton() const { return recordingsButton; }
    const std::string& getSaveName() const { return saveName; }
    const stage::Vec2& getSpinPoint() const { return spinPoint; }
    // The keyboard rectangle (centre and size) of an instrument in a window of that size, in the
    // window's own orientation or in the landscape one.
    static stage::Rect keyboardRectFor(int instrument, float width, float height, float uiScale);
    static stage::Rect keyboardRectFor(int instrument, float width, float height, float uiScale,
                                       bool landscape);
    // A take's name from typed text: at most kSaveNameLength characters, never cut inside one.
    static std::string saveNameFrom(const char* text);

protected:
    // The keyboard rectangle of the current instrument.
    virtual stage::Rect currentKeyboardRect() const = 0;
    // Where the recording panel's origin goes, given the record button's place.
    virtual stage::Vec2 recordPanelOrigin(const stage::Vec2& recordButtonAt) const = 0;
    // The save box's second button.
    virtual const char* saveBoxCancelText() const = 0;
    // A melody key of the playback was pressed (the duel peer may hear it).
    virtual void playbackKeyPressed(const MidiEvent& event) { (void)event; }
    // The picker of the play-mode menu: 90 % of the width, int(110 s) high, opacity 175.
    stage::Size instrumentListSize() const override;
    uint8_t instrumentListOpacity() const override { return 175; }
    // Drops the falling notes.
    void clearNotes() override;

    // Loads the current song (playback) or the empty song (free play) and sets the mode.
    void loadSong();
    // Starts the loaded song from time 0 and the frame updates.
    void beginSong();
    // The note area with its spin sprite, the mode label and the home button.
    void layoutNoteArea();
    // The keyboard and, for a high total score, the advertising banner.
    void layoutKeyboard();
    // One button of the back-button rectangle at `at`, sending `command`, z 50.
    MyButton* addButton(const char* picture, const stage::Vec2& at, int command);
    // The x of a top-row button 1.5 back-button widths left of x.
    float leftOf(float x) const;
    // How long a key sounds: 360 ms, or 7200 ms for flute-style instruments.
    static int keyNoteLength();
    // Stops recording or replaying: free play, the panel idle showing the take's length.
    void stopTake();
    // The save box: a name, OK (52) or the cancel button (619).
    void showSaveBox();

    PianoKeyboard* keyboard = nullptr;         // child, replaced on every instrument change
    stage::Rect keyboardRect;                  // centre and size
    NoteSpriteManager* noteManager = nullptr;  // retained
    stage::LabelTTF* modeLabel = nullptr;      // empty, top right
    stage::Vec2 spinPoint;                     // the spin sprite and the beat bursts
    RecordSoloLayer* recordPanel = nullptr;    // child while shown
    MyButton* recordButton = nullptr;          // child
    MyButton* homeButton = nullptr;            // child
    MyButton* recordingsButton = nullptr;      // child
    std::string saveName;                      // the take's title, the last one typed

private:
    // Writes the take and puts it at the front of the recordings list; false when it failed.
    bool saveTake();
    // A file name no file and no entry of `list` has, from the wall clock.
    static std::string freshRecordName(SongList* list);
    // A one-button box saying `text`, sending 619.
    void showResult(const char* text);
    // Leaves for the start menu (5) or the recordings list (90).
    void leave(int command);
    // Leaves at once, or after the save box when a take is being recorded.
    void leaveAfterTake(int command);

    int leaveCommand = 0;  // 5 or 90 once the save box closes; 0 stays
};
