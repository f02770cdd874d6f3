// The start menu: title, the four ways on, the instrument slide show, and a drum song playing on
// its own behind them that every touch also plays.
#include "StartScene2.h"

#include <string>

#include "AchievementLayer.h"
#include "AppContext.h"
#include "AppListView.h"
#include "AppUIDefinition.h"
#include "InstrumentSlideShow.h"
#include "MidiEvent.h"
#include "MyButton.h"
#include "MyExtAPIs.h"
#include "MyGameCenter.h"
#include "MyHttpClient.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "MyUserDataUtils.h"
#include "NoteRole.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "notes/NoteSpriteManager.h"
#include "play/PlayLog.h"
#include "stage/Application.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/Touch.h"
#include "stage/UserDefault.h"

namespace {

constexpr int kDrumKit = 128;
constexpr int kDemoMelodyCode = 3;
constexpr int kAdsScore = 600;
constexpr int kOverlayZ = 20;       // panels over the menu and its slide show
constexpr int kAchievementZ = 200;  // the achievement panel, over everything
const char* const kLaunchCounter = "key888";
const char* const kRated = "key6666";
const char* const kDemoSong = "demo-drumsong.sht";
const char* const kButtonPicture = "frame_256.png";

bool isChinese() {
    int language = AppContext::sharedContext()->language;
    return language == 1 || language == 2;
}

float toFloat(int value) {
    return static_cast<float>(value);
}

}  // namespace

stage::Scene* StartScene2::scene() {
    stage::Scene* scene = stage::Scene::create();
    StartScene2* menu = create();
    if (!menu) return scene;
    scene->addChild(menu);
    menu->makeLayout();
    menu->startPlay(false);
    return scene;
}

StartScene2* StartScene2::create() {
    StartScene2* menu = new StartScene2();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

StartScene2::~StartScene2() {
    if (player && player->delegate == this) player->delegate = nullptr;
    AppContext* context = AppContext::sharedContext();
    if (context->commandTarget == this) context->commandTarget = nullptr;
    if (noteManager) noteManager->release();
}

bool StartScene2::init() {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 255})) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    AppContext* context = AppContext::sharedContext();
    metrics = context->sharedAppUIDef();
    // Without its pictures there is no note manager; the menu works without the sprites.
    noteManager = NoteSpriteManager::create(false);
    if (noteManager) {
        noteManager->retain();
        noteManager->setLayer(this);
    }
    context->commandTarget = this;
    player = context->sharePianoPlayer();
    player->removeFromParentAndCleanup(false);
    addChild(player);
    return true;
}

// --- layout ----------------------------------------------------------------------------

void StartScene2::makeLayout() {
    stage::Size window = stage::Director::shared()->getWinSize();
    AppContext* context = AppContext::sharedContext();
    context->appTitle = AppContext::LOCALIZE_STRING("vornik_title", "VORNIK +");
    addDecorations();
    notePoint = stage::Vec2(0.2f * window.width, 0.8f * window.height);
    if (noteManager) {
        noteManager->setDisplayRect(
            stage::Rect(toFloat(static_cast<int>(0.6f * window.width) / 2), 0.7f * window.height,
                        toFloat(static_cast<int>(0.6f * window.width)), 0.6f * window.height));
        noteManager->addSpinSprite(notePoint);
    }
    addMenuButtons();
    addOptionsButton();
    if (context->onlineFeatures) context->sharedMyHttpClient()->retrieveLightInfo(true);
    if (context->firstStartScreen) firstShowActions();
    addSlideShow();
}

void StartScene2::addDecorations() {
    stage::Size window = stage::Director::shared()->getWinSize();
    int strip = static_cast<int>(75 * metrics->uiScale);
    if (MySpriteEx* keyboard = MySpriteEx::create("pianokeyboard_3d.png")) {
        keyboard->setSize(static_cast<int>(window.width), strip);
        keyboard->setPosition(window.width / 2, toFloat(strip / 2));
        keyboard->setColor({128, 255, 255});
        keyboard->setOpacity(180);
        addChild(keyboard, 1);
    }
    int fontSize = static_cast<int>(toFloat(metrics->startMenuFontSize) * 0.7f);
    stage::Rect rect(0, 0, toFloat(8 * fontSize), toFloat(2 * fontSize));
    titleButton = MyButton::create();
    titleButton->setButton(AppContext::sharedContext()->appTitle.c_str(), fontSize, rect, nullptr, nullptr,
                           {255, 255, 255}, false, false);
    bool landscape = metrics->isLandscapeMode();
    titleButton->setPosition(window.width / 2,
                             landscape ? toFloat(metrics->startMenuWidth) : 0.75f * window.height);
    addChild(titleButton, 1);
    titleButton->moveInAnimation(-1);
}

MyButton* StartScene2::addMenuButton(const char* text, int command, float x, float y, int fontSize,
                                     bool underline) {
    MyButton* button = MyButton::create();
    if (isChinese()) button->setButtonFont("title.fnt");
    stage::Rect rect(0, 0, toFloat(metrics->startMenuItemWidth), toFloat(metrics->startMenuItemHeight));
    button->setButton(text, fontSize, rect, kButtonPicture, kButtonPicture, metrics->menuTextColour,
                      underline, false);
    button->command = command;
    button->param = 0;
    button->setTarget(this);
    button->setPosition(x, y);
    addChild(button, 1);
    return button;
}

void StartScene2::addMenuButtons() {
    stage::Size window = stage::Director::shared()->getWinSize();
    float gap = toFloat(metrics->startMenuGap);
    bool landscape = metrics->isLandscapeMode();
    float x = toFloat(static_cast<int>(landscape ? window.width / 2 + window.width / 4 : window.width / 2));
    float y0 =
        toFloat(static_cast<int>(landscape ? 0.5f * window.height + gap : 0.15f * window.height + 3 * gap));
    int fontSize = static_cast<int>(toFloat(metrics->startMenuFontSmall) * 1.1f);
    bool chinese = isChinese();
    if (chinese) fontSize = static_cast<int>(toFloat(fontSize) * 0.8f);
    startButton =
        addMenuButton(chinese ? "开始游戏" : AppContext::LOCALIZE_STRING("Start Game", "Start Game"),
                      kStartGame, x, y0, fontSize, false);
    soloButton = addMenuButton(chinese ? "自由弹奏" : AppContext::LOCALIZE_STRING("SOLO", "SOLO"), kSolo, x,
                               y0 - gap, fontSize, true);
    if (AppContext::sharedContext()->sharedGameCenter()->isSupportLeaderboard()) {
        worldButton = addMenuButton("LEADERBOARD", kLeaderboard, x, y0 - 2 * gap, fontSize, true);
        return;
    }
    worldButton =
        addMenuButton(chinese ? "倾听世界" : AppContext::LOCALIZE_STRING("Piano World >>", "Piano World"),
                      kWorld, x, y0 - 2 * gap, fontSize, true);
}

void StartScene2::addOptionsButton() {
    stage::Size window = stage::Director::shared()->getWinSize();
    float fs = toFloat(metrics->startMenuFontSmall);
    optionsButton = MyButton::create();
    optionsButton->useTrueType = true;
    stage::Rect rect(0, 0, 0.7f * toFloat(metrics->startMenuItemWidth),
                     toFloat(metrics->startMenuItemHeight));
    optionsButton->setButton(AppContext::LOCALIZE_STRING("Options", "Options"), static_cast<int>(fs * 0.8f),
                             rect, nullptr, nullptr, metrics->menuTextColour, false, false);
    optionsButton->setColor({128, 255, 255});
    optionsButton->command = kOptions;
    optionsButton->setTarget(this);
    optionsButton->setPosition(
        toFloat(static_cast<int>(window.width - 3 * fs)),
        toFloat(static_cast<int>(toFloat(static_cast<int>(window.height - 0.5f * fs)) - 1.2f * fs)));
    addChild(optionsButton, 1);
}

void StartScene2::firstShowActions() {
    AppContext* context = AppContext::sharedContext();
    stage::Application* app = stage::Application::shared();
    if (app && app->getTargetPlatform() == stage::TargetPlatform::Android) rateThisApp();
    stage::UserDefault* settings = stage::UserDefault::shared();
    settings->setIntegerForKey(kLaunchCounter, settings->getIntegerForKey(kLaunchCounter, 0) + 1);
    MyUserDataUtils::saveSettingsToFile();
    if (context->getUserScore() > kAdsScore) context->showAds(true);
    context->firstStartScreen = false;
}

void StartScene2::rateThisApp() {
    AppContext* context = AppContext::sharedContext();
    stage::UserDefault* settings = stage::UserDefault::shared();
    int launches = settings->getIntegerForKey(kLaunchCounter, 0);
    if (context->ratePromptCount != 0 || launches < 1 || launches > 5 ||
        settings->getIntegerForKey(kRated, 0) > 0 || !context->firstStartScreen)
        return;
    ++context->ratePromptCount;
    MyMessageBox* box = MyMessageBox::create(2, false);
    box->setMessage(AppContext::LOCALIZE_STRING(
        "rate_this_app",
        "If you like this game, \nPlease give a good rate, we will keep improve it. Thanks"));
    box->setButton(1, AppContext::LOCALIZE_STRING("Yes", "Yes"), kRateAccepted);
    box->setButton(0, AppContext::LOCALIZE_STRING("No", "No"), kCloseBox);
    box->receiver = this;
    box->show(this, false);
}

void StartScene2::addSlideShow() {
    stage::Size window = stage::Director::shared()->getWinSize();
    slideShow = InstrumentSlideShow::create(false);
    if (metrics->isLandscapeMode()) {
        float side = toFloat(static_cast<int>(0.7f * window.height));
        slideShow->setDisplayRect(stage::Rect(0.35f * window.width, window.height / 2, side, side));
    } else {
        float side = toFloat(static_cast<int>(0.85f * window.width));
        slideShow->setDisplayRect(stage::Rect(window.width / 2, 0.7f * window.height, side, side));
    }
    addChild(slideShow);
    slideShow->start();
}

// --- demo song ---------------------------------------------------------------------------

void StartScene2::startPlay(bool resume) {
    player->delegate = this;
    if (resume) {
        player->startPlay(true);
        return;
    }
    AppContext* context = AppContext::sharedContext();
    context->setInstrumentMelody(0);
    context->setInstrument(kDrumKit);
    player->loadMusic(kDemoSong, false, 0, kDemoMelodyCode, true);
    player->setAutoPlay(PlayModeDemo);
    player->startPlay(false);
    scheduleUpdate();
}

void StartScene2::update(float dt) {
    if (!noteManager) return;
    noteManager->setPlayTickTime(toFloat(player->playTime));
    noteManager->updateSprites(dt);
}

void StartScene2::playComplete() {
    player->pausePlay();
}

void StartScene2::playNoteNotify(MidiEvent* event) {
    PlayLog::write("menu note " + std::to_string(event->note));
    if (!noteManager) return;
    if (event->role == NoteRoleMelody || event->role == NoteRoleTrackMelody)
        noteManager->hitSpriteByNote(event->note, event->time, nullptr, 0);
}

void StartScene2::playEvent(int type, int a, int b) {
    if (!noteManager) return;
    if (type == PlayerEventHitDone) {
        noteManager->fireSimpleNoteSpriteX(notePoint.x, notePoint.y, 0, 0, 345);
    } else if (type == PlayerEventBeat) {
        if (b > 0 || a > 0) {
            noteManager->fireDrumNoteSprite(notePoint.x, notePoint.y, 0, 0, 0, a != 0);
            return;
        }
        noteManager->fireDrumNoteSprite2(notePoint.x, notePoint.y, 0, 0, 0, true);
        noteManager->fireDrumNoteSprite(notePoint.x, notePoint.y, 0, 0, 0, false);
    }
}

// --- touches and keys ----------------------------------------------------------------------

void StartScene2::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    backArmed = true;
    for (stage::Touch* touch : touches) {
        stage::Vec2 at = touch->getLocation();
        if (noteManager)
            noteManager->displayHitSprite(touch, static_cast<int>(at.x), static_cast<int>(at.y), 0);
    }
    player->playNextNote(static_cast<int>(touches.size()), 0);
}

void StartScene2::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    if (!noteManager) return;
    for (stage::Touch* touch : touches) noteManager->hideHitSprite(touch);
}

void StartScene2::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    onTouchesEnded(touches);
}

void StartScene2::keyBackClicked() {
    if (overlay) return;
    if (backArmed) {
        myextapis::MyExtAPIs::notifyBeforeExitApp();
        backArmed = false;
        return;
    }
    stage::Director::shared()->end();
}

// --- commands --------------------------------------------------------------------------------

void StartScene2::useDefaultInstrument() {
    AppContext::sharedContext()->setInstrument(AppContext::getDefaultInstrument());
}

void StartScene2::removeAllMenu() {
    if (overlay) overlay->removeFromParent();
    overlay = nullptr;
}

void StartScene2::showOtherApps() {
    removeAllMenu();
    AppListView* panel = AppListView::create();
    if (!panel) return;
    panel->opener = this;
    addChild(panel, kOverlayZ);
    overlay = panel;
}

void StartScene2::showAchievement() {
    removeAllMenu();
    stage::Size window = stage::Director::shared()->getWinSize();
    AchievementLayer* panel =
        AchievementLayer::create(static_cast<int>(window.width), static_cast<int>(window.height));
    if (!panel) return;
    addChild(panel, kAchievementZ);
    panel->moveInAnimation(-1);
    overlay = panel;
}

void StartScene2::selectInstrument(int instrument) {
    AppContext::sharedContext()->setInstrument(instrument);
    player->adjustBaseNoteByInstrument();
    slideShow->moveToInstrument(instrument);
    slideShow->stop();
}

void StartScene2::playCommand(int command, int param) {
    AppContext* context = AppContext::sharedContext();
    switch (command) {
        case kBrowser:
            SceneManager::startSongOnline(7, -1, false);
            break;
        case kResume:
        case kAchievementOk:  // the achievement panel's "OK" resumes like its back arrow
            removeAllMenu();
            startPlay(true);
            break;
        case kOptions:
            player->pausePlay();
            SceneManager::startSettings(7);
            break;
        case kSolo:
            useDefaultInstrument();
            context->playSong(nullptr);
            SceneManager::startPianoSoloMode(2);
            break;
        case kStartGame:
            useDefaultInstrument();
            context->competitionMode = 0;
            playCommand(kBrowser, 0);
            break;
        case kTutorial:
            player->pausePlay();
            SceneManager::startPlayTutorial(3);
            break;
        case kBoxBack:
        case kPanelBack:
        case kCloseBox:
            removeAllMenu();
            break;
        case kWorld:
            useDefaultInstrument();
            context->cameFromMenu = true;
            SceneManager::startPianoWorld(2);
            break;
        case kAchievement:
            player->pausePlay();
            showAchievement();
            break;
        case kRateAccepted:
            stage::UserDefault::shared()->setIntegerForKey(kRated, 1);
            MyUserDataUtils::saveSettingsToFile();
            myextapis::MyExtAPIs::rateApp(nullptr);
            break;
        case kPickInstrument:
            selectInstrument(param);
            break;
        case kOtherApps:
            showOtherApps();
            break;
        case kCompetition:
            useDefaultInstrument();
            context->competitionMode = 1;
            SceneManager::startPianoGameMode(2, false);
            break;
        case kLeaderboard:
            context->sharedGameCenter()->showLeaderBoard();
            break;
        default:
            break;
    }
}
