// The game-mode scene.
#include "PlayScene2.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "InstrumentListLayer.h"
#include "MatchPacket.h"
#include "MidiEvent.h"
#include "MultiplayerStartLayer.h"
#include "MyButton.h"
#include "MyExtAPIs.h"
#include "MyGameCenter.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "MyUserDataUtils.h"
#include "PianoPlayer.h"
#include "PlayDoneMenu2.h"
#include "PlayLog.h"
#include "PlayRules.h"
#include "PlayerPanel.h"
#include "ProgressSprite.h"
#include "SceneManager.h"
#include "SongItem.h"
#include "SongList.h"
#include "notes/EqVisualizerSprite.h"
#include "notes/NoteSpriteManager2.h"
#include "notes/PianoKeyboard.h"
#include "notes/ScoreEventCode.h"
#include "stage/Actions.h"
#include "stage/FileUtils.h"
#include "stage/LabelBMFont.h"
#include "stage/LabelTTF.h"
#include "stage/Scene.h"
#include "stage/UserDefault.h"

namespace {

constexpr int kDrumKit = 128;
// Score words are drawn above the status line at kStatusZ, so the animation is not hidden by the
// level, life and score labels.
constexpr int kScoreTextZ = 49;
constexpr int kStatusZ = 2;
// changLife applies this cap on each change; the starting values set by startSinglePlay and
// competitionStart are stored as they come.
constexpr int kMaxLife = 50;
// Starting life for a run without a song, since there is no mistakeAllowance to read.
constexpr int kOpenSongLife = 20;
// Set once in competitionStart and not refilled between songs, so mistakes add up over the whole
// list.
constexpr int kCompetitionLife = 40;
constexpr char kCompetitionList[] = "playlist_rockband_1.pls";
constexpr int kBoxSeconds = 3500;
constexpr float kScoreFadeSeconds = 0.5f;
constexpr char kStatusFont[] = "font_title_en.fnt";
// Divisor for turning a wanted text height into a label scale: text of 24 units gets the scale 24
// / 38, about 0.63.
constexpr float kBitmapFontSize = 38;  // the size the bitmap font was made at
constexpr stage::Color3B kInfoColour{128, 255, 255};

// The word shown for a score kind; unknown kinds read as GOOD.
const char* scoreWord(int kind) {
    // The score kind is the index into this table, so the order of the words must match the
    // numbering of the kinds in ScoreEventCode.
    static const char* const words[] = {"GOOD",       "JUST",        "TOO EARLY",    "PERFECT",
                                        "SUPER!!",    "BIG SUPER!!", "HIT NOTHING!", "MISS A NOTE!",
                                        "HIT WRONG!", "HOLDING..."};
    // The bound 10 is the number of words above; a word added to the table needs it raised, or its
    // kind would read as GOOD.
    return kind >= 0 && kind < 10 ? words[kind] : words[0];
}

// The points text: a sign, and a blank after it for one digit.
std::string pointsText(int d) {
    // For example, 25 gives "+25", 5 gives "+ 5" and -3 gives "- 3". Zero fails both tests for a
    // plus sign and reads "- 0". The negative branches print -d because the sign is already in the
    // format.
    char text[32];
    if (d >= 10)
        std::snprintf(text, sizeof text, "+%d", d);
    else if (d >= 1)
        std::snprintf(text, sizeof text, "+ %d", d);
    else if (d >= -10)
        std::snprintf(text, sizeof text, "- %d", -d);
    else
        std::snprintf(text, sizeof text, "-%d", -d);
    return text;
}

}  // namespace

// The duel goes straight to its layout, where startRun opens the lobby. The other modes first ask
// for a play mode, so pauseButton, progress and the labels do not exist yet while that menu is up.
// If the layer cannot be made, the caller still gets a valid, empty scene.
stage::Scene* PlayScene2::scene(bool multi) {
    stage::Scene* scene = stage::Scene::create();
    PlayScene2* layer = create(multi);
    if (!layer) return scene;
    scene->addChild(layer);
    if (multi)
        layer->makeLayout();
    else
        layer->showPlayModeMenu();
    return scene;
}

PlayScene2* PlayScene2::create(bool multi) {
    return stage::createAutoreleased<PlayScene2>(multi);
}

// Wires the scene to the lanes, the shared player and the command target, but starts nothing. The
// player is paused at once, so no notes reach the lanes before a run begins. duel has to be set
// first, because it decides at the end whether the game center reports to this scene.
bool PlayScene2::init(bool multi) {
    duel = multi;
    if (!initScene()) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    AppContext* context = AppContext::sharedContext();
    lanes = NoteSpriteManager2::create(false);
    if (!lanes) return false;
    lanes->scoreReceiver = this;
    addChild(lanes, 1);
    // A reference of the scene's own, besides the one held as a child, so that lanes stays valid
    // until the destructor releases it.
    lanes->retain();
    takePlayer();
    player->delegate = this;
    player->pausePlay();
    // Full note area for now; makeLayout shrinks it once the height of a keyboard is known.
    noteArea = noteAreaAbove(0);
    lanes->setDisplayRect(noteArea);
    scoreAnchor = stage::Vec2(winWidth / 2, 0.7f * winHeight);
    context->commandTarget = this;
    gameCenter = context->sharedGameCenter();
    if (duel) gameCenter->setDelegate(this);
    return true;
}

// The context and the player outlive the scene, so pointers to it must be cleared. Each is cleared
// only if it still points here: another scene may have registered itself by then, and wiping its
// entry would cut it off from commands or player events. The null tests cover an init that stopped
// half way.
PlayScene2::~PlayScene2() {
    AppContext* context = AppContext::sharedContext();
    if (context->commandTarget == this) context->commandTarget = nullptr;
    if (player && player->delegate == this) player->delegate = nullptr;
    if (lanes) lanes->release();
    if (competitionList) competitionList->release();
    if (gameCenter) gameCenter->removeDelegate(this);
}

// Gives the lanes' rectangle, with the origin at its centre, above a keyboard of height k. With a
// window 1000 high and k = 400 the area is 600 high and centred at 700, so it spans 400 to 1000.
// For k = 0 it takes 90% of the height, centred in the window. In landscape the width follows the
// height, to keep the lanes from stretching over a wide window.
stage::Rect PlayScene2::noteAreaAbove(float k) const {
    bool landscape = ui->isLandscapeMode();
    float width = landscape ? static_cast<float>(static_cast<int>(0.9f * winHeight)) : winWidth;
    float height = k > 0 ? winHeight - k : 0.9f * winHeight;
    float centreY = k > 0 ? (winHeight - k) / 2 + k : winHeight / 2;
    return stage::Rect(winWidth / 2, centreY, width, height);
}

bool PlayScene2::isDrumKit() {
    return AppContext::sharedContext()->getInstrument() == kDrumKit;
}

// Builds the controls, starts the run and then adds the keyboard. The order matters: startRun may
// turn pauseButton into a back button, so that button must exist before it, and the life shown at
// the end is chosen inside startRun, so showLife must come after it.
void PlayScene2::makeLayout() {
    AppContext* context = AppContext::sharedContext();
    player = context->sharePianoPlayer();
    // Song tests run without lyrics. The context's flag is cleared as well, because showLyrics is
    // copied from it again further down.
    if (context->songTestMode) {
        context->lyricsOn = false;
        player->showLyrics = false;
    }
    const stage::Rect& back = ui->backKeyRect;
    pauseButton = MyButton::create();
    stage::Rect backSize(0, 0, back.size.width, back.size.height);
    pauseButton->setButton("", 10, backSize, ui->pausePicture.c_str(), ui->pausePicture.c_str(),
                           ui->buttonTextColour, false, false);
    pauseButton->setPosition(back.origin.x, winHeight - back.origin.y);
    pauseButton->command = 11;
    addChild(pauseButton, kButtonZ);

    const char* title = OverlayPanel::currentSongTitle();
    stage::LabelTTF* titleLabel = stage::LabelTTF::create(title, context->fontName, 0.8f * ui->titleFontSize);
    titleLabel->setPosition(winWidth / 2, 0.85f * winHeight);
    titleLabel->setOpacity(35);
    titleLabel->setColor(kInfoColour);
    addChild(titleLabel);

    int barHeight = static_cast<int>(0.3f * winHeight);
    int barMiddle = static_cast<int>(0.65f * winHeight);
    float barX = static_cast<float>(static_cast<int>(1.5 * ui->scaledFontSize));
    progress = ProgressSprite::create();
    progress->setDisplayRect(stage::Rect(barX, static_cast<float>(barMiddle - barHeight / 2),
                                         static_cast<float>(ui->scaledFontSize),
                                         static_cast<float>(barHeight)));
    progress->setReceiver(this);
    addChild(progress, kStatusZ);

    timeLabel = stage::LabelTTF::create("", "greenm03.ttf", 14 * ui->uiScale);
    // The bar reaches half its height above barMiddle; 0.6 of the height puts the time just over
    // its upper end.
    timeLabel->setPosition(barX, barMiddle + 0.6f * barHeight);
    timeLabel->setOpacity(180);
    timeLabel->setColor(kInfoColour);
    addChild(timeLabel, kStatusZ);
    player->showLyrics = context->lyricsOn;

    // About 7.5% of the window height, in whole units. At a height of 1000 this is 250 * 0.3 = 75,
    // and the meter's centre lies at 50 + 37 + 2 = 89, since m / 2 is a whole-number division.
    int m = static_cast<int>(static_cast<int>(0.25f * winHeight) * 0.3);
    levelMeter = EqVisualizerSprite::create(1);
    if (levelMeter) {
        levelMeter->setDisplayRect(stage::Rect(winWidth / 2, 0.05f * winHeight + m / 2 + 2, winWidth * 9 / 10,
                                               static_cast<float>(m)));
        addChild(levelMeter);
    }
    if (context->instrumentChoice) showInstrumentButton();
    if (context->getUserScore() > 500) context->showAds(true);
    laidOut = true;
    // With a song loaded, the player may already be running when the keyboard is built below;
    // showKeyboard therefore clears the lanes and has the player seek to its current place.
    startRun();

    if (context->keyboardPlayStyle > 0) {
        buildKeyboard();
        showKeyboard(true);
    }
    // Tests the pointer and not the play style, because buildKeyboard can fail to create one; the
    // scene is then played on the lanes alone, with the vertical line.
    if (!keyboard) {
        lanes->showVerticalLine(true);
    } else {
        keyboard->setDelegate(this);
        // The lanes give up the strip the keyboard covers, so notes end at its upper edge and not
        // behind it.
        noteArea = noteAreaAbove(keyboardRect.size.height);
        lanes->setDisplayRect(noteArea);
        lanes->keyboard = keyboard;
    }
    showLevel();
    showLife();
    updatePlayScore(0);
    scheduleUpdate();
}

// Picks how the run begins. A duel wins over competition mode and only opens the lobby; its song
// starts later, through startMultiPlayer on one side or onPlaySong on the other.
void PlayScene2::startRun() {
    if (duel) {
        duelPanel = PlayerPanel::create(1);
        if (duelPanel) {
            // Distance from the top of the window to the panel's position. The panel's own height
            // is part of it, as the position marks its lower edge.
            float height =
                ui->backKeyRect.size.height + 30 * ui->uiScale + duelPanel->getContentSize().height;
            duelPanel->setPosition(0, winHeight - height);
            duelPanel->setPlayer(0, "ME", AppContext::sharedContext()->getInstrument());
            duelPanel->setPlayer(1, "GRUMBLO", 0);
            // The scene may be entered with a match already running; otherwise onMatchStarted
            // shows the panel.
            duelPanel->setVisible(gameCenter->isMatchStarted());
            addChild(duelPanel, kStatusZ);
        }
        return showMultiplayerStartLayer();
    }
    if (AppContext::sharedContext()->competitionMode == 1) return competitionStart();
    startSinglePlay();
}

void PlayScene2::showInstrumentButton() {
    const stage::Rect& back = ui->backKeyRect;
    const char* icon = AppContext::getInstrumentIcon(AppContext::sharedContext()->getInstrument());
    instrumentButton = MyButton::create();
    stage::Rect backSize(0, 0, back.size.width, back.size.height);
    instrumentButton->setButton("", 10, backSize, icon, icon, ui->buttonTextColour, false, false);
    instrumentButton->setPosition(winWidth - back.origin.x, winHeight - 2.675f * back.origin.y);
    addChild(instrumentButton, kButtonZ);
}

// Resets score, hold and life, loads the context's current song and plays it from the start. Both
// sides of a duel come through here too. The song and the instrument must be set in the context
// before the call, because both are read from there.
void PlayScene2::startSinglePlay() {
    AppContext* context = AppContext::sharedContext();
    currentSong = context->currentSong;
    runScore = 0;
    lastHoldValue = 0;
    life = currentSong ? currentSong->mistakeAllowance : kOpenSongLife;
    player->delegate = this;
    // Must come before loadMusic, so that the song is loaded with the melody instrument already
    // chosen.
    if (isDrumKit()) context->setInstrumentMelody(131);
    // Without a song the player goes on with an empty one.
    std::string path = currentSong ? currentSong->getLocalPath() : std::string();
    int loaded = player->loadMusic(currentSong ? path.c_str() : nullptr, false, 0,
                                   currentSong ? currentSong->melodyCode : 0, context->skipPreludeOnLoad);
    player->melodySilenced = true;
    // A failed load matters only when there was a song to load; the result for the empty run is
    // ignored.
    if (currentSong && !loaded) return showLoadFailure();
    player->setAutoPlay(context->autoPlayMode);
    // Set before startPlay, because requestEnd drops any end that arrives while the state is not
    // Playing.
    runState = RunState::Playing;
    player->startPlay(false);
}

void PlayScene2::showLoadFailure() {
    // Nothing would ever end a run without notes: say so and go back to the song list.
    runState = RunState::Ended;
    setTouchEnabled(false);
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setMessage(AppContext::LOCALIZE_STRING("Unable to open this song", "Unable to open this song"));
    // Command 3 clears competition mode and leads to the song list through selectSong.
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), 3);
    box->receiver = this;
    box->show(this, false);
}

// Moves the lanes to the player's time, then lets them update. The time has to go in first, or the
// notes would be placed and judged by the time of the last frame. The work runs inside judging
// because notes that pass unplayed can cost the last life here.
void PlayScene2::update(float dt) {
    judging([&] {
        lanes->setPlayTickTime(static_cast<float>(player->playTime));
        lanes->updateSprites(dt);
    });
    // The meter counts in milliseconds, while dt is in seconds.
    if (levelMeter) levelMeter->updateDeltaTime(dt * 1000.0);
}

// Runs a step that may produce scores and holds back the end of the run until the outermost step
// has returned. An end acted on at once would have playComplete empty the lanes while one of their
// own calls is still running. Steps nest: a touch raises the depth to 1, a score it reports
// through playCommand raises it to 2, and only the return to 0 finishes the run.
template <class Step>
void PlayScene2::judging(Step&& step) {
    ++judgingDepth;
    step();
    --judgingDepth;
    if (judgingDepth == 0) finishPendingEnd();
}

// Records that the run is over and whether it was passed. Only the first request counts, because
// the state leaves Playing here: a song that completes in the same step in which the last life was
// lost stays failed. Outside a judging step the end takes effect immediately.
void PlayScene2::requestEnd(bool passed) {
    if (runState != RunState::Playing) return;
    runState = RunState::Ending;
    pendingPassed = passed;
    if (judgingDepth == 0) finishPendingEnd();
}

void PlayScene2::finishPendingEnd() {
    if (runState != RunState::Ending) return;
    // The state changes before playComplete, so that an end requested or finished from inside it
    // finds nothing to do.
    runState = RunState::Ended;
    playComplete(pendingPassed);
}

// --- the shared player -------------------------------------------------------------------

void PlayScene2::playComingNoteNotify(MidiEvent* event) {
    if (!event) return;
    // The lanes get a copy, because the duration may be changed below and the player's own event
    // must keep its real length.
    MidiEvent* copy = event->clone();
    // Drum hits have no meaningful length, so each note gets the same 200. Beats are left as they
    // are.
    if (copy->type != MidiEvent::Beat && isDrumKit()) copy->duration = 200;
    lanes->addNote(copy);
    // Gives up the reference that came with the clone; from here on the copy lives only as long as
    // the lanes keep it.
    copy->release();
    bool melody = event->role == NoteRoleMelody || event->role == NoteRoleTrackMelody;
    // Shifts the keyboard towards the melody note closest to the play time, so that the keys
    // needed next are within reach. Accompaniment does not move it.
    if (event->type != MidiEvent::Beat && keyboard && melody)
        keyboard->adjustNoteBaseByNote(lanes->getTheClosestNote(static_cast<float>(player->playTime)) +
                                       player->noteOffset);
}

void PlayScene2::playNoteNotify(MidiEvent* event) {
    if (!event) return;
    bool melody = event->role == NoteRoleMelody || event->role == NoteRoleTrackMelody;
    int instrument = AppContext::sharedContext()->getInstrument();
    // In a demo the keyboard plays itself, but only for melody notes of the player's own
    // instrument. Drum notes are first mapped to one of the pads the keyboard has. Programs below
    // 130 get a fixed press of 250, the others stay down for the note's duration.
    if (player->playMode == PlayModeDemo && keyboard && melody && event->program == instrument) {
        if (instrument == kDrumKit)
            keyboard->pressKeyByNote(keyboard->convertToPlaybaleNote(event->note), event->time, 100);
        else
            keyboard->pressKeyByNote(event->note, event->time, event->program < 130 ? 250 : event->duration);
    }
    // The meter reacts to every sounding note, accompaniment included.
    if (levelMeter) levelMeter->fireNote(event->note, 0, event->velocity, true);
    if (melody) PlayLog::write("note " + std::to_string(event->time) + " " + std::to_string(event->note));
}

// Handles the player's reports; what a and b mean depends on the type. With a lead of 2000, a
// first melody note at 9000 and a song of 60000, Start offers the skip button because 9000 is
// above 4000, and the first Progress after 7000 takes it away.
void PlayScene2::playEvent(int type, int a, int b) {
    if (!lanes) return;
    int lead = AppContext::sharedContext()->noteLeadTime;
    switch (type) {
        case PlayerEventStart:
            if (PlayRules::showsSkipPrelude(player->songLength, player->firstMelodyTime, lead))
                showButtonSkipPrelude(true);
            setTotalTimeText(a);
            break;
        case PlayerEventComplete:
            // Reaching the end of the song passes the run, unless a lost last life has already
            // ended it.
            requestEnd(true);
            break;
        case PlayerEventBeat:
            if (a > 0 || b > 0) lanes->fireDrumNoteSprite(scoreAnchor.x, scoreAnchor.y);
            break;
        case PlayerEventProgress:
            if (progress) progress->setProgress(a);
            if (skipPreludeButton && PlayRules::preludeOver(player->firstMelodyTime, player->playTime, lead))
                showButtonSkipPrelude(false);
            break;
        default:
            break;
    }
}

void PlayScene2::setTotalTimeText(int ms) {
    if (!timeLabel) return;
    timeLabel->setString(PlayRules::totalTimeText(ms));
}

// --- keyboard --------------------------------------------------------------------------------

void PlayScene2::pianoKeyDown(int note) {
    if (runState != RunState::Playing) return;
    if (keyboard)
        keyboard->adjustNoteBaseByNote(lanes->getTheClosestNote(static_cast<float>(player->playTime)) +
                                       player->noteOffset);
    judging([&] { lanes->handlePianoKeyDown(note); });
}

void PlayScene2::pianoKeyUp(int note) {
    if (runState == RunState::Playing) lanes->handlePianoKeyUp(note);
}

void PlayScene2::fireKeyTouchEvent(int a, int b, int c) {
    (void)a, (void)b, (void)c;
    // With the drum kit a touch on the keys also makes the player play its next note; with other
    // instruments it has no effect here.
    if (runState == RunState::Playing && isDrumKit()) player->playNextNote(1, 0);
}

int PlayScene2::keyEvent(int a, int b) {
    (void)a, (void)b;
    return 1;
}

// --- commands, panels and keys -------------------------------------------------------------

void PlayScene2::keyBackClicked() {
    playCommand(5, 0);
}

void PlayScene2::keyMenuClicked() {
    playCommand(11, 0);
}

void PlayScene2::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    // Touches count only while a run is playing, so a tap during a menu, a result panel or the
    // announcement of the next song cannot cost life.
    if (runState == RunState::Playing) judging([&] { lanes->touchBegan(touches); });
}

void PlayScene2::onTouchesMoved(const std::vector<stage::Touch*>& touches) {
    if (runState == RunState::Playing) judging([&] { lanes->touchesMoved(touches); });
}

void PlayScene2::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    if (runState == RunState::Playing) judging([&] { lanes->touchEnd(touches); });
}

void PlayScene2::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    onTouchesEnded(touches);
}

// Central entry for buttons, message boxes, keys and scores. Commands shared with the base class
// are tried first; what remains is handled by the switch. Many commands depend on the run state,
// and those that do not fit it are ignored.
void PlayScene2::playCommand(int command, int param) {
    AppContext* context = AppContext::sharedContext();
    // Competition mode is cleared before playSharedCommand, which may already act on the command
    // and return from here.
    player = context->sharePianoPlayer();
    // Leaving for the menu or the globe ends any competition.
    if (command == 5 || command == 44) context->competitionMode = 0;
    if (playSharedCommand(command, param)) return;
    // Read after the shared commands, so that the switch sees any state change they made.
    bool playing = runState == RunState::Playing, paused = runState == RunState::Paused;
    switch (command) {
        case 2:
            // Restarts the scene in the same form, duel or single.
            SceneManager::startPianoGameMode(3, duel);
            break;
        case 3:
        case 42:
            context->competitionMode = 0;
            removeAllMenu();
            player->pausePlay();
            setTouchEnabled(false);
            selectSong(0);
            break;
        case 4:
        case 55:
            // Only a paused run resumes: before the layout and after the end there is nothing to resume.
            if (!paused) break;
            removeAllMenu();
            runState = RunState::Playing;
            // The argument true continues from where the player was paused; startSinglePlay passes
            // false to begin anew.
            player->startPlay(true);
            break;
        case 6:
            // Turns the current run into a demo from the present place. Notes waiting for the
            // player are cleared and the player seeks to where it is. If the demo is already on,
            // this step is skipped and the command only resumes it.
            if (!playing && !paused) break;
            removeAllMenu();
            if (player->playMode != PlayModeDemo) {
                lanes->removeAllNote();
                player->seektoCurrent();
            }
            player->setAutoPlay(PlayModeDemo);
            runState = RunState::Playing;
            player->startPlay(true);
            break;
        case 11:
            // The same button and key pause and resume: a second press is passed on as command 4.
            if (paused) return playCommand(4, 0);
            if (!playing) break;
            player->pausePlay();
            // Stops touches from reaching the lanes behind the menu.
            setTouchEnabled(false);
            pausePlayMenu();
            runState = RunState::Paused;
            break;
        case 18:
            // Notes already falling belong to the part being skipped and would otherwise stay on
            // the lanes after the jump.
            lanes->removeAllNote();
            player->skipPrelude(true);
            break;
        case 22:
            // Jumping is allowed only in a song that is unlocked. A param of 0 or less is ignored,
            // so this command cannot return to the very start.
            if (param > 0 && currentSong && currentSong->lock == kLockOpen) {
                lanes->removeAllNote();
                player->seek(param);
            }
            break;
        case 23:
            lanes->removeAllNote();
            context->lyricsOn = !context->lyricsOn;
            player->showLyrics = context->lyricsOn;
            // A seek to the present time makes the player go on from the same place with the new
            // setting, after the notes made under the old one were cleared.
            player->seekToTime(player->playTime);
            break;
        case 14:
            startMultiPlayer();
            break;
        case 53:
            // Remembered for good, so that rateThisApp does not ask again; it is saved before the
            // rating page takes over.
            stage::UserDefault::shared()->setIntegerForKey("key6666", 1);
            MyUserDataUtils::saveSettingsToFile();
            myextapis::MyExtAPIs::rateApp("");
            break;
        case 79:
            player->playNextNote(1, 0);
            break;
        case 116:
            updatePlayStatus(param);
            break;
        case 619:
            // This number also arrives from the "No" button of the rating box and from the timeout
            // of the invitation box. The flag makes sure that only a closed song announcement
            // starts a competition song.
            if (competitionAnnounced) competitionPlay();
            break;
        case ScoreEventCode::kCommand:
            // Once a score has taken the last life the state is Ending, so further scores from the
            // same step change neither points nor life.
            if (playing) judging([&] { showScoreAnimation(param); });
            break;
        default:
            break;
    }
}

// Besides the base menus this closes the lobby and undoes what showMultiplayerStartLayer did to
// the corner button, giving it back its pause picture and command 11.
void PlayScene2::removeAllMenu() {
    PlaySceneBase::removeAllMenu();
    if (!lobby) return;
    lobby->removeFromParentAndCleanup(true);
    lobby = nullptr;
    pauseButton->setButtonImageFile(ui->pausePicture.c_str(), ui->pausePicture.c_str());
    pauseButton->command = 11;
}

// Stops the music, clears menus and lanes, then chooses what follows. A passed competition song
// leads to the next one, a failed one ends the whole competition, and every other run gets its own
// result.
void PlayScene2::playComplete(bool passed) {
    player->pausePlay();
    removeAllMenu();
    lanes->removeAllNote();
    if (AppContext::sharedContext()->competitionMode != 1) return showSingplePlayResult(passed);
    if (passed) return competitionNext();
    showCompetitionResult(false);
}

void PlayScene2::showSingplePlayResult(bool passed) {
    // A demo was not played by the user, so it earns no result and no score; the menu comes back
    // instead.
    if (player->playMode == PlayModeDemo) return pausePlayMenu();
    showRunResult(passed);
    // Without a panel there is nothing to follow up, so neither the rating box nor the ads appear.
    if (!resultPanel) return;
    rateThisApp();
    AppContext* context = AppContext::sharedContext();
    if (context->getUserScore() > 500) context->showAds(true);
}

void PlayScene2::showRunResult(bool passed) {
    PlayDoneMenu2* resultMenu =
        PlayDoneMenu2::create(static_cast<int>(winWidth), static_cast<int>(winHeight));
    if (!resultMenu) return;
    // Must come before getNewTotal below, which reports the total that includes this run.
    resultMenu->setPlayScore(passed, runScore);
    PlayLog::write(std::string("end ") + (passed ? "passed " : "failed ") + std::to_string(runScore) + " " +
                   std::to_string(resultMenu->getNewTotal()));
    resultMenu->setTitle(OverlayPanel::currentSongTitle());
    // Half the width minus half the whole-number width leaves only the rounding rest: a width of
    // 375 gives 187.5 - 187 = 0.5.
    resultMenu->setPosition(winWidth / 2 - static_cast<int>(winWidth) / 2,
                            winHeight / 2 - static_cast<int>(winHeight) / 2);
    showResultPanel(resultMenu);
}

void PlayScene2::rateThisApp() {
    // Only the phone build has a rating page.
    if (AppContext::getPlatformCode() != 1) return;
    AppContext* context = AppContext::sharedContext();
    // Set by command 53 when the user agreed to rate; it is kept in the user defaults, unlike
    // ratePromptCount.
    if (stage::UserDefault::shared()->getIntegerForKey("key6666", 0) > 0) return;
    // Asks only users with a total of at least 500, and only once for as long as the context keeps
    // its count.
    if (context->getUserScore() < 500 || context->ratePromptCount != 0) return;
    context->ratePromptCount += 1;
    MyMessageBox* box = MyMessageBox::create(2, false);
    box->setMessage(AppContext::LOCALIZE_STRING(
        "rate_this_app",
        "If you like this game, \nPlease give a good rate, we will keep improve it. Thanks"));
    box->setButton(0, AppContext::LOCALIZE_STRING("Yes", "Yes"), 53);
    box->setButton(1, AppContext::LOCALIZE_STRING("No", "No"), 619);
    box->receiver = this;
    box->show(this, false);
}

void PlayScene2::selectSong(int unused) {
    (void)unused;
    player->pausePlay();
    SceneManager::startSongOnline(7, -1, false);
}

// --- score, life and status line --------------------------------------------------------------

void PlayScene2::changLife(int delta) {
    life = std::clamp(life + delta, 0, kMaxLife);
    showLife();
    if (life == 0) requestEnd(false);
}

// Unpacks a score code into kind and points, then applies sound, life, animated text and total. It
// is called inside judging, so even the loss that takes the last life is subtracted and shown in
// the total before the result panel reads runScore.
void PlayScene2::showScoreAnimation(int code) {
    // While the skip button is up the prelude is still running, and nothing is scored or lost.
    if (skipPreludeButton) return;
    int kind = ScoreEventCode::kindOf(code), points = ScoreEventCode::pointsOf(code);
    // The code carries the amount without a sign; these four kinds turn it into a deduction.
    bool loss = kind == ScoreEventCode::TooEarly || kind == ScoreEventCode::HitNothing ||
                kind == ScoreEventCode::MissNote || kind == ScoreEventCode::HitWrong;
    int d = loss ? -points : points;
    if (kind == ScoreEventCode::TooEarly || kind == ScoreEventCode::HitNothing)
        player->playDrumNote(52, 120, 360);
    if (kind == ScoreEventCode::MissNote || kind == ScoreEventCode::HitWrong)
        player->playDrumNote(37, 120, 360);
    // Hitting too early costs points but no life, unlike the other three losses.
    if (kind == ScoreEventCode::HitNothing || kind == ScoreEventCode::MissNote ||
        kind == ScoreEventCode::HitWrong)
        changLife(-1);

    bool super = kind == ScoreEventCode::Super || kind == ScoreEventCode::BigSuper;
    // Super scores have their own pair of labels, so they can fade out while an ordinary score
    // appears above them.
    int pair = super ? 0 : 1;
    makeScoreLabels(pair);
    float s = ui->uiScale;
    // With uiScale 1, e is 30: an ordinary score puts its points 36 below the word, a super one
    // starts 90 below the anchor and has its points 48 below that. The text size is 27, giving
    // start scales of about 0.85 for the word and 0.71 for the points; they grow to 1, or to 1.8
    // for a super.
    float e = static_cast<float>(static_cast<int>(30 * s));
    stage::Vec2 wordAt = super ? scoreAnchor - stage::Vec2(0, 3 * e) : scoreAnchor;
    stage::Vec2 pointsAt = wordAt - stage::Vec2(0, (super ? 1.6f : 1.2f) * e);
    float endScale = super ? 1.8f * s : s;
    int small = static_cast<int>(0.9f * e);
    stage::LabelBMFont* labels[2] = {wordLabels[pair], pointsLabels[pair]};
    const std::string texts[2] = {scoreWord(kind), pointsText(d)};
    const stage::Vec2 places[2] = {wordAt, pointsAt};
    const float scales[2] = {1.2f * small / kBitmapFontSize, small / kBitmapFontSize};
    for (int i = 0; i < 2; ++i) {
        if (!labels[i]) continue;
        // The labels are reused, and a quick second score can arrive during the last fade. The old
        // actions are stopped, and position, scale and opacity are set anew because those actions
        // changed them.
        labels[i]->stopAllActions();
        labels[i]->setString(texts[i]);
        labels[i]->setPosition(places[i]);
        labels[i]->setScale(scales[i]);
        labels[i]->setOpacity(255);
        labels[i]->runAction(stage::Spawn::create({stage::FadeOut::create(kScoreFadeSeconds),
                                                   stage::ScaleTo::create(kScoreFadeSeconds, endScale),
                                                   stage::MoveBy::create(kScoreFadeSeconds, {0, 20 * s})}));
    }

    if (super) {
        runScore += d;
    } else if (kind == ScoreEventCode::Holding) {
        // A hold reports its points so far, not the gain, so only the difference is added: reports
        // of 10, 25 and 40 add 10, 15 and 15, in all 40. A report lower than the last one means a
        // new hold has begun and counts from zero.
        if (d < lastHoldValue) lastHoldValue = 0;
        runScore += d - lastHoldValue;
        lastHoldValue = d;
    } else {
        // Any other ordinary score ends the hold, so the next hold is counted in full. A super
        // score leaves the value alone, and a hold that goes on after it adds only its growth.
        lastHoldValue = 0;
        runScore += d;
    }
    updatePlayScore(runScore);
    PlayLog::write("score " + std::to_string(code) + " " + std::to_string(runScore) + " " +
                   std::to_string(life));
}

// Creates a pair of labels at its first use. The word label gets twice the line width because it
// is larger and its text longer. Either label may be missing, which showScoreAnimation allows for.
void PlayScene2::makeScoreLabels(int pair) {
    if (wordLabels[pair]) return;
    int lineWidth = static_cast<int>(190 * ui->uiScale);
    pointsLabels[pair] = stage::LabelBMFont::create("", kStatusFont, static_cast<float>(lineWidth),
                                                    stage::TextAlignment::Center);
    wordLabels[pair] = stage::LabelBMFont::create("", kStatusFont, static_cast<float>(2 * lineWidth),
                                                  stage::TextAlignment::Center);
    for (stage::LabelBMFont* label : {pointsLabels[pair], wordLabels[pair]})
        if (label) addChild(label, kScoreTextZ);
}

stage::LabelBMFont* PlayScene2::makeStatusLabel(const char* name, const stage::Vec2& at, int lineWidth,
                                                const stage::Vec2& anchor) {
    int i = static_cast<int>(24 * ui->uiScale);
    // An anchor on the right half also aligns the text to the right, so a growing number extends
    // to the left and its right edge stays in place.
    stage::TextAlignment align = anchor.x > 0.5f ? stage::TextAlignment::Right : stage::TextAlignment::Left;
    stage::LabelBMFont* label =
        stage::LabelBMFont::create("", kStatusFont, static_cast<float>(lineWidth), align);
    if (!label) return nullptr;
    label->setScale(i / kBitmapFontSize);
    label->setName(name);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    addChild(label, kStatusZ);
    return label;
}

void PlayScene2::addStatusIcon(const char* picture, const stage::Vec2& at) {
    MySpriteEx* icon = MySpriteEx::create(picture);
    if (!icon) return;
    int i = static_cast<int>(24 * ui->uiScale);
    icon->setSize(i, i);
    icon->setPosition(at);
    addChild(icon, kStatusZ);
}

// Creates the icon and label on the first call and only changes the text later; showLife works the
// same way. With uiScale 1 and a width of 1000 the medal is at x = 856 and the life icon at 928,
// each with its number 28.8 further right.
void PlayScene2::showLevel() {
    float i = static_cast<float>(static_cast<int>(24 * ui->uiScale));
    stage::Vec2 at(static_cast<float>(static_cast<int>(winWidth - 6 * i)),
                   static_cast<float>(static_cast<int>(winHeight - i)));
    if (!levelLabel) {
        addStatusIcon("medal.png", at);
        levelLabel = makeStatusLabel("level", at + stage::Vec2(1.2f * i, 0),
                                     static_cast<int>(60 * ui->uiScale), {0, 0.5f});
    }
    // The context counts levels in hundredths; the player sees the value divided by 100.
    if (levelLabel)
        levelLabel->setString(std::to_string(AppContext::sharedContext()->getCurrentLevel() / 100));
}

void PlayScene2::showLife() {
    float i = static_cast<float>(static_cast<int>(24 * ui->uiScale));
    stage::Vec2 at(static_cast<float>(static_cast<int>(winWidth - 3 * i)),
                   static_cast<float>(static_cast<int>(winHeight - i)));
    if (!lifeLabel) {
        addStatusIcon("favorite.png", at);
        lifeLabel = makeStatusLabel("life", at + stage::Vec2(1.2f * i, 0), static_cast<int>(60 * ui->uiScale),
                                    {0, 0.5f});
    }
    if (lifeLabel) lifeLabel->setString(std::to_string(life));
}

void PlayScene2::updatePlayScore(int total) {
    float i = static_cast<float>(static_cast<int>(24 * ui->uiScale));
    if (!scoreLabel) {
        // Second row, right-aligned. With uiScale 1 and a width of 1000 the right edge is at 942 +
        // 28.8 = 970.8.
        stage::Vec2 at(static_cast<int>(winWidth - 2.4f * i) + 1.2f * i,
                       static_cast<float>(static_cast<int>(winHeight - 2 * i)));
        scoreLabel = makeStatusLabel("score", at, static_cast<int>(120 * ui->uiScale), {1, 0.5f});
    }
    if (scoreLabel) scoreLabel->setString(std::to_string(total));
}

// The button doubles as the flag for a running prelude: showScoreAnimation ignores scores as long
// as the pointer is set. Hiding must therefore null it, and repeated calls of either kind do no
// harm.
void PlayScene2::showButtonSkipPrelude(bool show) {
    if (!show) {
        if (skipPreludeButton) skipPreludeButton->removeFromParentAndCleanup(true);
        skipPreludeButton = nullptr;
        return;
    }
    if (skipPreludeButton) return;
    float g = static_cast<float>(static_cast<int>(20 * ui->uiScale));
    skipPreludeButton = MyButton::create();
    stage::Rect rect(winWidth / 2, winHeight - 1.5f * g, 0.2f * winWidth, 1.5f * g);
    skipPreludeButton->setButton(AppContext::LOCALIZE_STRING("skip_prelude", "Playing Prelude... Skip >>"),
                                 static_cast<int>(g), rect, nullptr, nullptr, {255, 255, 128}, false, false);
    skipPreludeButton->setPosition(winWidth / 2, 0.85f * winHeight - ui->backKeyRect.origin.y);
    skipPreludeButton->command = 18;
    addChild(skipPreludeButton, kButtonZ);
}

void PlayScene2::updatePlayStatus(int value) {
    if (value == 1)
        lanes->displayInfoSprite(AppContext::LOCALIZE_STRING("Tap Outside", "Tap Outside"), scoreAnchor.x,
                                 scoreAnchor.y, 1600);
}

// --- keyboard style and instruments -----------------------------------------------------------

void PlayScene2::buildKeyboard() {
    bool landscape = ui->isLandscapeMode();
    float width, height;
    if (isDrumKit()) {
        width = landscape ? 0.8f * winHeight : winWidth;
        height = 0.6f * width;
    } else {
        width = winWidth;
        height = landscape ? 0.4f * winHeight : 0.5f * winWidth;
    }
    // The origin is the centre, so half the height as y puts the lower edge at the bottom of the
    // window.
    keyboardRect = stage::Rect(winWidth / 2, height / 2, width, height);
    keyboard = PianoKeyboard::create();
    if (!keyboard) return;
    AppContext* context = AppContext::sharedContext();
    keyboard->setKeyboardRectEx(keyboardRect, context->keyboardWhiteKeys, context->keyboardCentreNote);
    keyboard->setDelegate(this);
    lanes->keyboard = keyboard;
    addChild(keyboard);
}

// Shows or hides the keyboard and keeps the lanes in step. The wish is stored in the context even
// if there is no keyboard to show.
void PlayScene2::showKeyboard(bool show) {
    AppContext::sharedContext()->keyboardShown = show;
    if (!keyboard) return;
    keyboard->setVisible(show);
    lanes->removeAllNote();
    if (!show) {
        // A hidden keyboard is also moved out of the window, and the lanes drop their pointer so
        // that they stop working with it.
        keyboard->setPosition(-winWidth, -winHeight);
        lanes->keyboard = nullptr;
        return;
    }
    keyboard->setPosition(0, 0);
    stage::Vec2 from = keyboardRect.origin;
    if (isDrumKit()) {
        keyboard->setDrumLayout(keyboardRect, from, false);
    } else {
        keyboard->setPianoPlayLayout(keyboardRect, from, false);
        keyboard->setKeyEffectsEnabled(false);
    }
    keyboard->setDelegate(this);
    lanes->keyboard = keyboard;
    // Follows the removal of the notes above: the player goes back to its current place, so play
    // continues with the new layout.
    player->seektoCurrent();
}

void PlayScene2::selectInstrument(int id) {
    // A locked instrument only reports its id; it is not taken.
    if (!InstrumentListLayer::isInstrumentLocked(id)) PlaySceneBase::selectInstrument(id);
}

// The cast relies on showRunResult being the place that hands over the panel, which is a
// PlayDoneMenu2. The result is null while no panel is shown.
PlayDoneMenu2* PlayScene2::getResultMenu() const {
    return static_cast<PlayDoneMenu2*>(resultPanel);
}

void PlayScene2::clearNotes() {
    lanes->removeAllNote();
}

stage::Size PlayScene2::instrumentListSize() const {
    return stage::Size(0.9f * winWidth, static_cast<float>(static_cast<int>(120 * ui->uiScale)));
}

// --- competition and duel ------------------------------------------------------------------------

void PlayScene2::competitionStart() {
    if (!competitionList) {
        competitionList = SongList::create();
        competitionList->setHttpUrl(kCompetitionList, false);
        competitionList->downloadSongList(true, false);
        competitionList->retain();
    }
    player = AppContext::sharedContext()->sharePianoPlayer();
    runScore = 0;
    lastHoldValue = 0;
    life = kCompetitionLife;
    // competitionNext counts up before it reads, so -1 makes it begin with item 0.
    competitionIndex = -1;
    competitionNext();
}

// Moves to the next song and announces it in a box. When that box closes, command 619 reaches
// competitionPlay. Running past the end of the list gives no song, which means that the
// competition is won.
void PlayScene2::competitionNext() {
    ++competitionIndex;
    currentSong = competitionList->getDisplayItem(competitionIndex, 0);
    if (!currentSong) return showCompetitionResult(true);
    MyMessageBox* box = MyMessageBox::create(0, false);
    box->setTitle("NEXT", false);
    box->setMessage(currentSong->title.c_str());
    box->setAutoTimeOut(kBoxSeconds, 619);
    box->receiver = this;
    box->setBackKey(false, -1);
    box->show(this, false);
    AppContext::sharedContext()->setSongItem(currentSong);
    // A song started under the box would have its first notes fall unseen: it starts when the box closes.
    competitionAnnounced = true;
}

// Starts the announced song. The flag is cleared first, so a second 619 cannot load the song
// again; if the load fails, competitionNext sets it anew for the following song.
void PlayScene2::competitionPlay() {
    competitionAnnounced = false;
    AppContext* context = AppContext::sharedContext();
    std::string path = currentSong->getLocalPath();
    int loaded =
        player->loadMusic(path.c_str(), false, 0, currentSong->melodyCode, context->skipPreludeOnLoad);
    // A song that cannot be read would never end: the run goes on with the next one.
    if (!loaded) return competitionNext();
    player->delegate = this;
    player->melodySilenced = true;
    player->setAutoPlay(PlayModeNonStop);
    runState = RunState::Playing;
    player->startPlay(false);
    showLife();
    updatePlayScore(runScore);
}

void PlayScene2::showCompetitionResult(bool passed) {
    // Needed when the list ends without a song having just been played, for example after its last
    // entry failed to load; no end request has changed the state then.
    runState = RunState::Ended;
    if (player->playMode == PlayModeDemo) return pausePlayMenu();
    showRunResult(passed);
}

// Opens the lobby with the music paused and the corner button leading back. removeAllMenu has to
// run first: it closes an earlier lobby and resets that button, which would undo the two lines
// after it.
void PlayScene2::showMultiplayerStartLayer() {
    removeAllMenu();
    pauseButton->setButtonImageFile("back128.png", "back128.png");
    pauseButton->command = 5;
    player->pausePlay();
    lobby = MultiplayerStartLayer::create(2);
    if (!lobby) return;
    lobby->delegate = this;
    lobby->setPlayer(0, "ME", AppContext::sharedContext()->getInstrument());
    lobby->setPlayer(1, "GRUMBLO", 0);
    setTouchEnabled(false);
    addChild(lobby, kPanelZ);
}

// Starts the duel from this side: the peer is told the song, then the same song starts here.
// Without a song the path sent is empty, and the peer's onPlaySong ignores it. Without a match the
// user is asked to invite someone.
void PlayScene2::startMultiPlayer() {
    AppContext* context = AppContext::sharedContext();
    if (gameCenter->isMatchStarted()) {
        removeAllMenu();
        MPPlaySong song;
        if (context->currentSong) {
            song.melody = context->currentSong->melodyCode;
            song.path = context->currentSong->getLocalPath();
        }
        gameCenter->startPlayGame(&song);
        return startSinglePlay();
    }
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setTitle(context->appTitle.c_str(), false);
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), 37);
    box->setMessage(AppContext::LOCALIZE_STRING("Please Invite", "Please Invite a player to play the game"));
    box->setAutoTimeOut(kBoxSeconds, 619);
    box->receiver = this;
    box->show(this, false);
}

// Turns a relative name into the full path of an existing file, or an empty string. Names that
// fail the relative-path check are refused before any file is looked up. A file in the writable
// folder wins over a bundled one of the same name.
std::string PlayScene2::knownSongPath(const std::string& path) {
    if (!SongItem::isSafeRelativePath(path)) return "";
    stage::FileUtils* files = stage::FileUtils::shared();
    std::string stored = files->getWritablePath() + path;
    if (files->isFileExist(stored)) return stored;
    std::string asset = files->fullPathForFilename(path);
    return !asset.empty() && files->isFileExist(asset) ? asset : "";
}

// Starts the song the peer chose, with this side on the drum kit. Song and instrument go into the
// context first, because startSinglePlay reads both from there.
void PlayScene2::onPlaySong(MPPlaySong* song) {
    // The path comes from the peer: only a name of our own songs is opened.
    std::string path = song ? knownSongPath(song->path) : std::string();
    if (path.empty()) return;
    AppContext* context = AppContext::sharedContext();
    SongItem* item = SongItem::create();
    item->localPath = path;
    item->melodyCode = song->melody;
    item->source = kSourcePlayList;
    item->instrument = kDrumKit;
    context->setSongItem(item);
    context->skipPreludeOnLoad = false;
    context->setInstrumentMelody(0);
    context->setInstrument(kDrumKit);
    startSinglePlay();
    // From here on the player follows the time that the peer sends as command 101 to
    // onPlayCommand.
    player->enableAlignWithServerTime(true);
}

void PlayScene2::onPlaySingleNote(SingleNote* note) {
    if (!note) return;
    player->playNote(note->note, note->instrument, note->velocity, note->duration, true);
    // Slot 1 of the panel is the peer; slot 0 is the local player.
    if (duelPanel) duelPanel->playNoteStart(1, note->instrument);
}

void PlayScene2::onPlayCommand(int command, int a, int b) {
    (void)b;
    // Command 100 ends the peer's sounding notes, and 101 carries its play time in a.
    if (command == 100) {
        player->stopAllNote(500, 0, 0);
        if (duelPanel) duelPanel->playNoteEnd(1, 0);
    }
    if (command == 101) player->setServerPlayTime(a);
}

void PlayScene2::onMatchStarted() {
    if (duelPanel) duelPanel->setVisible(true);
    if (lobby) lobby->refreshPlayer();
}

void PlayScene2::onMatchEnded() {
    if (duelPanel) duelPanel->setVisible(false);
    if (lobby) lobby->refreshPlayer();
}
