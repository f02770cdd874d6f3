// The free-play scene.
#include "PlaySceneSolo2.h"

#include <cstdio>
#include <filesystem>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "InstrumentListLayer.h"
#include "MatchPacket.h"
#include "MidiEvent.h"
#include "MyButton.h"
#include "MyGameCenter.h"
#include "MyMessageBox.h"
#include "PianoPlayer.h"
#include "PlayerPanel.h"
#include "RecordSoloLayer.h"
#include "SceneManager.h"
#include "SongItem.h"
#include "SongList.h"
#include "notes/NoteSpriteManager.h"
#include "notes/PianoKeyboard.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/LabelTTF.h"
#include "stage/Scene.h"

namespace {

constexpr int kDrumKit = 128;
constexpr int kButtonZ = 50;
constexpr int kKeyboardZ = 15;
constexpr int kFreeNoteMs = 360;
constexpr int kFluteNoteMs = 7200;
constexpr stage::Color3B kButtonColour{255, 255, 128};
constexpr char kSampleRecordings[] = "playlist_solo_sample.txt";

bool isDrumKit() {
    return AppContext::sharedContext()->getInstrument() == kDrumKit;
}

// The base note of a computer key, or -1 for a key that plays nothing.
int baseNoteOfKey(int code) {
    static const char* const rows[] = {"1Aa", "Ww",  "2Ss", "Ee",  "3Dd", "4Ff",
                                       "Tt",  "5Gg", "Yy",  "6Hh", "Uu",  "7Jj"};
    for (int i = 0; i < 12; ++i)
        for (const char* key = rows[i]; *key; ++key)
            if (*key == code) return 72 + i;
    return -1;
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

stage::Scene* PlaySceneSolo2::scene() {
    stage::Scene* scene = stage::Scene::create();
    PlaySceneSolo2* layer = create();
    if (!layer) return scene;
    scene->addChild(layer);
    layer->makeLayout();
    layer->startPlay();
    return scene;
}

PlaySceneSolo2* PlaySceneSolo2::create() {
    return stage::createAutoreleased<PlaySceneSolo2>();
}

bool PlaySceneSolo2::init() {
    if (!Layer::init()) return false;
    stage::Size window = stage::Director::shared()->getWinSize();
    winWidth = window.width;
    winHeight = window.height;
    setKeypadEnabled(true);
    AppContext* context = AppContext::sharedContext();
    ui = context->sharedAppUIDef();
    setTouchEnabled(true);
    noteManager = NoteSpriteManager::create(false);
    if (!noteManager) return false;
    noteManager->retain();
    // Cleanup stops the old scene's timer; joining this scene arms it again.
    player = context->sharePianoPlayer();
    player->removeFromParentAndCleanup(true);
    addChild(player);
    context->commandTarget = this;
    gameCenter = context->sharedGameCenter();
    gameCenter->setDelegate(this);
    return true;
}

PlaySceneSolo2::~PlaySceneSolo2() {
    AppContext* context = AppContext::sharedContext();
    if (context->commandTarget == this) context->commandTarget = nullptr;
    if (player && player->delegate == this) player->delegate = nullptr;
    if (gameCenter) gameCenter->removeDelegate(this);
    if (noteManager) noteManager->release();
}

MyButton* PlaySceneSolo2::addButton(const char* picture, const stage::Vec2& at, int command) {
    MyButton* button = MyButton::create();
    stage::Rect size(0, 0, ui->backKeyRect.size.width, ui->backKeyRect.size.height);
    button->setButton("", 10, size, picture, picture, kButtonColour, true, false);
    button->setPosition(at);
    button->command = command;
    addChild(button, kButtonZ);
    return button;
}

void PlaySceneSolo2::makeLayout() {
    AppContext* context = AppContext::sharedContext();
    spinPoint = stage::Vec2(winWidth / 2, 0.7f * winHeight);
    noteManager->setLayer(this);
    noteManager->setDisplayRect(stage::Rect(spinPoint.x, spinPoint.y, winWidth, 0.7f * winHeight));
    noteManager->addSpinSprite(spinPoint);

    modeLabel = stage::LabelTTF::create("", "HelveticaNeue", 14);
    modeLabel->setAnchorPoint(stage::Vec2(1, 1));
    modeLabel->setPosition(winWidth - 5, winHeight - 5);
    modeLabel->setOpacity(180);
    addChild(modeLabel);

    const stage::Rect& back = ui->backKeyRect;
    float b = back.size.width, y = winHeight - back.origin.y;
    homeButton = addButton(ui->backPicture.c_str(), stage::Vec2(back.origin.x, y), 5);
    float x1 = static_cast<float>(
        static_cast<int>(static_cast<int>(winWidth - back.origin.x + 1.5f * b) - 1.5f * b));
    recordingsButton = addButton("playlist.png", stage::Vec2(x1, y), 90);
    recordButton =
        addButton("solo_record.png", stage::Vec2(static_cast<float>(static_cast<int>(x1 - 1.5f * b)), y), 48);

    buildKeyboard();
    showKeyboard(true);
    if (context->getUserScore() > 900) context->showAds(true);
    if (gameCenter->isSupportMultiPlayer()) {
        duelPanel = PlayerPanel::create(1);
        if (duelPanel) {
            float s = ui->uiScale;
            duelPanel->setPosition(
                0, winHeight - (back.size.height + 30 * s + duelPanel->getContentSize().height));
            duelPanel->setPlayer(0, "ME", context->getInstrument());
            duelPanel->setPlayer(1, "GRUMBLO", 0);
            addChild(duelPanel, kButtonZ);
        }
    }
    showInstrumentButton();
    if (!context->currentSong) playCommand(99, 0);
}

void PlaySceneSolo2::startPlay() {
    AppContext* context = AppContext::sharedContext();
    player->delegate = this;
    SongItem* song = context->currentSong;
    if (song) {
        std::string path = song->getLocalPath();
        player->loadMusic(path.c_str(), false, 0, song->melodyCode, false);
        player->setAutoPlay(PlayModePlayback);
    } else {
        player->loadMusic(nullptr, false, 0, 0, false);
        player->setAutoPlay(PlayModeFree);
    }
    player->startPlay(false);
    scheduleUpdate();
}

void PlaySceneSolo2::update(float dt) {
    noteManager->setPlayTickTime(static_cast<float>(player->playTime));
    noteManager->updateSprites(dt);
}

// --- keyboard and instruments ----------------------------------------------------------------

stage::Rect PlaySceneSolo2::keyboardRectFor(int instrument, float w, float h, float uiScale) {
    bool landscape = w >= h;
    float k = static_cast<float>(static_cast<int>(120 * uiScale));
    switch (instrument) {
        case 0:
        case 140: {
            float f = landscape ? 0.5f * h : 0.6f * w;
            return stage::Rect(w / 2, h / 2 - f / 2, w, f);
        }
        case 24:
        case 26:
        case 133: {
            bool guitar = instrument != 133;
            if (landscape) {
                int o = static_cast<int>(w - (guitar ? 1.5f : 1.0f) * k);
                return stage::Rect(k + static_cast<float>(o / 2), 0.45f * h, static_cast<float>(o),
                                   (guitar ? 0.75f : 0.7f) * h);
            }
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

void PlaySceneSolo2::buildKeyboard() {
    AppContext* context = AppContext::sharedContext();
    keyboardRect = keyboardRectFor(context->getInstrument(), winWidth, winHeight, ui->uiScale);
    if (keyboard) keyboard->removeFromParentAndCleanup(true);
    keyboard = PianoKeyboard::create();
    if (!keyboard) return;
    keyboard->setKeyboardRectEx(keyboardRect, context->keyboardWhiteKeys, context->keyboardCentreNote);
    keyboard->setDelegate(this);
    noteManager->setKeyboard(keyboard);
    addChild(keyboard, kKeyboardZ);
}

void PlaySceneSolo2::showKeyboard(bool show) {
    if (!keyboard) return;
    keyboard->setVisible(show);
    noteManager->removeAllNote();
    if (!show) {
        keyboard->setPosition(-winWidth, -winHeight);
        noteManager->setKeyboard(nullptr);
        return;
    }
    keyboard->setPosition(0, 0);
    stage::Vec2 from = keyboard->getPosition();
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

void PlaySceneSolo2::showInstrumentButton() {
    const char* icon = AppContext::getInstrumentIcon(AppContext::sharedContext()->getInstrument());
    const stage::Rect& back = ui->backKeyRect;
    instrumentButton = MyButton::create();
    stage::Rect size(0, 0, back.size.width, back.size.height);
    instrumentButton->setButton("", 10, size, icon, icon, kButtonColour, true, false);
    instrumentButton->setPosition(winWidth - back.origin.x, winHeight - 2.8f * back.origin.y);
    instrumentButton->command = 99;
    addChild(instrumentButton, kButtonZ);
}

void PlaySceneSolo2::showInstrumentList(bool show) {
    AppContext* context = AppContext::sharedContext();
    if (!show) {
        if (instrumentList) instrumentList->removeFromParentAndCleanup(true);
        instrumentList = nullptr;
        const char* icon = AppContext::getInstrumentIcon(context->getInstrument());
        if (instrumentButton) instrumentButton->setButtonImageFile(icon, icon);
        return;
    }
    if (instrumentList) return;
    int side = static_cast<int>(110 * ui->uiScale);
    stage::Size size(0.9f * winWidth, static_cast<float>(side));
    stage::Vec2 origin((winWidth - size.width) / 2, winHeight / 2 - static_cast<float>(side / 2));
    instrumentList = InstrumentListLayer::create(size, origin, true, 175);
    if (!instrumentList) return;
    instrumentList->setTouchEnabled(true);
    instrumentList->setDelegate(this);
    instrumentList->setListSelectedIndex(context->instrumentListIndex);
    addChild(instrumentList, kButtonZ);
}

void PlaySceneSolo2::selectInstrument(int id) {
    AppContext* context = AppContext::sharedContext();
    if (instrumentList) {
        context->instrumentListOffset = instrumentList->getListContentOffset();
        context->instrumentListIndex = instrumentList->getSelectedIndex();
    }
    int current = context->getInstrument();
    // The song is parsed in drum mode only for the drum kit, so switching to or from it parses anew.
    bool reload =
        id != current && (id == kDrumKit || current == kDrumKit) && player->playMode == PlayModePlayback;
    context->setInstrument(id);
    player->adjustBaseNoteByInstrument();
    if (reload) {
        int time = player->playTime;
        startPlay();
        noteManager->removeAllNote();
        player->seekToTime(time);
    }
    buildKeyboard();
    showKeyboard(true);
}

// --- recording --------------------------------------------------------------------------------

void PlaySceneSolo2::showRecrodingPanel(bool show) {
    if (recordPanel && recordPanel->getParent()) recordPanel->removeFromParentAndCleanup(true);
    recordPanel = nullptr;
    if (!show) {
        recordButton->showButton(true);
        return;
    }
    recordPanel = RecordSoloLayer::create();
    if (!recordPanel) return;
    const stage::Rect& back = ui->backKeyRect;
    stage::Vec2 at = recordButton->getHomePosition();
    recordPanel->setPosition(at.x - back.size.width / 2, at.y - back.size.height / 2);
    recordButton->showButton(false);
    addChild(recordPanel, kButtonZ);
}

void PlaySceneSolo2::stopTake() {
    player->setAutoPlay(PlayModeFree);
    if (recordPanel) {
        recordPanel->setRecordingMode(kRecordIdle);
        recordPanel->updateCurrentTime(player->songLength, false);
    }
}

void PlaySceneSolo2::showSaveBox() {
    MyMessageBox* box = MyMessageBox::create(2, true);
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), 52);
    box->setButton(1, AppContext::LOCALIZE_STRING("Cancel", "Cancel"), 619);
    box->setMessage(AppContext::LOCALIZE_STRING("Save solo?", "Do you want to save your playing?"));
    box->receiver = this;
    box->setBackKey(false, -1);
    box->show(this, false);
}

std::string PlaySceneSolo2::freshRecordName(SongList* list) {
    std::string directory = stage::FileUtils::shared()->getWritablePath();
    auto taken = [&](const std::string& name) {
        if (fileExists(directory + name) || fileExists(directory + name.substr(0, name.size() - 4) + ".sht"))
            return true;
        for (SongItem* item : list->songs)
            if (item->getSongId() == name) return true;
        return false;
    };
    for (long long ms = AppContext::getWallClockMillis();; ++ms) {
        std::string name = "record_" + std::to_string(ms) + ".pls";
        if (!taken(name)) return name;
    }
}

bool PlaySceneSolo2::saveTake() {
    AppContext* context = AppContext::sharedContext();
    stage::RefPtr<SongList> list(SongList::create());
    std::string listPath = AppContext::getRecordSongFileList();
    list->loadPlayList(listPath, kSampleRecordings);
    std::string name = freshRecordName(list.get());
    std::string path = stage::FileUtils::shared()->getWritablePath() + name;
    if (!player->saveRecordNotesToMidi(path.c_str())) return false;
    SongItem* item = SongItem::create();
    item->setSongId(name);
    item->title = saveName;
    item->source = kSourceStored;
    item->instrument = context->getInstrument();
    item->melodyCode = isDrumKit() ? 9 : 0;
    list->addSongItem(item, 0);
    if (list->savePlayList(listPath) == 1) return true;
    // A file the list does not name could never be found again.
    std::error_code error;
    std::filesystem::remove(path.substr(0, path.size() - 4) + ".sht", error);
    return false;
}

void PlaySceneSolo2::showResult(const char* text) {
    MyMessageBox* box = MyMessageBox::create(1, false);
    box->setMessage(text);
    box->setButton(0, AppContext::LOCALIZE_STRING("OK", "OK"), 619);
    box->receiver = this;
    box->setBackKey(false, -1);
    box->show(this, false);
}

void PlaySceneSolo2::leave(int command) {
    showRecrodingPanel(false);
    player->setAutoPlay(PlayModeFree);
    if (command == 90)
        SceneManager::startRecordSongList(7);
    else
        SceneManager::startMenu(1);
}

void PlaySceneSolo2::leaveAfterTake(int command) {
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

void PlaySceneSolo2::playCommand(int command, int param) {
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
            showRecrodingPanel(recordPanel == nullptr);
            if (recordPanel)
                playCommand(45, 0);
            else
                player->setAutoPlay(PlayModeFree);
            break;
        case 49:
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
            if (player->hasRecording()) playCommand(46, 0);
            break;
        case 52: {
            bool saved = saveTake();
            if (saved && leaveCommand) return leave(leaveCommand);
            showResult(saved ? AppContext::LOCALIZE_STRING("Save Successfully", "Save Successfully")
                             : AppContext::LOCALIZE_STRING("Save Failed", "Save Failed"));
            if (saved) showRecrodingPanel(false);
            break;
        }
        case 98:
            selectInstrument(param);
            break;
        case 99:
        case 100:
            showInstrumentList(command == 99);
            break;
        case 619:
            if (leaveCommand) leave(leaveCommand);
            break;
        default:
            break;
    }
}

void PlaySceneSolo2::playCommandEx(int command, const char* text) {
    if (command == 52) saveName = text ? text : "";
}

void PlaySceneSolo2::keyBackClicked() {
    playCommand(5, 0);
}

bool PlaySceneSolo2::keyEvent(int action, int code) {
    int base = baseNoteOfKey(code);
    if (base < 0) return false;
    if (isDrumKit() || !keyboard) return true;
    int note = base + 12 * keyboard->getNoteBase();
    if (action == 0) {
        keyboard->pressKeyByNote(note, 0, 0);
        pianoKeyDown(note);
    } else if (action == 1) {
        keyboard->releaseKeyByNote(note, 0);
        player->stopNote(note, 0, 200);
    }
    return true;
}

void PlaySceneSolo2::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    for (stage::Touch* touch : touches) noteManager->hideHitSprite(touch);
}

void PlaySceneSolo2::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    onTouchesEnded(touches);
}

// --- the shared player ------------------------------------------------------------------------

void PlaySceneSolo2::playComingNoteNotify(MidiEvent* event) {
    if (!event) return;
    MidiEvent* copy = event->clone();
    if (copy->program == kDrumKit) copy->note = PianoKeyboard::convertToPlaybaleNote(copy->note);
    noteManager->addNote(copy);
    copy->release();
}

void PlaySceneSolo2::playNoteNotify(MidiEvent* event) {
    if (!event) return;
    noteManager->hitSpriteByNote(event->note, event->time, nullptr, 0);
    bool melody = event->role == NoteRoleMelody || event->role == NoteRoleTrackMelody;
    int instrument = AppContext::sharedContext()->getInstrument();
    if (player->playMode != PlayModePlayback || !melody || event->program != instrument || !keyboard) return;
    int note = event->note + player->noteOffset;
    if (instrument == kDrumKit)
        keyboard->pressKeyByNote(PianoKeyboard::convertToPlaybaleNote(note), event->time, 50);
    else
        keyboard->pressKeyByNote(note, event->time, event->program > 129 ? event->duration : 300);
    SingleNote single{event->note, event->velocity, instrument, event->duration};
    gameCenter->sendPlaySingleNote(&single);
}

void PlaySceneSolo2::playEvent(int type, int a, int b) {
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

void PlaySceneSolo2::pianoKeyDown(int note) {
    AppContext* context = AppContext::sharedContext();
    if (player->playMode != PlayModeFree && player->playMode != PlayModeRecording) {
        noteManager->removeAllNote();
        player->loadMusic(nullptr, false, 0, 0, false);
        player->setAutoPlay(PlayModeFree);
    }
    int duration = kFreeNoteMs;
    if (context->isCurrentFluteStyle()) {
        player->stopAllNote(500, 0, 0);
        duration = kFluteNoteMs;
    }
    int instrument = context->getInstrument();
    player->playNote(note, instrument, 255, duration, false);
    player->recordNote(note, instrument, 255, duration);
    SingleNote single{note, 255, instrument, duration};
    gameCenter->sendPlaySingleNote(&single);
    if (duelPanel) duelPanel->playNoteStart(0, instrument);
}

void PlaySceneSolo2::pianoKeyUp(int note) {
    (void)note;
    player->stopAllNote(500, 0, 0);
    gameCenter->sendCommand(100, AppContext::sharedContext()->getInstrument(), 0);
}

// --- duel ------------------------------------------------------------------------------------------

void PlaySceneSolo2::onPlaySingleNote(SingleNote* note) {
    if (!note) return;
    player->playNote(note->note, note->instrument, note->velocity, note->duration, true);
    if (duelPanel) duelPanel->playNoteStart(1, note->instrument);
}

void PlaySceneSolo2::onPlayCommand(int command, int arg2, int arg3) {
    (void)arg2, (void)arg3;
    if (command != 100) return;
    player->stopAllNote(500, 0, 0);
    if (duelPanel) duelPanel->playNoteEnd(1, 0);
}

void PlaySceneSolo2::onMatchStarted() {
    if (duelPanel) duelPanel->setVisible(true);
}

void PlaySceneSolo2::onMatchEnded() {
    if (duelPanel) duelPanel->setVisible(false);
}
