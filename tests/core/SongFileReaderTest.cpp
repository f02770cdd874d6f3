// The one reader of song files: packed and plain twins, files named from outside, and damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContextTestFixture.h"

namespace {

class SongFileReaderTest : public ContextTest {};

TEST_F(SongFileReaderTest, TellsPlainFromPackedByTheHeaderAndTriesThePathAsGivenLast) {
    const std::string plain = std::string("MThd") + std::string(60, '\1');
    const std::string packed = std::string("MThd") + std::string(60, '\2');
    const std::string other = std::string(64, 'M');
    writeText("Tune.MID", plain);               // from outside: plain under an upper-case name
    writePacked("Packed.MID", packed, ".MID");  // a packed file under a MIDI name
    writeText("twin.mid", plain);               // both twins: the packed one wins
    writePacked("twin.mid", packed, ".sht");
    writeText("only.mid", plain);                  // asked for by its packed name
    writeText("other.mid", other);                 // neither: handed on for the MIDI reader to judge
    writeText("broken.sht", "not a song at all");  // a packed name that does not unpack
    struct Case {
        const char* path;
        std::string expected;  // the song's bytes, empty when nothing reads
    };
    for (const Case& c : {Case{"Tune.MID", plain}, Case{"Packed.MID", packed}, Case{"twin.mid", packed},
                          Case{"twin.sht", packed}, Case{"only.sht", plain}, Case{"other.mid", other},
                          Case{"broken.sht", ""}, Case{"missing.mid", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.path);
        std::vector<uint8_t> data{9};
        int length = AppContext::readSongFile(c.path, data);
        EXPECT_EQ(std::string(data.begin(), data.end()), c.expected);
        EXPECT_EQ(length, static_cast<int>(c.expected.size()));
    }
    // A full path is read as it is.
    std::vector<uint8_t> data;
    EXPECT_EQ(AppContext::readSongFile(dir + "Tune.MID", data), static_cast<int>(plain.size()));
}

}  // namespace
