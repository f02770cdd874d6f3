// The game-mode scene: one song's melody falls in six lanes (or over a keyboard or drum pads) while
// the shared player plays the rest; score events become score and life, and the run ends in the
// result panel (or, after a demonstration, the pause panel).
#pragma once

#include <string>

#include "AppContextDelegate.h"
#include "MyGameCenterDelegateCmd.h"
#include "PianoPlayerDelegate.h"
#include "PlaySceneBase.h"
#include "notes/PianoKeyDelegate.h"

namespace stage {
class LabelBMFont;
class LabelTTF;
class Scene;
}  // namespace stage

class EqVisualizerSprite;
class InstrumentListLayer;
class MultiplayerStartLayer;
class MyGameCenter;
class PlayerPanel;
class SongList;
class MyButton;
class MySpriteEx;
class NoteSpriteManager2;
class PauseMenu;
class PianoKeyboard;
class PianoPlayer;
class PlayDoneMenu2;
class PlayModeMenu;
class ProgressSprite;
class SongItem;
struct AppUIDefinition;

// Where a run stands; commands and judging act only in the states that allow them.
enum class RunState {
    Menu,     // the play-mode menu is up, nothing laid out
    Playing,  // the song runs and touches are judged
    Paused,   // the pause panel is up
    Ending,   // the run ended inside a judging step; it finishes once the step is over
    Ended,    // the result (or the pause panel after a demonstration) is shown
};

class PlayScene2 : public PlaySceneBase,
                   public PianoPlayerDelegate,
                   public AppContextDelegate,
                   public PianoKeyDelegate,
                   public MyGameCenterDelegateCmd {
public:
    // A new scene holding the game layer: the duel layout at once with `multi`, else the menu.
    static stage::Scene* scene(bool multi);
    // The layer, autoreleased; null when init fails.
    static PlayScene2* create(bool multi);
    using LayerColor::init;
    bool init(bool multi);
    ~PlayScene2() override;

    // Builds the screen and starts the run.
    void makeLayout() override;
    // Starts the current song.
    void startSinglePlay();
    // Moves the lanes by the clock of the previous frame and the level meter.
    void update(float dt) override;

    // --- the shared player -----------------------------------------------------------
    // A coming note becomes a block (drum notes 200 ms long); a melody note moves the keyboard's octave.
    void playComingNoteNotify(MidiEvent* event) override;
    // A sounding note lights the level meter; in a demonstration it presses its key for show.
    void playNoteNotify(MidiEvent* event) override;
    // Start (skip-prelude button, length), complete, beat burst and progress.
    void playEvent(int type, int a, int b) override;

    // --- keyboard ----------------------------------------------------------------------
    // A key judged by the lanes, the octave following the coming notes first.
    void pianoKeyDown(int note) override;
    void pianoKeyUp(int note) override;
    // A drum pad plays the next note.
    void fireKeyTouchEvent(int a, int b, int c) override;
    // Answers 1 and does nothing.
    int keyEvent(int a, int b);

    // --- commands, panels and keys ---------------------------------------------------
    // The scene's commands: panels, menu, instruments, seeking and score events.
    void playCommand(int command, int param) override;
    // Back: the start menu (5); menu: pause or resume (11).
    void keyBackClicked() override;
    void keyMenuClicked() override;
    // Touches go to the lanes' judging while the run plays.
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;
    // Ends the run: player paused, panels and blocks removed, then the result.
    void playComplete(bool passed);
    // The result panel (booking the run), or the pause panel after a demonstration.
    void showSingplePlayResult(bool passed);
    // The base's panels and picker, then the duel lobby (the pause button back to pausing).
    void removeAllMenu() override;

    // --- competition and duel -------------------------------------------------------------
    // The competition list from its first song, life 40 and one running score.
    void competitionStart();
    // Announces the next song of the list (the run passes when there is none).
    void competitionNext();
    // The result panel of the whole competition.
    void showCompetitionResult(bool passed);
    // The duel lobby; the pause button turns into a back button until removeAllMenu.
    void showMultiplayerStartLayer();
    // PLAY in the lobby: the invitation box while no match runs.
    void startMultiPlayer();
    void onPlaySingleNote(SingleNote* note) override;
    void onPlayCommand(int command, int a, int b) override;
    void onPlaySong(MPPlaySong* song) override;
    void onMatchStarted() override;
    void onMatchEnded() override;

    // --- score, life and status line ------------------------------------------------------
    // Life within 0 to 50; at 0 the run fails.
    void changLife(int delta);
    // A score event: feedback, life, the word and points texts, the run score.
    void showScoreAnimation(int code);
    // The status line: album number, life and run score.
    void showLevel();
    void showLife();
    void updatePlayScore(int total);
    // The song's length as minutes and seconds.
    void setTotalTimeText(int ms);
    // Shows the skip-prelude button (once) or removes it.
    void showButtonSkipPrelude(bool show);
    // Value 1: "Tap Outside" for 1.6 s.
    void updatePlayStatus(int value);

    // --- keyboard style and instruments ---------------------------------------------------
    // The keyboard or drum pads at the bottom of the window.
    void buildKeyboard();
    // Shows the keyboard laid out for play, or hides it; the lanes start afresh either way.
    void showKeyboard(bool show);
    // The current instrument's icon at the top right.
    void showInstrumentButton();
    // Takes an open instrument; the lanes start afresh with its notes.
    void selectInstrument(int id) override;
    // The lanes start afresh.
    void clearNotes() override;
    // Once a run, on the phone build, asks a ranked player who never rated for a rating.
    void rateThisApp();
    // Pauses the player and opens the song browser.
    void selectSong(int unused);

    // --- state for tests and the host -----------------------------------------------------
    RunState getRunState() const { return runState; }
    int getLife() const { return life; }
    int getRunScore() const { return runScore; }
    NoteSpriteManager2* getLanes() const { return lanes; }
    PianoKeyboard* getKeyboard() const { return keyboard; }
    const stage::Rect& getKeyboardRect() const { return keyboardRect; }
    const stage::Rect& getNoteArea() const { return noteArea; }
    int getCompetitionIndex() const { return competitionIndex; }
    SongList* getCompetitionList() const { return competitionList; }
    MultiplayerStartLayer* getLobby() const { return lobby; }
    PlayerPanel* getDuelPanel() const { return duelPanel; }
    PlayDoneMenu2* getResultMenu() const;
    MyButton* getPauseButton() const { return pauseButton; }
    MyButton* getSkipPreludeButton() const { return skipPreludeButton; }
    stage::LabelBMFont* getLifeLabel() const { return lifeLabel; }
    stage::LabelBMFont* getScoreLabel() const { return scoreLabel; }
    stage::LabelBMFont* getLevelLabel() const { return levelLabel; }
    stage::LabelTTF* getTimeLabel() const { return timeLabel; }
    // The word and points labels of the kinds SUPER!! and BIG SUPER!! (0) or the others (1).
    stage::LabelBMFont* getWordLabel(int pair) const { return wordLabels[pair]; }
    stage::LabelBMFont* getPointsLabel(int pair) const { return pointsLabels[pair]; }

private:
    PlayScene2() = default;
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    // Runs a judging step; an end reached inside it finishes once the step is over.
    template <class Step>
    void judging(Step&& step);
    // Records the end of the run and finishes it unless a judging step is under way.
    void requestEnd(bool passed);
    // Finishes a recorded end.
    void finishPendingEnd();
    // The note area of the lanes above a keyboard of height k (0: none).
    stage::Rect noteAreaAbove(float k) const;
    // The word and points labels of a pair, made on first use.
    void makeScoreLabels(int pair);
    // One status-line label named `name` (for node dumps) at `at`.
    stage::LabelBMFont* makeStatusLabel(const char* name, const stage::Vec2& at, int lineWidth,
                                        const stage::Vec2& anchor);
    // A status-line icon of side i at `at`.
    void addStatusIcon(const char* picture, const stage::Vec2& at);
    // The box for a song that cannot be opened; its button goes back to the song list.
    void showLoadFailure();
    // Whether the current instrument is the drum kit.
    static bool isDrumKit();
    // The competition, the duel layout or the current song, as the scene was opened for.
    void startRun();
    // Loads and starts the announced competition song.
    void competitionPlay();
    // The result panel with the run's score; the rate prompt and ads are the caller's.
    void showRunResult(bool passed);
    // Where a peer's song path names a file of ours (a plain relative name in the writable
    // directory or among the assets); empty for any other path.
    static std::string knownSongPath(const std::string& path);
    // The picker: 90 % of the width, 120 points scaled high.
    stage::Size instrumentListSize() const override;

    NoteSpriteManager2* lanes = nullptr;       // child, retained
    stage::LabelTTF* timeLabel = nullptr;      // child: the song's length
    stage::Vec2 scoreAnchor;                   // score texts, beat burst and status text
    EqVisualizerSprite* levelMeter = nullptr;  // child
    ProgressSprite* progress = nullptr;        // child: the progress bar
    PianoKeyboard* keyboard = nullptr;         // child of the keyboard style, or null
    stage::Rect keyboardRect;                  // centre and size
    stage::Rect noteArea;                      // the lanes' area, centre and size
    MyButton* skipPreludeButton = nullptr;     // child while shown
    MyButton* pauseButton = nullptr;           // child
    stage::LabelBMFont* wordLabels[2] = {};    // score words: SUPER kinds, others
    stage::LabelBMFont* pointsLabels[2] = {};  // score points: SUPER kinds, others
    int lastHoldValue = 0;                     // the last HOLDING... count
    int runScore = 0;                          // the run's score (may go below 0)
    stage::LabelBMFont* levelLabel = nullptr;  // child
    stage::LabelBMFont* lifeLabel = nullptr;   // child
    stage::LabelBMFont* scoreLabel = nullptr;  // child
    int life = 3;                              // lives left, 0 to 50
    SongItem* currentSong = nullptr;           // the run's song (not retained), or null
    bool duel = false;                         // the argument of create
    RunState runState = RunState::Menu;        // where the run stands
    int judgingDepth = 0;                      // judging steps under way
    bool pendingPassed = false;                // the recorded end was a pass
    SongList* competitionList = nullptr;       // retained once made
    int competitionIndex = -1;                 // the list entry played
    bool competitionAnnounced = false;         // the NEXT box is up; its song waits for it
    MyGameCenter* gameCenter = nullptr;        // the shared duel bridge
    PlayerPanel* duelPanel = nullptr;          // child in the duel layout
    MultiplayerStartLayer* lobby = nullptr;    // child while the lobby shows
};
