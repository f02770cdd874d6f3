// What both generations of free play share.
#include "PlaySceneSoloBase.h"

#include <filesystem>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "PianoPlayer.h"
#include "RecordSoloLayer.h"
#include "SceneManager.h"
#include "SongItem.h"
#include "SongList.h"
#include "notes/NoteSpriteManager.h"
#include "notes/PianoKeyboard.h"
#include "stage/FileUtils.h"
#include "stage/LabelTTF.h"
#include "stage/Utf8.h"

namespace {

// Compared with the selected instrument and also with a MidiEvent's program; a match switches
// layouts, note conversion and the melody code of a saved take.
constexpr int kDrumKit = 128;
constexpr int kKeyboardZ = 15;
constexpr int kFreeNoteMs = 360;
// Long on purpose: a flute-style note is ended by the next key press or by a release, both of
// which call stopAllNote, not by its own length.
constexpr int kFluteNoteMs = 7200;
constexpr stage::Color3B kButtonColour{255, 255, 128};
constexpr char kSampleRecordings[] = "playlist_solo_sample.txt";

bool isDrumKit() {
    return AppContext::sharedContext()->getInstrument() == kDrumKit;
}

// The base note of a computer key, or -1 for a key that plays nothing.
int baseNoteOfKey(int code) {
    // Each string lists the characters that share one semitone, in rising order, so the row's
    // position is its distance from note 72.
    static const char* const rows[] = {"1Aa", "Ww",  "2Ss", "Ee",  "3Dd", "4Ff",
                                       "Tt",  "5Gg", "Yy",  "6Hh", "Uu",  "7Jj"};
    // For example 'G' stands in row 7 and gives 79, while '1', 'A' and 'a' all give 72.
    for (int i = 0; i < 12; ++i)
        for (const char* key = rows[i]; *key; ++key)
            if (*key == code) return 72 + i;
    return -1;
}

// The error_code overload keeps a failed lookup from throwing; such a path then counts as absent.
bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

// The note manager and the player have to be in place before the layout and song methods run,
// since those use both without a null check.
bool PlaySceneSoloBase::init() {
    // A plain layer: free play draws no background of its own.
    if (!initScene(0)) return false;
    setKeypadEnabled(true);
    AppContext* context = AppContext::sharedContext();
    setTouchEnabled(true);
    noteManager = NoteSpriteManager::create(false);
    if (!noteManager) return false;
    // This reference is the one the destructor gives back.
    noteManager->retain();
    takePlayer();
    // Registered last, so an init that fails earlier leaves the previous command target alone.
    context->commandTarget = this;
    return true;
}

// The context and the player are shared, so each back pointer is cleared only while it still names
// this scene; a scene that has registered since keeps its place. The null checks cover an init
// that stopped halfway.
PlaySceneSoloBase::~PlaySceneSoloBase() {
    AppContext* context = AppContext::sharedContext();
    if (context->commandTarget == this) context->commandTarget = nullptr;
    if (player && player->delegate == this) player->delegate = nullptr;
    if (noteManager) noteManager->release();
}

MyButton* PlaySceneSoloBase::addButton(const char* picture, const stage::Vec2& at, int command) {
    MyButton* button = MyButton::create();
    stage::Rect size(0, 0, ui->backKeyRect.size.width, ui->backKeyRect.size.height);
    button->setButton("", 10, size, picture, picture, kButtonColour, true, false);
    button->setPosition(at);
    button->command = command;
    addChild(button, kButtonZ);
    return button;
}

// The cast drops the fraction to land on a whole coordinate: x 400 with a button width of 61 gives
// 308.5, hence 308.
float PlaySceneSoloBase::leftOf(float x) const {
    return static_cast<float>(static_cast<int>(x - 1.5f * ui->backKeyRect.size.width));
}

// The spin point is set first because the display rectangle and the spin sprite are placed from
// it, and the beat bursts and drum layouts read it later.
void PlaySceneSoloBase::layoutNoteArea() {
    spinPoint = stage::Vec2(winWidth / 2, 0.7f * winHeight);
    noteManager->setLayer(this);
    noteManager->setDisplayRect(stage::Rect(spinPoint.x, spinPoint.y, winWidth, 0.7f * winHeight));
    noteManager->addSpinSprite(spinPoint);

    modeLabel = stage::LabelTTF::create("", "HelveticaNeue", 14);
    // Anchoring the top right corner lets any text grow left and down from a point 5 units inside
    // the window's corner.
    modeLabel->setAnchorPoint(stage::Vec2(1, 1));
    modeLabel->setPosition(winWidth - 5, winHeight - 5);
    modeLabel->setOpacity(180);
    addChild(modeLabel);

    const stage::Rect& back = ui->backKeyRect;
    // The rectangle's y counts from the top, so it is subtracted: in a window 600 high, an origin
    // y of 40 puts the button at 560.
    homeButton = addButton(ui->backPicture.c_str(), stage::Vec2(back.origin.x, winHeight - back.origin.y), 5);
}

// Building comes first, as showKeyboard does nothing without a keyboard; it is showKeyboard that
// then picks the layout for the instrument.
void PlaySceneSoloBase::layoutKeyboard() {
    buildKeyboard();
    showKeyboard(true);
    AppContext* context = AppContext::sharedContext();
    if (context->getUserScore() > 900) context->showAds(true);
}

// Chooses the mode along with the music: a current song is loaded for playback, and without one a
// null path goes with free play. Nothing sounds until beginSong.
void PlaySceneSoloBase::loadSong() {
    SongItem* song = AppContext::sharedContext()->currentSong;
    if (song) {
        std::string path = song->getLocalPath();
        player->loadMusic(path.c_str(), false, 0, song->melodyCode, false);
        player->setAutoPlay(PlayModePlayback);
    } else {
        player->loadMusic(nullptr, false, 0, 0, false);
        player->setAutoPlay(PlayModeFree);
    }
}

// Expects loadSong to have run; scheduling the update is what makes the falling notes follow the
// player.
void PlaySceneSoloBase::beginSong() {
    player->startPlay(false);
    scheduleUpdate();
}

void PlaySceneSoloBase::update(float dt) {
    // The time is handed over before the sprites are updated, so they move by this frame's clock
    // and not by the last one's.
    noteManager->setPlayTickTime(static_cast<float>(player->playTime));
    noteManager->updateSprites(dt);
}

stage::Size PlaySceneSoloBase::instrumentListSize() const {
    return stage::Size(0.9f * winWidth, static_cast<float>(static_cast<int>(110 * ui->uiScale)));
}

void PlaySceneSoloBase::clearNotes() {
    noteManager->removeAllNote();
}

// --- keyboard ----------------------------------------------------------------------------------

stage::Rect PlaySceneSoloBase::keyboardRectFor(int instrument, float w, float h, float uiScale) {
    // A square window counts as landscape.
    return keyboardRectFor(instrument, w, h, uiScale, w >= h);
}

// The result holds a centre and a size, not a corner, so a keyboard resting on the bottom edge has
// a centre y of half its height. The margin k is 120 scaled units cut to a whole number.
stage::Rect PlaySceneSoloBase::keyboardRectFor(int instrument, float w, float h, float uiScale,
                                               bool landscape) {
    float k = static_cast<float>(static_cast<int>(120 * uiScale));
    switch (instrument) {
        case 0:
        case 140: {
            // Subtracting half of f puts the top edge at mid-window in both orientations: a
            // landscape height of 600 gives f 300 and centre y 150, covering 0 to 300.
            float f = landscape ? 0.5f * h : 0.6f * w;
            return stage::Rect(w / 2, h / 2 - f / 2, w, f);
        }
        case 24:
        case 26:
        case 133: {
            bool guitar = instrument != 133;
            if (landscape) {
                // Keeps k free on the left. With w 1000 and k 120, a guitar gets o 820 and centre
                // x 530, spanning 120 to 940; instrument 133 gets 880 and reaches the right edge.
                int o = static_cast<int>(w - (guitar ? 1.5f : 1.0f) * k);
                return stage::Rect(k + static_cast<float>(o / 2), 0.45f * h, static_cast<float>(o),
                                   (guitar ? 0.75f : 0.7f) * h);
            }
            // Portrait leaves k free at the top before centring: h 1000 and k 120 give 880, so the
            // centre is at 440 and the height is 660.
            float shorter = h - k;
            return stage::Rect(w / 2, shorter / 2,
                               static_cast<float>(static_cast<int>((guitar ? 0.8f : 0.7f) * w)),
                               0.75f * shorter);
        }
        case 46:
        case 108:
        case 128:
        case 132:
        case 135:
        case 138:
        case 139:
            // In landscape this spans 0 to 0.85 h, leaving the top 15 percent free; in portrait it
            // is a centred square as wide as the window.
            return landscape ? stage::Rect(w / 2, 0.425f * h, w, 0.85f * h) : stage::Rect(w / 2, h / 2, w, w);
        case 131:
        case 134:
        case 136:
        case 137:
            return landscape ? stage::Rect(w / 2, h / 2, w, h) : stage::Rect(w / 2, h / 2, w, w);
        default:
            return stage::Rect(w / 2, 0.125f * h, w, 0.25f * h);
    }
}

void PlaySceneSoloBase::buildKeyboard() {
    AppContext* context = AppContext::sharedContext();
    keyboardRect = currentKeyboardRect();
    // The old keyboard has to leave the node tree before the pointer is overwritten, or it would
    // stay on screen beneath the new one.
    if (keyboard) keyboard->removeFromParentAndCleanup(true);
    keyboard = PianoKeyboard::create();
    if (!keyboard) return;
    keyboard->setKeyboardRectEx(keyboardRect, context->keyboardWhiteKeys, context->keyboardCentreNote);
    keyboard->setDelegate(this);
    noteManager->setKeyboard(keyboard);
    addChild(keyboard, kKeyboardZ);
}

void PlaySceneSoloBase::showKeyboard(bool show) {
    if (!keyboard) return;
    keyboard->setVisible(show);
    // Falling notes are dropped on hiding and on showing alike.
    noteManager->removeAllNote();
    if (!show) {
        // Hiding also shifts the keyboard a full window away and detaches it from the note
        // manager; the showing path below undoes both.
        keyboard->setPosition(-winWidth, -winHeight);
        noteManager->setKeyboard(nullptr);
        return;
    }
    keyboard->setPosition(0, 0);
    stage::Vec2 from = keyboard->getPosition();
    // Not every instrument with a rectangle of its own has a case here: 46 and 133, for instance,
    // take the default, which relies on the rectangle buildKeyboard set.
    switch (AppContext::sharedContext()->getInstrument()) {
        case 0:
        case 140:
            keyboard->setAccordionLayout(keyboardRect, from, false);
            break;
        case 24:
        case 26:
            keyboard->setGuitartLayout(keyboardRect, from, false);
            break;
        case kDrumKit:
            keyboard->setDrumLayout(keyboardRect, from, false);
            break;
        case 131:
            keyboard->setFluteLayout(keyboardRect, from, false);
            break;
        default:
            keyboard->showKeyboardDefault(from, noteManager->getSpinPoint(), false);
            break;
    }
    keyboard->setDelegate(this);
    noteManager->setKeyboard(keyboard);
}

// --- recording --------------------------------------------------------------------------------

void PlaySceneSoloBase::showRecrodingPanel(bool show) {
    // An open panel is removed even when showing, so there is never more than one and each opening
    // starts with a new panel. The record button must exist by now, as it is hidden and brought
    // back here.
    if (recordPanel && recordPanel->getParent()) recordPanel->removeFromParentAndCleanup(true);
    recordPanel = nullptr;
    if (!show) {
        recordButton->showButton(true);
        return;
    }
    recordPanel = RecordSoloLayer::create();
    if (!recordPanel) return;
    recordPanel->setPosition(recordPanelOrigin(recordButton->getHomePosition()));
    recordButton->showButton(false);
    addChild(recordPanel, kButtonZ);
}

// Changes the player's mode, so a caller that needs to know whether a take was running must look
// at playMode first.
void PlaySceneSoloBase::stopTake() {
    player->setAutoPlay(PlayModeFree);
    if (recordPanel) {
        recordPanel->setRecordingMode(kRecordIdle);
        recordPanel->updateCurrentTime(player->songLength, false);
    }
}

// The answer comes back as commands: 52 saves and 619 declines. The typed name travels through
// playCommandEx and has to arrive before 52 is handled, because saveTake reads saveName.
void PlaySceneSoloBase::showSaveBox() {
    MyMessageBox* box = MyMessageBox::create(2, true);
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), 52);
    box->setButton(1, saveBoxCancelText(), 619);
    box->setMessage(AppContext::LOCALIZE_STRING("Save solo?", "Do you want to save your playing?"));
    box->receiver = this;
    box->setBackKey(false, -1);
    box->show(this, false);
}

std::string PlaySceneSoloBase::saveNameFrom(const char* text) {
    // Null text becomes an empty title.
    return text ? stage::Utf8::prefix(text, kSaveNameLength) : std::string();
}

std::string PlaySceneSoloBase::freshRecordName(SongList* list) {
    std::string directory = stage::FileUtils::shared()->getWritablePath();
    // A name is taken if its file exists, if the same name ending in .sht exists, or if a list
    // entry uses it, even one whose file is gone. Cutting 4 characters relies on the ".pls"
    // ending.
    auto taken = [&](const std::string& name) {
        if (fileExists(directory + name) || fileExists(directory + name.substr(0, name.size() - 4) + ".sht"))
            return true;
        for (SongItem* item : list->songs)
            if (item->getSongId() == name) return true;
        return false;
    };
    // Counts up from the current millisecond until a name is free: if record_1000.pls is taken,
    // record_1001.pls is tried next.
    for (long long ms = AppContext::getWallClockMillis();; ++ms) {
        std::string name = "record_" + std::to_string(ms) + ".pls";
        if (!taken(name)) return name;
    }
}

// The order matters: the list is loaded first so the new name can be checked against it, and the
// notes are written before the entry is added, so a failed write leaves the stored list unchanged.
bool PlaySceneSoloBase::saveTake() {
    AppContext* context = AppContext::sharedContext();
    stage::RefPtr<SongList> list(SongList::create());
    std::string listPath = AppContext::getRecordSongFileList();
    list->loadPlayList(listPath, kSampleRecordings);
    std::string name = freshRecordName(list.get());
    std::string path = stage::FileUtils::shared()->getWritablePath() + name;
    if (!player->saveRecordNotesToMidi(path.c_str())) return false;
    SongItem* item = SongItem::create();
    // The id is the bare file name without the directory, which is the form freshRecordName
    // compares.
    item->setSongId(name);
    item->title = saveName;
    item->source = kSourceStored;
    item->instrument = context->getInstrument();
    // loadSong hands this code to the player when the recording is opened later.
    item->melodyCode = isDrumKit() ? 9 : 0;
    list->addSongItem(item, 0);
    if (list->savePlayList(listPath) == 1) return true;
    // A file the list does not name could never be found again.
    std::error_code error;
    std::filesystem::remove(path.substr(0, path.size() - 4) + ".sht", error);
    return false;
}

// OK sends 619, like the save box's cancel button. After a failed save on the way out, closing
// this box therefore still leaves the scene.
void PlaySceneSoloBase::showResult(const char* text) {
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setMessage(text);
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), 619);
    box->receiver = this;
    box->setBackKey(false, -1);
    box->show(this, false);
}

void PlaySceneSoloBase::leave(int command) {
    showRecrodingPanel(false);
    // The player is shared, so it is put back to free play before another scene takes over.
    player->setAutoPlay(PlayModeFree);
    if (command == 90)
        SceneManager::startRecordSongList(7);
    else
        SceneManager::startMenu(1);
}

void PlaySceneSoloBase::leaveAfterTake(int command) {
    // The mode is read before stopTake resets it. An empty take, or a replay, leaves at once. With
    // recorded notes the destination waits in leaveCommand: for 90, either 52 with a successful
    // save or 619 then leads to the recordings list.
    if (player->playMode == PlayModeRecording) {
        stopTake();
        if (player->hasRecording()) {
            leaveCommand = command;
            return showSaveBox();
        }
    }
    leave(command);
}

// --- commands and keys --------------------------------------------------------------------------

void PlaySceneSoloBase::playCommand(int command, int param) {
    (void)param;
    // The recording commands form a cycle: 48 opens or closes the panel, 45 starts a take, 50
    // stops it, 51 stops and offers to save, 49 replays, 46 asks for a name, 52 saves and 619
    // closes a box.
    switch (command) {
        case 5:
        case 90:
            leaveAfterTake(command);
            break;
        case 15:
            if (!keyboard || !isDrumKit()) break;
            // Layout index 1 marks the step sequencer.
            if (keyboard->getLayoutIndex() == 1)
                keyboard->setDrumLayout(keyboardRect, spinPoint, true);
            else
                keyboard->setDrumAutoBeatLayout(keyboardRect, spinPoint, true);
            break;
        case 45:
            player->setAutoPlay(PlayModeRecording);
            player->recordNoteStart();
            if (recordPanel) recordPanel->setRecordingMode(kRecording);
            break;
        case 46:
            showSaveBox();
            break;
        case 48:
            // Acts as a toggle: opening starts a take at once, while closing, or a panel that
            // could not be created, ends in free play.
            showRecrodingPanel(recordPanel == nullptr);
            if (recordPanel)
                playCommand(45, 0);
            else
                player->setAutoPlay(PlayModeFree);
            break;
        case 49:
            // The second argument is what sets a replay of the take apart from the empty song of
            // free play, which also passes a null path.
            player->loadMusic(nullptr, true, 0, 0, false);
            player->setAutoPlay(PlayModePlayback);
            player->startPlay(false);
            if (recordPanel) recordPanel->setRecordingMode(kReplaying);
            break;
        case 50:
            stopTake();
            break;
        case 51:
            stopTake();
            // An empty take brings up no save box.
            if (player->hasRecording()) playCommand(46, 0);
            break;
        case 52: {
            bool saved = saveTake();
            // When leaving, a successful save skips the result box and goes straight on.
            if (saved && leaveCommand) return leave(leaveCommand);
            showResult(saved ? AppContext::LOCALIZE_STRING("Save Successfully", "Save Successfully")
                             : AppContext::LOCALIZE_STRING("Save Failed", "Save Failed"));
            if (saved) showRecrodingPanel(false);
            break;
        }
        case 619:
            // With leaveCommand at 0 the box simply closes and the scene stays.
            if (leaveCommand) leave(leaveCommand);
            break;
        default:
            break;
    }
}

void PlaySceneSoloBase::playCommandEx(int command, const char* text) {
    if (command == 52) saveName = saveNameFrom(text);
}

void PlaySceneSoloBase::keyBackClicked() {
    playCommand(5, 0);
}

// A mapped key is reported as handled even with the drum kit or without a keyboard, where it plays
// nothing.
bool PlaySceneSoloBase::keyEvent(int action, int code) {
    int base = baseNoteOfKey(code);
    if (base < 0) return false;
    if (isDrumKit() || !keyboard) return true;
    // The note base shifts by whole octaves: 'G' is 79 at base 0 and 91 at base 1.
    int note = base + 12 * keyboard->getNoteBase();
    if (action == 0) {
        keyboard->pressKeyByNote(note, 0, 0);
        pianoKeyDown(note);
    } else if (action == 1) {
        keyboard->releaseKeyByNote(note, 0);
        // Stops this one note, unlike pianoKeyUp, so other held computer keys go on sounding.
        player->stopNote(note, 0, 200);
    }
    return true;
}

void PlaySceneSoloBase::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    for (stage::Touch* touch : touches) noteManager->hideHitSprite(touch);
}

void PlaySceneSoloBase::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    // A cancelled touch must clear its hit sprite too, or it would stay on screen.
    onTouchesEnded(touches);
}

// --- the shared player ------------------------------------------------------------------------

void PlaySceneSoloBase::playComingNoteNotify(MidiEvent* event) {
    if (!event) return;
    // Works on a copy because the drum conversion rewrites the note, and the player's own event
    // must keep its value.
    MidiEvent* copy = event->clone();
    if (copy->program == kDrumKit) copy->note = PianoKeyboard::convertToPlaybaleNote(copy->note);
    noteManager->addNote(copy);
    copy->release();
}

void PlaySceneSoloBase::playNoteNotify(MidiEvent* event) {
    if (!event) return;
    noteManager->hitSpriteByNote(event->note, event->time, nullptr, 0);
    bool melody = event->role == NoteRoleMelody || event->role == NoteRoleTrackMelody;
    int instrument = AppContext::sharedContext()->getInstrument();
    // The hit effect above runs for every event, but a key moves only in playback, for a melody
    // note of the selected instrument.
    if (player->playMode != PlayModePlayback || !melody || event->program != instrument || !keyboard) return;
    int note = event->note + player->noteOffset;
    // The offset is added before the drum conversion. Drum keys use 50; programs above 129 hold
    // the key for the note's own duration, and the rest use 300.
    if (instrument == kDrumKit)
        keyboard->pressKeyByNote(PianoKeyboard::convertToPlaybaleNote(note), event->time, 50);
    else
        keyboard->pressKeyByNote(note, event->time, event->program > 129 ? event->duration : 300);
    playbackKeyPressed(*event);
}

void PlaySceneSoloBase::playEvent(int type, int a, int b) {
    // a takes precedence over b: a 0 and b 2 fire the second effect, and with neither above 0 the
    // first one runs with its last flag false.
    if (type == PlayerEventBeat) {
        if (a > 0)
            noteManager->fireDrumNoteSprite(spinPoint.x, spinPoint.y, 0, 0, 0, true);
        else if (b > 0)
            noteManager->fireDrumNoteSprite2(spinPoint.x, spinPoint.y, 0, 0, 0, true);
        else
            noteManager->fireDrumNoteSprite(spinPoint.x, spinPoint.y, 0, 0, 0, false);
    } else if (type == PlayerEventPlayTime && recordPanel) {
        recordPanel->updateCurrentTime(a, player->playMode == PlayModeRecording);
    }
}

// --- keyboard ------------------------------------------------------------------------------------

int PlaySceneSoloBase::keyNoteLength() {
    return AppContext::sharedContext()->isCurrentFluteStyle() ? kFluteNoteMs : kFreeNoteMs;
}

void PlaySceneSoloBase::pianoKeyDown(int note) {
    AppContext* context = AppContext::sharedContext();
    // Touching a key during playback drops the song and returns to free play. A running take is
    // left alone so the key can join it.
    if (player->playMode != PlayModeFree && player->playMode != PlayModeRecording) {
        noteManager->removeAllNote();
        player->loadMusic(nullptr, false, 0, 0, false);
        player->setAutoPlay(PlayModeFree);
    }
    // A flute-style note is held until the next one.
    if (context->isCurrentFluteStyle()) player->stopAllNote(500, 0, 0);
    int instrument = context->getInstrument();
    // Playing and recording get the same note, instrument, 255 and length, so the take matches
    // what was heard.
    player->playNote(note, instrument, 255, keyNoteLength(), false);
    player->recordNote(note, instrument, 255, keyNoteLength());
}

void PlaySceneSoloBase::pianoKeyUp(int note) {
    (void)note;
    // Releasing any key stops all sounding notes, not just the one let go.
    player->stopAllNote(500, 0, 0);
}
