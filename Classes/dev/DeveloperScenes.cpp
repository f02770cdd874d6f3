// Developer scenes: screens and showcases the desktop host opens by name (--open NAME[:ARGS]).
#include "DeveloperScenes.h"

#include "EffectsShowcase.h"
#include "FirstGenEntries.h"
#include "FluteShowcase.h"
#include "GlobeEntries.h"
#include "KeyboardShowcase.h"
#include "LaneShowcase.h"
#include "NoteShowcase.h"
#include "OnlineBrowserEntry.h"
#include "PanelEntries.h"
#include "PlaySongEntry.h"
#include "SequencerShowcase.h"
#include "SoloEntry.h"
#include "StaveShowcase.h"

namespace {

// Builds a scene from the text after the name's ':' (empty without one); null with a message.
using SceneFactory = stage::Scene* (*)(const std::string& args, std::string& error);

// Maps a name to the factory that builds its scene, through one table searched by both public
// functions. A spec such as "name:args" is cut at its first colon: the front part selects the row,
// and the rest goes to that row's factory. createDeveloperScene builds the scene, while
// isDeveloperScene only checks the name and composes the message for an unknown one. A new scene
// needs just a new row.
struct DeveloperScene {
    const char* name;      // what follows --open
    SceneFactory factory;  // builds it
};

// One row a scene; the showcases add theirs here.
const DeveloperScene kScenes[] = {
    {"", nullptr},
    {"effects", EffectsShowcase::createScene},
    {"keyboards", &KeyboardShowcase::scene},
    {"lanes", LaneShowcase::createScene},
    {"notes", NoteShowcase::createScene},
    {"play", createPlaySongScene},
    {"solo", createSoloScene},
    {"tutorial", createTutorialScene},
    {"competition", createCompetitionScene},
    {"duel", createDuelScene},
    {"staff", StaveShowcase::createScene},
    {"flute", FluteShowcase::createScene},
    {"sequencer", SequencerShowcase::createScene},
    {"menu", createMenuCommandScene},
    {"settings-pages", createSettingsPagesScene},
    {"recommend", createRecommendScene},
    {"songs-online", createOnlineBrowserScene},
    {"ranking", createRankingScene},
    {"playscene", createFirstPlaySongScene},
    {"songbook", createSongBookScene},
    {"melody-tool", createMelodyToolScene},
    {"instrument-demo", createInstrumentDemoScene},
    {"globe", createGlobeCommandScene},
    {"layer3d", createLayer3DScene},
    {"solo-first", createFirstSoloScene},
    {"songs-first", createEarlierBrowserScene},
    {"mainmenu", createMainMenuScene},
    {"startscene", createStartScene},
};

// Without a colon, find gives npos and substr returns the whole text, so "globe:3" and "globe"
// both give "globe".
std::string nameOf(const std::string& spec) {
    return spec.substr(0, spec.find(':'));
}

// Rows without a factory are passed over, so the empty first row never matches and an empty spec
// finds nothing.
const DeveloperScene* find(const std::string& spec) {
    const std::string name = nameOf(spec);
    for (const DeveloperScene& scene : kScenes)
        if (scene.factory && name == scene.name) return &scene;
    return nullptr;
}

}  // namespace

stage::Scene* createDeveloperScene(const std::string& spec, std::string& error) {
    const DeveloperScene* scene = find(spec);
    if (!scene) {
        // Called only for its message; the lookup has already failed, so the result is known to be
        // false.
        isDeveloperScene(spec, error);
        return nullptr;
    }
    size_t colon = spec.find(':');
    // Only the first colon separates: "play:a:b" hands "a:b" to the factory. "play" and "play:"
    // both hand over an empty string. The factory may still return null with its own message when
    // it rejects the arguments.
    return scene->factory(colon == std::string::npos ? std::string() : spec.substr(colon + 1), error);
}

bool isDeveloperScene(const std::string& spec, std::string& error) {
    // A known name leaves `error` untouched.
    if (find(spec)) return true;
    std::string names;
    for (const DeveloperScene& scene : kScenes) {
        if (!scene.factory) continue;
        if (!names.empty()) names += ", ";
        names += scene.name;
    }
    // For "nope" the message begins: no developer scene named "nope" (known: effects, keyboards,
    // lanes, and so on in table order.
    error =
        "no developer scene named \"" + nameOf(spec) + "\" (known: " + (names.empty() ? "none" : names) + ")";
    return false;
}
