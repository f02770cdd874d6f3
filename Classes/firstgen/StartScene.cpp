// The earlier start menu with its instrument slide show and start song.
#include "StartScene.h"

#include <cstdlib>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "SongItem.h"
#include "SongList.h"
#include "notes/NoteSpriteManager.h"
#include "play/InstrumentListLayer.h"
#include "screens/InstrumentSlideShow.h"
#include "stage/Director.h"
#include "stage/LabelTTF.h"

namespace {

// Goes to playDemo with the drum song; songs drawn from the start list pass the melody code of
// their own entry instead.
constexpr int kDrumMelodyCode = 50;
constexpr int kAdsScore = 600;
const char* const kDrumSong = "demo-drumsong.sht";
const char* const kStartList = "playlist_start.txt";
const char* const kButtonIcon = "star_glow_red_128.png";
constexpr int kButtonZ = 1;  // over the slide show's icon, which is added after them

float toFloat(int value) {
    return static_cast<float>(value);
}

}  // namespace

stage::Scene* StartScene::scene() {
    return sceneOf<StartScene>();
}

StartScene* StartScene::create() {
    return stage::createAutoreleased<StartScene>();
}

// --- layout ----------------------------------------------------------------------------

void StartScene::makeLayout() {
    stage::Size window = stage::Director::shared()->getWinSize();
    AppContext* context = AppContext::sharedContext();
    context->appTitle = AppContext::LOCALIZE_STRING("vornik_title", "VORNIK +");
    // The strip comes first because its height is needed again below, where addInstrumentChoice
    // sets the instrument list above it.
    int strip = addTopStrip(context->instrumentChoice, 0.3f);
    // The title unit is 70% of the menu font size, cut to a whole number: a size of 48 gives 33.
    addTitle(static_cast<int>(toFloat(metrics->startMenuFontSize) * 0.7f));
    placeNoteArea(stage::Vec2(window.width * 0.2f, window.height * 0.8f));
    addButtons();
    addInstrumentChoice(strip);
    requestLights();
    if (context->firstStartScreen) firstShowActions(kAdsScore);
}

// The edition number picks the title: 2 and 3 get the flute title, numbers below 2 the logo, and
// both return before any subtitle. The remaining editions get the app title, with the subtitle
// only while the instrument choice is offered.
void StartScene::addTitle(int unit) {
    stage::Size window = stage::Director::shared()->getWinSize();
    stage::Vec2 point(window.width / 2, toFloat(metrics->startMenuWidth));
    AppContext* context = AppContext::sharedContext();
    if (context->appId == 2 || context->appId == 3) {
        addFluteTitle(unit, point, 1);
        return;
    }
    if (context->appId < 2) {
        addLogo(unit, point, 1);
        return;
    }
    addAppTitle(point);
    if (!context->instrumentChoice) return;
    stage::LabelTTF* subtitle =
        stage::LabelTTF::create(AppContext::LOCALIZE_STRING("app_name_sub", "- Piano,Guitar,Sax..."),
                                context->fontName, toFloat(unit) * 0.3f);
    subtitle->setColor({128, 128, 128});
    subtitle->setOpacity(128);
    // With the anchor at the left edge, a longer translation grows to the right and keeps its
    // start in place.
    subtitle->setAnchorPoint(stage::Vec2(0, 0.5f));
    // The offset follows the title's size: with a unit of 40 and a UI scale of 1 the subtitle is
    // 12 high and starts 40 right of and 32 below the title point.
    subtitle->setPosition(point + stage::Vec2(40 * metrics->uiScale, -toFloat(unit) * 0.8f));
    addChild(subtitle, 1);
}

void StartScene::addButtons() {
    stage::Size window = stage::Director::shared()->getWinSize();
    // One step separates the rows, with Solo on the window's middle line. A gap of 100 gives a
    // step of 95, so in a window 640 high the rows sit at 415, 320 and 225.
    int step = static_cast<int>(toFloat(metrics->startMenuGap) * 0.95f);
    int y1 = static_cast<int>(window.height / 2 + toFloat(step));
    float x = toFloat(static_cast<int>(window.width * 0.75f));
    int fontSize = static_cast<int>(toFloat(metrics->startMenuFontSmall) * 0.9f);
    // Each main button sends kPerform with its real command as the parameter, which playCommand
    // unwraps.
    startButton = addMainButton("Start Game", "开始游戏", fontSize, kPerform, kStartGame,
                                stage::Vec2(x, toFloat(y1)), kButtonZ);
    soloButton = addMainButton("Solo", "自由弹奏", fontSize, kPerform, kSolo,
                               stage::Vec2(x, toFloat(y1 - step)), kButtonZ);
    if (AppContext::sharedContext()->onlineFeatures)
        worldButton = addMainButton("Piano World >>", "倾听世界", fontSize, kPerform, kWorld,
                                    stage::Vec2(x, toFloat(y1 - 2 * step)), kButtonZ);
    // worldButton stays null without online features, so the loop has to test each pointer before
    // setting the icon.
    for (MyButton* button : {startButton, soloButton, worldButton})
        if (button) button->setPreButtonImage(kButtonIcon);
    optionsButton = addSmallButton("Options", kOptions, optionsPoint(), kButtonZ);
}

void StartScene::addInstrumentChoice(int stripHeight) {
    stage::Size window = stage::Director::shared()->getWinSize();
    slideShow = InstrumentSlideShow::create(true);
    slideShow->setDisplayRect(stage::Rect(window.width / 2 - window.width * 0.15f, window.height / 2,
                                          window.height * 0.7f, window.height * 0.7f));
    addChild(slideShow);
    slideShow->start();
    AppContext* context = AppContext::sharedContext();
    // Editions other than 4 and 5 stop here, with the slide show as their only instrument picker
    // and instrumentList left unset.
    if (context->appId != 4 && context->appId != 5) return;
    stage::Size size(window.width * 0.9f, window.height * 0.175f * 1.3f);
    stage::Vec2 origin((window.width - size.width) / 2, toFloat(stripHeight) / 2 + size.height / 4);
    instrumentList = InstrumentListLayer::create(size, origin, false, 0);
    if (!instrumentList) return;
    // Selection and scroll offset come from the shared context, which outlives this menu, so a
    // newly built list opens at the stored place. The delegate is set after the selection, so
    // restoring it cannot notify this menu.
    instrumentList->setListSelectedIndex(context->instrumentListIndex);
    instrumentList->setDelegate(this);
    instrumentList->setListContentOffset(context->instrumentListOffset);
    addChild(instrumentList);
}

bool StartScene::rateThisApp() {
    return offerRating(0, 5);
}

// --- start song ------------------------------------------------------------------------

void StartScene::startPlay(bool resume) {
    // The order decides: resuming wins over everything, then the drum kit gets its fixed song. Any
    // other instrument tries the play list, and a false from playStartSong falls through to
    // playNoDemo.
    if (resume)
        resumeDemo();
    else if (AppContext::sharedContext()->getInstrument() == kDrumKit)
        playDemo(kDrumSong, kDrumMelodyCode, true);
    else if (!playStartSong())
        playNoDemo();
}

bool StartScene::playStartSong() {
    SongList* list = SongList::create();
    list->setHttpUrl(kStartList, false);
    list->downloadSongList(true, false);
    // The count is read straight after the download call, so this relies on the list being filled
    // by the time that call returns.
    long count = static_cast<long>(list->songs.count());
    // An empty or missing list leaves nothing to draw from.
    if (count == 0) return false;
    // lrand48 is never negative, so the remainder is a valid index from 0 to count - 1: a draw of
    // 23 with 7 songs picks index 2. The check above also keeps the division from running with a
    // count of zero.
    SongItem* song = list->songs.at(static_cast<size_t>(lrand48() % count));
    playDemo(song->localPath.c_str(), song->melodyCode, true);
    return true;
}

// Strong wins when both are set. Strong 0 with weak 1 takes the early return; strong 1 fires the
// other sprite with its last argument true, and strong 0 with weak 0 fires that one too, with
// false.
void StartScene::playBeat(int strong, int weak) {
    if (strong < 1 && weak != 0) {
        noteManager->fireDrumNoteSprite2(notePoint.x, notePoint.y, 0, 0, 0, true);
        return;
    }
    noteManager->fireDrumNoteSprite(notePoint.x, notePoint.y, 0, 0, 0, strong >= 1);
}

// --- commands --------------------------------------------------------------------------

void StartScene::playCommand(int command, int param) {
    AppContext* context = AppContext::sharedContext();
    switch (command) {
        case kBrowser:
        case kStartGame:  // the game starts from the song browser here
            // Each of the three launches runs the instrument check before it asks SceneManager for
            // the next scene.
            checkInstrumentBeforeLaunch();
            SceneManager::startSongOnline(7, -1, false);
            break;
        case kSolo:
            checkInstrumentBeforeLaunch();
            // Clears the song held by the shared context, so solo play does not start with one
            // chosen earlier.
            context->setSongItem(nullptr);
            SceneManager::startPianoSoloMode(2);
            break;
        case kWorld:
            checkInstrumentBeforeLaunch();
            context->cameFromMenu = true;
            SceneManager::startPianoWorld(2);
            break;
        case kPerform:
            // Unwraps a button's command by calling this method again: kPerform with kSolo becomes
            // kSolo with 0. A parameter of kPerform is dropped, as it would only arrive here once
            // more.
            if (param != kPerform) playCommand(param, 0);
            break;
        default:
            DemoMenuLayer::playCommand(command, param);
            break;
    }
}
