// The earlier main menu and the packing tools of the asset build.
#include "MainMenuScene.h"

#include <string>

#include "AlbumList.h"
#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyHttpClient.h"
#include "PianoPlayer.h"
#include "PlayList.h"
#include "SceneManager.h"
#include "notes/NoteSpriteManager.h"
#include "play/OverlayPanel.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"

namespace {

// Builds the piano menu and routes its commands; apart from that, packs song and list files.
// Layout reads positions from metrics and the edition from AppContext, then creates buttons whose
// numbers come back through playCommand. That method saves settings first, quiets the demo before
// a change of scene, and hands numbers it does not know to DemoMenuLayer. The packing functions
// are static and need no menu: they go from album lists to play lists to file paths and join the
// results in one flag, so a file that fails does not stop the ones after it.
constexpr int kDemoMelodyCode = 99;
constexpr int kAdsScore = 1200;
constexpr int kButtonZ = 50;
const char* const kDemoSong = "demo-piano.sht";

float toFloat(int value) {
    return static_cast<float>(value);
}

// The same name with ".txt" in place of its 4-character extension: the plain text of a list.
std::string plainListName(const std::string& name) {
    // The cut goes by length alone, so the name has to end in a dot and three letters: "songs.pls"
    // keeps its first 5 characters and becomes "songs.txt". A name under 4 characters comes back
    // unchanged, because the unsigned subtraction would wrap around.
    return name.size() < 4 ? name : name.substr(0, name.size() - 4) + ".txt";
}

}  // namespace

stage::Scene* MainMenuScene::scene() {
    return sceneOf<MainMenuScene>();
}

MainMenuScene* MainMenuScene::create() {
    return stage::createAutoreleased<MainMenuScene>();
}

// --- layout ----------------------------------------------------------------------------

void MainMenuScene::makeLayout() {
    stage::Size window = stage::Director::shared()->getWinSize();
    addTopStrip(AppContext::sharedContext()->isCurrentFluteStyle(), 0.4f);
    addTitle();
    placeNoteArea(stage::Vec2(window.width * 0.2f, window.height * 0.6f));
    addButtons();
    requestLights();
    if (AppContext::sharedContext()->firstStartScreen) firstShowActions(kAdsScore);
}

void MainMenuScene::addTitle() {
    stage::Size window = stage::Director::shared()->getWinSize();
    int unit = metrics->startMenuFontSize;
    // The metric called startMenuWidth is used as the title's height above the bottom, not as a
    // width.
    stage::Vec2 point(window.width / 2, toFloat(metrics->startMenuWidth));
    int appId = AppContext::sharedContext()->appId;
    if (appId == 2 || appId == 3)
        addFluteTitle(unit, point, 0);
    else
        addLogo(unit, point, 0);
}

void MainMenuScene::addButtons() {
    stage::Size window = stage::Director::shared()->getWinSize();
    bool online = AppContext::sharedContext()->onlineFeatures;
    // The cast drops the fraction, so a gap of 50 gives 47.5 and then 47.
    int step = static_cast<int>(toFloat(metrics->startMenuGap) * 0.95f);
    int y0 = static_cast<int>(288 * metrics->uiScale);
    // Keeps the column centred when the third button is absent. With y0 288 and step 40 the rows
    // are 288, 248 and 208; offline they are 268 and 228, still around 248.
    if (!online) y0 -= step / 2;
    float x = toFloat(static_cast<int>(window.width * 0.7f));
    int fontSize = metrics->startMenuFontSmall;
    startButton = addMainButton("Start Game", "开始游戏", fontSize, kStartGame, 0,
                                stage::Vec2(x, toFloat(y0)), kButtonZ);
    soloButton =
        addMainButton("Solo", "自由弹奏", fontSize, kSolo, 0, stage::Vec2(x, toFloat(y0 - step)), kButtonZ);
    // Offline the pointer stays null, so users of getWorldButton have to check it.
    if (online)
        worldButton = addMainButton("Piano World >>", "倾听世界", fontSize, kWorld, 0,
                                    stage::Vec2(x, toFloat(y0 - 2 * step)), kButtonZ);
    // Rounds down twice: a window 650 high gives 162, then 129.
    float bottom = toFloat(static_cast<int>(toFloat(static_cast<int>(window.height / 4)) * 0.8f));
    addSmallButton("SongBooks", kSongBooks, stage::Vec2(window.width * 0.75f, bottom), kButtonZ);
    addSmallButton("Options", kOptions, stage::Vec2(window.width * 0.5f, bottom), kButtonZ);
    addSmallButton("Tutorial", kTutorial, stage::Vec2(window.width * 0.25f, bottom), kButtonZ);
}

void MainMenuScene::removeAllMenu() {
    // The cast also gives null when no overlay is shown, so that case goes to the base class too.
    auto* panel = dynamic_cast<OverlayPanel*>(overlay);
    if (!panel) {
        DemoMenuLayer::removeAllMenu();
        return;
    }
    panel->moveOutAnimationAndDelete(1);
    // Forgotten at once, while the panel is still sliding; otherwise a second call would start the
    // slide again on a panel about to go.
    overlay = nullptr;
}

bool MainMenuScene::rateThisApp() {
    return offerRating(1, 2);
}

// --- demo song -------------------------------------------------------------------------

void MainMenuScene::startPlay(bool resume) {
    if (resume)
        resumeDemo();
    else
        playDemo(kDemoSong, kDemoMelodyCode, false);
}

// The second count is ignored, and any non-zero first count is a strong beat.
void MainMenuScene::playBeat(int strong, int) {
    noteManager->fireDrumNoteSprite(notePoint.x, notePoint.y, 0, 0, 0, strong != 0);
}

// --- commands --------------------------------------------------------------------------

void MainMenuScene::playCommand(int command, int param) {
    AppContext* context = AppContext::sharedContext();
    // Stands before the switch because several commands below replace the scene.
    context->sharedMyHttpClient()->saveSettingsData();
    switch (command) {
        case kSolo:
            player->pausePlay();
            // Free play has no song, so none is handed on.
            context->playSong(nullptr);
            SceneManager::startPianoSoloMode(2);
            break;
        case kStartGame:
            player->pausePlay();
            context->cameFromMenu = false;
            SceneManager::startPianoGameMode(2, false);
            break;
        case kWorld:
            player->pausePlay();
            context->cameFromMenu = true;
            SceneManager::startPianoWorld(2);
            break;
        case kBoxBack:
        case kCloseBox:
        case kPickInstrument:
        case kOtherApps:
            break;  // this menu has no instrument choice nor other-apps list; its boxes close themselves
        default:
            DemoMenuLayer::playCommand(command, param);
            break;
    }
}

// --- packing tools -----------------------------------------------------------------------

std::string MainMenuScene::packingFolder() {
    return stage::FileUtils::shared()->getWritablePath() + "midi/";
}

bool MainMenuScene::encryptSongs() {
    AlbumList albums;
    if (!albums.loadAlbumList()) return false;
    std::string folder = packingFolder();
    bool ok = true;
    for (AlbumListItem* album : albums.albums) {
        PlayList list;
        if (!list.loadPlaylist(album->path, album->index)) {
            ok = false;
            continue;
        }
        // The test finds ".mid" anywhere in the path, so "a.midi" passes as well. The packing call
        // stands left of && so that it still runs once ok is false.
        for (PlayListItem* song : list.items)
            if (song->path.find(".mid") != std::string::npos)
                ok = AppContext::encryptSong(song->path, folder) && ok;
    }
    return ok;
}

bool MainMenuScene::encryptPlayList() {
    std::string folder = packingFolder();
    bool ok = true;
    for (const char* name : {"albumlist_flute.txt", "albumlist_flute_t.txt", "albumlist_flute_en.txt"})
        ok = AppContext::encryptPlayList(name, true, folder) && ok;
    AppContext* context = AppContext::sharedContext();
    // The loop overwrites the shared language. Nothing returns before it is put back, so a failed
    // list cannot leave the program in another language.
    int language = context->language;
    for (int each : {0, 2, 1}) {
        context->language = each;
        // A new list for each language, so albums of one pass do not mix with those of the next.
        AlbumList albums;
        ok = albums.loadAlbumList() && ok;
        for (AlbumListItem* album : albums.albums)
            ok = AppContext::encryptPlayList(plainListName(album->path), true, folder) && ok;
    }
    context->language = language;
    return ok;
}
