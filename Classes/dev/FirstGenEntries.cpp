// Developer entries of the first-generation scenes.
#include "FirstGenEntries.h"

#include <cstdio>

#include "AppContext.h"
#include "PlaySongEntry.h"
#include "firstgen/InstrumentDemoLayer.h"
#include "firstgen/MainMenuScene.h"
#include "firstgen/PlayScene.h"
#include "firstgen/PlaySceneSolo.h"
#include "firstgen/SongBookScene.h"
#include "firstgen/SongMelodyView.h"
#include "firstgen/SongOnlineScene2.h"
#include "firstgen/StartScene.h"
#include "stage/Director.h"
#include "stage/Scene.h"

// Each function here turns the text after an entry's name into a scene, or returns null and puts
// the reason in `error`. Some scene factories take no arguments, so choices travel through the
// shared AppContext: the song entries run selectAlbumSong first, and the solo entry sets the
// instrument and the song before asking for its scene. Arguments are checked before a scene is
// built, so a refused entry creates none.
stage::Scene* createFirstPlaySongScene(const std::string& args, std::string& error) {
    return selectAlbumSong(args, error) ? PlayScene::scene() : nullptr;
}

stage::Scene* createSongBookScene(const std::string& args, std::string& error) {
    // Stays -1 when no album is given, and that value is passed on to the song book.
    int album = -1;
    char tail = 0;
    // The extra %c catches trailing text: "3" converts one item and passes, "3x" converts two and
    // "x" none, so both are refused. "-2" converts but fails the range test.
    if (!args.empty() && (std::sscanf(args.c_str(), "%d%c", &album, &tail) != 1 || album < 0)) {
        error = "songbook takes an album number from 0 (got \"" + args + "\")";
        return nullptr;
    }
    return SongBookScene::scene(album);
}

stage::Scene* createMelodyToolScene(const std::string& args, std::string& error) {
    // Must come before currentSong is read below, since the tool is built over that song.
    if (!selectAlbumSong(args, error)) return nullptr;
    stage::Size window = stage::Director::shared()->getWinSize();
    SongMelodyView* tool =
        SongMelodyView::create(AppContext::sharedContext()->currentSong, window.width, window.height);
    if (!tool) {
        error = "the melody tool could not be made";
        return nullptr;
    }
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(tool);
    return scene;
}

namespace {

// Whether a scene that takes no arguments got none; else `error` says so.
bool noArguments(const char* name, const std::string& args, std::string& error) {
    if (args.empty()) return true;
    error = std::string(name) + " takes no arguments (got \"" + args + "\")";
    return false;
}

}  // namespace

stage::Scene* createInstrumentDemoScene(const std::string& args, std::string& error) {
    return noArguments("instrument-demo", args, error) ? InstrumentDemoLayer::scene() : nullptr;
}

stage::Scene* createMainMenuScene(const std::string& args, std::string& error) {
    return noArguments("mainmenu", args, error) ? MainMenuScene::scene() : nullptr;
}

stage::Scene* createStartScene(const std::string& args, std::string& error) {
    return noArguments("startscene", args, error) ? StartScene::scene() : nullptr;
}

stage::Scene* createFirstSoloScene(const std::string& args, std::string& error) {
    AppContext* context = AppContext::sharedContext();
    if (!args.empty()) {
        int id = -1;
        char tail = 0;
        // The icon lookup doubles as the test for a known id; it runs only once the text has
        // parsed as a single number.
        if (std::sscanf(args.c_str(), "%d%c", &id, &tail) != 1 || !AppContext::getInstrumentIcon(id)) {
            error = "solo-first takes an instrument id of the table (got \"" + args + "\")";
            return nullptr;
        }
        // Reached only with an accepted id, so a refused one leaves the current instrument as it
        // was.
        context->setInstrument(id);
    }
    // Clears the held song on both paths, with or without an id, before the scene is made.
    context->setSongItem(nullptr);
    return PlaySceneSolo::scene();
}

stage::Scene* createEarlierBrowserScene(const std::string& args, std::string& error) {
    if (!args.empty()) {
        error = "songs-first takes no arguments (got \"" + args + "\")";
        return nullptr;
    }
    return SongOnlineScene2::scene();
}
