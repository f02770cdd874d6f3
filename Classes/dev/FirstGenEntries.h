// Developer entries of the first-generation scenes, which nothing in the game opens.
#pragma once

#include <string>

namespace stage {
class Scene;
}

// "playscene:A:I": song I of album A in the earlier song scene; null with a message for bad numbers.
stage::Scene* createFirstPlaySongScene(const std::string& args, std::string& error);
// "songbook[:N]": the song book, album N's songs open when given; null with a message for a bad N.
stage::Scene* createSongBookScene(const std::string& args, std::string& error);
// "melody-tool:A:I": the moderator's melody tool over song I of album A; null with a message.
stage::Scene* createMelodyToolScene(const std::string& args, std::string& error);
// "instrument-demo": the instrument demonstration screen, silent until an instrument is picked.
stage::Scene* createInstrumentDemoScene(const std::string& args, std::string& error);
// "solo-first[:ID]": the earlier free play with instrument ID (the one held when not given); null with a
// message for an id that is no instrument of the table.
stage::Scene* createFirstSoloScene(const std::string& args, std::string& error);

// "songs-first": the earlier song browser over the catalogue sections.
stage::Scene* createEarlierBrowserScene(const std::string& args, std::string& error);

// "mainmenu": the earlier main menu playing its piano demo.
stage::Scene* createMainMenuScene(const std::string& args, std::string& error);
// "startscene": the earlier start menu playing its start song.
stage::Scene* createStartScene(const std::string& args, std::string& error);
