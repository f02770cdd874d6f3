// What every start menu shares: the demo song, touches, back key, rate prompt and common commands.
#include "DemoMenuLayer.h"

#include <string>

#include "AchievementLayer.h"
#include "AppContext.h"
#include "AppListView.h"
#include "AppUIDefinition.h"
#include "InstrumentSlideShow.h"
#include "MidiEvent.h"
#include "MyButton.h"
#include "MyExtAPIs.h"
#include "MyHttpClient.h"
#include "MyMessageBox.h"
#include "MyUserDataUtils.h"
#include "NoteRole.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "notes/NoteSpriteManager.h"
#include "play/InstrumentListLayer.h"
#include "play/PlayLog.h"
#include "stage/Application.h"
#include "stage/Director.h"
#include "stage/Touch.h"
#include "stage/UserDefault.h"

namespace {

constexpr int kOverlayZ = 20;       // the other-apps panel over the menu and its slide show
constexpr int kAchievementZ = 200;  // the achievement panel, over everything

float toFloat(int value) {
    return static_cast<float>(value);
}

}  // namespace

// A new menu can be built before the old one is destroyed, and its init then takes the command
// target. Each pointer is therefore cleared only while it still names this menu; clearing it
// regardless would cut off the successor. The player is null when init stopped at its first check.
DemoMenuLayer::~DemoMenuLayer() {
    if (player && player->delegate == this) player->delegate = nullptr;
    AppContext* context = AppContext::sharedContext();
    if (context->commandTarget == this) context->commandTarget = nullptr;
    if (noteManager) noteManager->release();
}

bool DemoMenuLayer::init() {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, 255})) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    AppContext* context = AppContext::sharedContext();
    metrics = context->sharedAppUIDef();
    // Without its pictures there is no note manager; the menu works without the sprites.
    noteManager = NoteSpriteManager::create(false);
    if (noteManager) {
        // Paired with the release in the destructor, so the manager lives as long as the menu's
        // pointer to it.
        noteManager->retain();
        noteManager->setLayer(this);
    }
    context->commandTarget = this;
    player = context->sharePianoPlayer();
    // The player is shared and may still hang under the previous menu. A node has one parent at a
    // time, so it is detached before addChild; false asks for no cleanup, since the player goes on
    // being used here.
    player->removeFromParentAndCleanup(false);
    addChild(player);
    return true;
}

// --- layout ------------------------------------------------------------------------------

MyButton* DemoMenuLayer::addAppTitle(const stage::Vec2& at) {
    // The size is truncated before the box is derived from it: a start menu font of 45 gives 31,
    // and so a box of 248 x 62.
    int fontSize = static_cast<int>(toFloat(metrics->startMenuFontSize) * 0.7f);
    stage::Rect rect(0, 0, toFloat(8 * fontSize), toFloat(2 * fontSize));
    MyButton* title = MyButton::create();
    title->setButton(AppContext::sharedContext()->appTitle.c_str(), fontSize, rect, nullptr, nullptr,
                     {255, 255, 255}, false, false);
    title->setPosition(at);
    addChild(title, 1);
    title->moveInAnimation(-1);
    return title;
}

// Both coordinates are cut to whole numbers, y twice. In a 960 x 640 window with a small font of
// 24, x is 960 - 72 = 888; y is 640 - 12 = 628, then 628 - 28.8 = 599.2, cut to 599.
stage::Vec2 DemoMenuLayer::optionsPoint() const {
    stage::Size window = stage::Director::shared()->getWinSize();
    float fs = toFloat(metrics->startMenuFontSmall);
    return stage::Vec2(
        toFloat(static_cast<int>(window.width - 3 * fs)),
        toFloat(static_cast<int>(toFloat(static_cast<int>(window.height - 0.5f * fs)) - 1.2f * fs)));
}

// Keeps the point for playEvent, which fires its note sprites from there, then sizes the area from
// the window. For 1000 x 600 the rectangle gets x 300, y 420, width 600 and height 360.
void DemoMenuLayer::placeNoteArea(const stage::Vec2& point) {
    stage::Size window = stage::Director::shared()->getWinSize();
    notePoint = point;
    if (!noteManager) return;
    int width = static_cast<int>(0.6f * window.width);
    noteManager->setDisplayRect(
        stage::Rect(toFloat(width / 2), 0.7f * window.height, toFloat(width), 0.6f * window.height));
    noteManager->addSpinSprite(notePoint);
}

void DemoMenuLayer::requestLights() {
    AppContext* context = AppContext::sharedContext();
    if (context->onlineFeatures) context->sharedMyHttpClient()->retrieveLightInfo(true);
}

bool DemoMenuLayer::isChinese() {
    int language = AppContext::sharedContext()->language;
    return language == 1 || language == 2;
}

// The order matters. The prompt comes before the counter goes up, so offerRating sees the launches
// before this one and stays silent on the very first, when it reads 0. firstStartScreen falls last
// because offerRating refuses once it is false. Nothing here tests that flag, so the caller must,
// or a second call counts another launch.
void DemoMenuLayer::firstShowActions(int adsScore) {
    AppContext* context = AppContext::sharedContext();
    stage::Application* app = stage::Application::shared();
    if (app && app->getTargetPlatform() == stage::TargetPlatform::Android) rateThisApp();
    stage::UserDefault* settings = stage::UserDefault::shared();
    settings->setIntegerForKey(kLaunchCounter, settings->getIntegerForKey(kLaunchCounter, 0) + 1);
    MyUserDataUtils::saveSettingsToFile();
    // The comparison is strict: a score equal to adsScore shows no banner.
    if (context->getUserScore() > adsScore) context->showAds(true);
    context->firstStartScreen = false;
}

bool DemoMenuLayer::offerRating(int maxShown, int maxLaunches) {
    AppContext* context = AppContext::sharedContext();
    stage::UserDefault* settings = stage::UserDefault::shared();
    int launches = settings->getIntegerForKey(kLaunchCounter, 0);
    // ratePromptCount is compared before it goes up, so maxShown 0 still allows one prompt and
    // maxShown 2 allows three. A stored kRated above 0 ends the prompts for later runs too.
    if (context->ratePromptCount > maxShown || launches < 1 || launches > maxLaunches ||
        settings->getIntegerForKey(kRated, 0) > 0 || !context->firstStartScreen)
        return false;
    ++context->ratePromptCount;
    MyMessageBox* box = MyMessageBox::create(2, false);
    box->setMessage(AppContext::LOCALIZE_STRING(
        "rate_this_app",
        "If you like this game, \nPlease give a good rate, we will keep improve it. Thanks"));
    box->setButton(1, AppContext::LOCALIZE_STRING("Yes", "Yes"), kRateAccepted);
    box->setButton(0, AppContext::LOCALIZE_STRING("No", "No"), kCloseBox);
    // Both answers come back through playCommand: Yes as 53, which stores kRated, and No as 619.
    box->receiver = this;
    box->show(this, false);
    return true;
}

// --- demo song ---------------------------------------------------------------------------

void DemoMenuLayer::playDemo(const char* file, int melodyCode, bool skipPrelude) {
    player->delegate = this;
    player->loadMusic(file, false, 0, melodyCode, skipPrelude);
    player->setAutoPlay(PlayModeDemo);
    player->startPlay(false);
    demoLoaded = true;
    scheduleUpdate();
}

// Clearing demoLoaded keeps resumeDemo from starting whatever song the shared player still holds.
void DemoMenuLayer::playNoDemo() {
    player->pausePlay();
    demoLoaded = false;
    scheduleUpdate();
}

// Takes the delegate again, because another user of the shared player may have replaced it in the
// meantime.
void DemoMenuLayer::resumeDemo() {
    if (!demoLoaded) return;
    player->delegate = this;
    player->startPlay(true);
}

void DemoMenuLayer::update(float dt) {
    if (!noteManager) return;
    // The clock is handed over before the sprites are updated, so they move by this frame's play
    // time and not the last one's.
    noteManager->setPlayTickTime(toFloat(player->playTime));
    noteManager->updateSprites(dt);
}

// demoLoaded stays set, so resumeDemo still works after the song has ended.
void DemoMenuLayer::playComplete() {
    player->pausePlay();
}

// Each note is logged, even without a note manager, but only the two melody roles hit a sprite;
// accompaniment notes pass without one.
void DemoMenuLayer::playNoteNotify(MidiEvent* event) {
    PlayLog::write("menu note " + std::to_string(event->note));
    if (!noteManager) return;
    if (event->role == NoteRoleMelody || event->role == NoteRoleTrackMelody)
        noteManager->hitSpriteByNote(event->note, event->time, nullptr, 0);
}

// Beats are dropped too when there is no note manager, so a playBeat called from here can use it
// without a test.
void DemoMenuLayer::playEvent(int type, int a, int b) {
    if (!noteManager) return;
    if (type == PlayerEventHitDone)
        noteManager->fireSimpleNoteSpriteX(notePoint.x, notePoint.y, 0, 0, 345);
    else if (type == PlayerEventBeat)
        playBeat(a, b);
}

// --- touches and keys ----------------------------------------------------------------------

void DemoMenuLayer::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    backArmed = true;
    for (stage::Touch* touch : touches) {
        stage::Vec2 at = touch->getLocation();
        if (noteManager)
            noteManager->displayHitSprite(touch, static_cast<int>(at.x), static_cast<int>(at.y), 0);
    }
    // The number of fingers that landed together is passed on: two in one event ask for 2. This
    // runs without a note manager too, so the touches still play.
    player->playNextNote(static_cast<int>(touches.size()), 0);
}

// The touch object itself identifies the sprite, so this must get the same pointer that
// displayHitSprite was given.
void DemoMenuLayer::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    if (!noteManager) return;
    for (stage::Touch* touch : touches) noteManager->hideHitSprite(touch);
}

// A cancelled touch gets no ended event; without this its hit sprite would stay on the screen.
void DemoMenuLayer::onTouchesCancelled(const std::vector<stage::Touch*>& touches) {
    onTouchesEnded(touches);
}

void DemoMenuLayer::keyBackClicked() {
    // While a panel is up the menu leaves the key alone, and backArmed keeps its value for the
    // time after the panel closes.
    if (overlay) return;
    if (backArmed) {
        myextapis::MyExtAPIs::notifyBeforeExitApp();
        backArmed = false;
        return;
    }
    stage::Director::shared()->end();
}

// --- panels, instruments and commands ---------------------------------------------------------

void DemoMenuLayer::removeAllMenu() {
    if (overlay) overlay->removeFromParent();
    overlay = nullptr;
}

// The panel must not be null. The old one goes through the virtual removeAllMenu, so a derived
// menu's own clearing runs here as well.
void DemoMenuLayer::setOverlay(stage::Node* panel, int z) {
    removeAllMenu();
    addChild(panel, z);
    overlay = panel;
}

void DemoMenuLayer::showAchievement() {
    stage::Size window = stage::Director::shared()->getWinSize();
    AchievementLayer* panel =
        AchievementLayer::create(static_cast<int>(window.width), static_cast<int>(window.height));
    // Returning before setOverlay leaves a panel that is already shown in its place.
    if (!panel) return;
    setOverlay(panel, kAchievementZ);
    panel->moveInAnimation(-1);
}

void DemoMenuLayer::showOtherApps() {
    AppListView* panel = AppListView::create();
    if (!panel) return;
    // The panel reports its close with 37, which is kBoxBack here, so playCommand clears the
    // overlay pointer.
    panel->opener = this;
    setOverlay(panel, kOverlayZ);
}

void DemoMenuLayer::selectInstrument(int instrument) {
    AppContext* context = AppContext::sharedContext();
    // The list's scroll position goes into the context, which outlives this menu and its list.
    if (instrumentList) context->instrumentListOffset = instrumentList->getListContentOffset();
    context->setInstrument(instrument);
    // Follows setInstrument, because the player adjusts its base note to the instrument that is
    // current by then.
    player->adjustBaseNoteByInstrument();
    if (!slideShow) return;
    slideShow->moveToInstrument(instrument);
    slideShow->stop();
}

void DemoMenuLayer::checkInstrumentBeforeLaunch() {
    AppContext* context = AppContext::sharedContext();
    if (context->instrumentChoice) {
        // The list knows a row, not an instrument, so the selected index is translated into an id
        // first.
        int picked = instrumentList ? AppContext::getInstrumentByIndex(instrumentList->getSelectedIndex())
                                    : context->getInstrument();
        context->setInstrument(picked);
        player->adjustBaseNoteByInstrument();
    }
    player->pausePlay();
}

void DemoMenuLayer::playCommand(int command, int param) {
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
        case kTutorial:
            player->pausePlay();
            SceneManager::startPlayTutorial(3);
            break;
        case kBoxBack:
        case kPanelBack:
        case kCloseBox:
            // Unlike 4 and 55, these three leave the player as it is and do not call startPlay.
            removeAllMenu();
            break;
        case kAchievement:
            player->pausePlay();
            showAchievement();
            break;
        case kRateAccepted:
            stage::UserDefault::shared()->setIntegerForKey(kRated, 1);
            // Written to file before rateApp is called, so the answer is kept even if the app does
            // not come back from there.
            MyUserDataUtils::saveSettingsToFile();
            myextapis::MyExtAPIs::rateApp(nullptr);
            break;
        case kPickInstrument:
            selectInstrument(param);
            break;
        case kOtherApps:
            showOtherApps();
            break;
        // kSolo, kStartGame and kWorld end up here; a menu with such buttons has to handle them in
        // its own override.
        default:
            break;
    }
}
