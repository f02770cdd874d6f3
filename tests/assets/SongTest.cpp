// Songs: every song file parses with the game's MIDI reader, and the demo songs have their melody where the
// screens that play them look for it.
#include <set>

#include "AssetFiles.h"
#include "SongNotes.h"

namespace assets {

namespace {

class SongTest : public AssetTest {};

}  // namespace

TEST_F(SongTest, EverySongFileParsesAndHasNotes) {
    std::vector<std::string> songs = assetsEndingWith(".mid");
    for (const std::string& packed : assetsEndingWith(".sht")) songs.push_back(packed);
    std::set<std::string> stems;
    for (const std::string& song : songs) {
        stems.insert(song.substr(0, song.size() - 4));
        EXPECT_EQ(melodyProblem(readSong(song), 98), "") << song;
    }
    EXPECT_GE(stems.size(), 80u) << "fewer songs than 8 albums of 10 need";
}

TEST_F(SongTest, DemoSongsHaveTheirMelody) {
    struct Case {
        const char* song;
        int melodyCode;  // the code the screen that plays it passes
    } cases[] = {
        {"demo-piano.sht", 99},  {"huaxin-piano.sht", 0},  {"qizi.sht", 5},
        {"demo-violin.sht", 99}, {"demo-ocarina.sht", 99}, {"Goinghome-all.mid", 6},
        {"lvxiuzi.mid", 99},     {"demo-drumsong.sht", 3}, {"demo-drumsong.sht", 9},  // its drums
    };
    for (const Case& c : cases) EXPECT_EQ(melodyProblem(readSong(c.song), c.melodyCode), "") << c.song;
}

}  // namespace assets
