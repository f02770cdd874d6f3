// The free-play scene: the whole instrument of the current instrument to play freely, a recording
// panel whose takes are saved to the recordings list, and playback of a song or a recording.
#pragma once

#include <string>

#include "AppContextDelegate.h"
#include "MyGameCenterDelegateCmd.h"
#include "PianoPlayerDelegate.h"
#include "notes/PianoKeyDelegate.h"
#include "stage/Layer.h"

namespace stage {
class LabelTTF;
class Scene;
}  // namespace stage

class InstrumentListLayer;
class MyButton;
class MyGameCenter;
class NoteSpriteManager;
class PianoKeyboard;
class PianoPlayer;
class PlayerPanel;
class RecordSoloLayer;
class SongList;
struct AppUIDefinition;

class PlaySceneSolo2 : public stage::Layer,
                       public PianoPlayerDelegate,
                       public AppContextDelegate,
                       public PianoKeyDelegate,
                       public MyGameCenterDelegateCmd {
public:
    // A scene holding the layer, laid out and started.
    static stage::Scene* scene();
    // The layer, autoreleased; null when init fails.
    static PlaySceneSolo2* create();
    bool init() override;
    ~PlaySceneSolo2() override;

    // Note area, buttons and keyboard; the picker at once without a song.
    void makeLayout();
    // Plays the current song back (mode 8), or free play on an empty song (mode 7).
    void startPlay();
    // A new keyboard in the rectangle of the current instrument and orientation.
    void buildKeyboard();
    void showKeyboard(bool show);
    void showInstrumentButton();
    void showInstrumentList(bool show);
    void selectInstrument(int id);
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

    // --- duel --------------------------------------------------------------------------------
    void onPlaySingleNote(SingleNote* note) override;
    void onPlayCommand(int command, int arg2, int arg3) override;
    void onMatchStarted() override;
    void onMatchEnded() override;

    // --- state for tests and the host ---------------------------------------------------------
    PianoKeyboard* getKeyboard() const { return keyboard; }
    const stage::Rect& getKeyboardRect() const { return keyboardRect; }
    NoteSpriteManager* getNoteManager() const { return noteManager; }
    RecordSoloLayer* getRecordPanel() const { return recordPanel; }
    InstrumentListLayer* getInstrumentList() const { return instrumentList; }
    MyButton* getRecordButton() const { return recordButton; }
    MyButton* getHomeButton() const { return homeButton; }
    MyButton* getRecordingsButton() const { return recordingsButton; }
    MyButton* getInstrumentButton() const { return instrumentButton; }
    const std::string& getSaveName() const { return saveName; }
    const stage::Vec2& getSpinPoint() const { return spinPoint; }
    // The keyboard rectangle (centre and size) of an instrument in a window of that size.
    static stage::Rect keyboardRectFor(int instrument, float width, float height, float uiScale);

private:
    PlaySceneSolo2() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // One button of the back-button rectangle at `at`, sending `command`, z 50.
    MyButton* addButton(const char* picture, const stage::Vec2& at, int command);
    // Stops recording or replaying: free play, the panel idle showing the take's length.
    void stopTake();
    // The save box: a name, OK (52) or Cancel (619).
    void showSaveBox();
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

    PianoKeyboard* keyboard = nullptr;              // child, replaced on every instrument change
    stage::Rect keyboardRect;                       // centre and size
    PianoPlayer* player = nullptr;                  // the shared player, a child while the scene lives
    NoteSpriteManager* noteManager = nullptr;       // retained
    stage::LabelTTF* modeLabel = nullptr;           // empty, top right
    stage::Vec2 spinPoint;                          // the spin sprite and the beat bursts
    RecordSoloLayer* recordPanel = nullptr;         // child while shown
    InstrumentListLayer* instrumentList = nullptr;  // child while shown
    MyButton* instrumentButton = nullptr;           // child: the current instrument's icon
    AppUIDefinition* ui = nullptr;                  // shared screen metrics
    std::string saveName;                           // the take's title, the last one typed
    MyGameCenter* gameCenter = nullptr;             // shared duel bridge
    PlayerPanel* duelPanel = nullptr;               // child with duels only
    MyButton* recordButton = nullptr;               // child
    MyButton* homeButton = nullptr;                 // child
    MyButton* recordingsButton = nullptr;           // child
    int leaveCommand = 0;                           // 5 or 90 once the save box closes; 0 stays
    float winWidth = 0, winHeight = 0;              // window size at construction
};
