// The start menu: title, the four ways on, the instrument slide show, and a drum song playing on
// its own behind them that every touch also plays.
#include "StartScene2.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "InstrumentSlideShow.h"
#include "MyButton.h"
#include "MyGameCenter.h"
#include "MySpriteEx.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "notes/NoteSpriteManager.h"
#include "stage/Director.h"
#include "stage/Scene.h"

namespace {

// Builds the start menu and routes its choices. makeLayout() places everything from the window
// size and the shared metrics, with separate positions for landscape and portrait. The menu
// buttons carry a command number and target this object; playCommand() handles five commands
// itself and hands the others to DemoMenuLayer. startPlay() switches the shared AppContext to a
// drum kit for the background song, so the commands that leave for a playing screen first put the
// default instrument back.
constexpr int kDrumKit = 128;
constexpr int kDemoMelodyCode = 3;
constexpr int kAdsScore = 600;
const char* const kDemoSong = "demo-drumsong.sht";
const char* const kButtonPicture = "frame_256.png";

float toFloat(int value) {
    return static_cast<float>(value);
}

}  // namespace

stage::Scene* StartScene2::scene() {
    return sceneOf<StartScene2>();
}

StartScene2* StartScene2::create() {
    return stage::createAutoreleased<StartScene2>();
}

// --- layout ----------------------------------------------------------------------------

void StartScene2::makeLayout() {
    stage::Size window = stage::Director::shared()->getWinSize();
    AppContext* context = AppContext::sharedContext();
    // Set ahead of addDecorations(), whose addAppTitle() call passes a position but no text.
    context->appTitle = AppContext::LOCALIZE_STRING("vornik_title", "VORNIK +");
    addDecorations();
    placeNoteArea(stage::Vec2(0.2f * window.width, 0.8f * window.height));
    addMenuButtons();
    addOptionsButton();
    requestLights();
    // A menu built again once the flag is cleared skips these actions.
    if (context->firstStartScreen) firstShowActions(kAdsScore);
    addSlideShow();
}

void StartScene2::addDecorations() {
    stage::Size window = stage::Director::shared()->getWinSize();
    // Cut to whole pixels: at a uiScale of 1.5 the strip is 112 high, not 112.5, and strip / 2
    // gives a y of 56.
    int strip = static_cast<int>(75 * metrics->uiScale);
    if (MySpriteEx* keyboard = MySpriteEx::create("pianokeyboard_3d.png")) {
        keyboard->setSize(static_cast<int>(window.width), strip);
        keyboard->setPosition(window.width / 2, toFloat(strip / 2));
        keyboard->setColor({128, 255, 255});
        keyboard->setOpacity(180);
        addChild(keyboard, 1);
    }
    bool landscape = metrics->isLandscapeMode();
    titleButton = addAppTitle(
        stage::Vec2(window.width / 2, landscape ? toFloat(metrics->startMenuWidth) : 0.75f * window.height));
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
    // The column stands at three quarters of the width in landscape and in the middle in portrait.
    // With a gap of 100, a window 1000 high puts the start button at 600 in landscape and at 450
    // in portrait; the other two follow one and two gaps below it.
    float x = toFloat(static_cast<int>(landscape ? window.width / 2 + window.width / 4 : window.width / 2));
    float y0 =
        toFloat(static_cast<int>(landscape ? 0.5f * window.height + gap : 0.15f * window.height + 3 * gap));
    int fontSize = static_cast<int>(toFloat(metrics->startMenuFontSmall) * 1.1f);
    bool chinese = isChinese();
    // Chinese labels get four fifths of the size: a startMenuFontSmall of 20 gives 22, then 17
    // after the cut to a whole number.
    if (chinese) fontSize = static_cast<int>(toFloat(fontSize) * 0.8f);
    startButton =
        addMenuButton(chinese ? "开始游戏" : AppContext::LOCALIZE_STRING("Start Game", "Start Game"),
                      kStartGame, x, y0, fontSize, false);
    soloButton = addMenuButton(chinese ? "自由弹奏" : AppContext::LOCALIZE_STRING("SOLO", "SOLO"), kSolo, x,
                               y0 - gap, fontSize, true);
    // The third place holds a single button, the leaderboard where it is supported and the piano
    // world otherwise. worldButton points to whichever was made, so a user of getWorldButton()
    // must not take its command to be kWorld.
    if (AppContext::sharedContext()->sharedGameCenter()->isSupportLeaderboard()) {
        worldButton = addMenuButton("LEADERBOARD", kLeaderboard, x, y0 - 2 * gap, fontSize, true);
        return;
    }
    worldButton =
        addMenuButton(chinese ? "倾听世界" : AppContext::LOCALIZE_STRING("Piano World >>", "Piano World"),
                      kWorld, x, y0 - 2 * gap, fontSize, true);
}

void StartScene2::addOptionsButton() {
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
    optionsButton->setPosition(optionsPoint());
    addChild(optionsButton, 1);
}

bool StartScene2::rateThisApp() {
    return offerRating(0, 5);
}

void StartScene2::addSlideShow() {
    stage::Size window = stage::Director::shared()->getWinSize();
    slideShow = InstrumentSlideShow::create(false);
    // The square is sized from the height in landscape and from the width in portrait. A window of
    // 1000 by 600 gives a side of 420 at (350, 300); one of 600 by 1000 gives 510 at (300, 700).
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

// --- demo song and beats ---------------------------------------------------------------------------

void StartScene2::startPlay(bool resume) {
    // Resuming leaves the instrument and melody as they are. Only a fresh start sets them, ahead
    // of playDemo(), so that the song begins on the drum kit.
    if (resume) {
        resumeDemo();
        return;
    }
    AppContext* context = AppContext::sharedContext();
    context->setInstrumentMelody(0);
    context->setInstrument(kDrumKit);
    playDemo(kDemoSong, kDemoMelodyCode, true);
}

void StartScene2::playBeat(int strong, int weak) {
    // A strong beat (1, 0) fires one sprite with the last flag true, a weak one (0, 1) the same
    // sprite with it false. A beat with neither weight, (0, 0), fires both forms at the same
    // point.
    if (weak > 0 || strong > 0) {
        noteManager->fireDrumNoteSprite(notePoint.x, notePoint.y, 0, 0, 0, strong != 0);
        return;
    }
    noteManager->fireDrumNoteSprite2(notePoint.x, notePoint.y, 0, 0, 0, true);
    noteManager->fireDrumNoteSprite(notePoint.x, notePoint.y, 0, 0, 0, false);
}

// --- commands --------------------------------------------------------------------------------

void StartScene2::useDefaultInstrument() {
    AppContext::sharedContext()->setInstrument(AppContext::getDefaultInstrument());
}

void StartScene2::playCommand(int command, int param) {
    AppContext* context = AppContext::sharedContext();
    switch (command) {
        case kSolo:
            // startPlay() left the drum kit selected in the shared context; without this call the
            // next screen would start with it.
            useDefaultInstrument();
            context->playSong(nullptr);
            SceneManager::startPianoSoloMode(2);
            break;
        case kStartGame:
            useDefaultInstrument();
            // Written on both paths, 0 here and 1 under kCompetition, because the value lives in
            // the shared context and would otherwise carry over from an earlier choice.
            context->competitionMode = 0;
            // kBrowser has no case in this switch, so the nested call reaches the default branch
            // and DemoMenuLayer handles it.
            playCommand(kBrowser, 0);
            break;
        case kWorld:
            useDefaultInstrument();
            context->cameFromMenu = true;
            SceneManager::startPianoWorld(2);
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
            DemoMenuLayer::playCommand(command, param);
            break;
    }
}
