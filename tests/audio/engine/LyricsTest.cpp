// Lyrics: one character per melody note, the marks that skip or double characters, sequences cut off by
// the end of the file, the 2500-note index, reading from a file, and the name of the file beside a song.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SongLyrics.h"
#include "SongPath.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Every word handed out, and one asked for past the end.
std::vector<std::string> wordsOf(SongLyrics& lyrics) {
    std::vector<std::string> out;
    // The loop runs up to and including the word count, so the last entry is the word past the
    // end. It must be empty and is taken off again before the list is returned.
    for (int i = 0; i <= lyrics.getWordCount(); ++i) out.emplace_back(lyrics.getLyricsWord(i));
    EXPECT_EQ(out.back(), "");
    out.pop_back();
    return out;
}

TEST(SongLyrics, OneCharacterPerNote) {
    using Words = std::vector<std::string>;
    struct Row {
        const char* what;
        std::string text;
        Words words;
    };
    // Plus and minus take no note themselves. In the fourth row the plus makes the next character
    // fill two notes, the minus ends that, and the following two fill one each: four entries from
    // three characters. The malformed rows show that a sequence never reads past the end, and that
    // an odd byte is handed out as it stands.
    const Row rows[] = {
        {"Chinese with a space", "春眠 不觉", {"春", "眠", "不", "觉"}},
        {"spaces, ideographic spaces and newlines belong to no note", "a \xE3\x80\x80\nb", {"a", "b"}},
        {"a carriage return counts", "a\r\nb!", {"a", "\r", "b", "!"}},
        {"plus doubles until minus", "+春-眠x", {"春", "春", "眠", "x"}},
        {"the byte-order mark is skipped", "\xEF\xBB\xBFla la", {"l", "a", "l", "a"}},
        {"a four-byte character is handed out whole", "ab\xF0\x9F\x8E\xB5", {"a", "b", "\xF0\x9F\x8E\xB5"}},
        {"a sequence cut off by the end keeps what is there", "abc\xE4\xB8", {"a", "b", "c", "\xE4\xB8"}},
        {"a lead byte claiming 8 bytes at the end", "abcd\xFF", {"a", "b", "c", "d", "\xFF"}},
        {"a stray continuation byte is one character", "ab\x80z", {"a", "b", "\x80", "z"}},
    };
    for (const Row& row : rows) {
        SongLyrics lyrics;
        // The byte vector is a temporary that is gone before the words are read, so the lyrics
        // have to own their text.
        EXPECT_TRUE(lyrics.loadLyricsData(bytesOf(row.text))) << row.what;
        EXPECT_EQ(wordsOf(lyrics), row.words) << row.what;
    }
}

TEST(SongLyrics, ShortFilesHoldNoLyrics) {
    SongLyrics lyrics;
    // A good load comes first, so that the failing ones below must also clear what was there.
    ASSERT_TRUE(lyrics.loadLyricsData(bytesOf("abcde")));
    EXPECT_STREQ(lyrics.getLyricsWord(10), "");
    EXPECT_STREQ(lyrics.getLyricsWord(-1), "");
    for (const char* text : {"", "a", "abc", "\xEF\xBB\xBF"}) {
        EXPECT_FALSE(lyrics.loadLyricsData(bytesOf(text))) << text;
        EXPECT_FALSE(lyrics.isLoaded());
        EXPECT_EQ(lyrics.getWordCount(), 0);
    }
    // Length is counted with the byte-order mark: three bytes fail, but the mark and one letter
    // make four and load, leaving a single word.
    EXPECT_TRUE(lyrics.loadLyricsData(bytesOf("\xEF\xBB\xBFx")));
    EXPECT_EQ(wordsOf(lyrics), std::vector<std::string>{"x"});
}

TEST(SongLyrics, IndexStopsAt2500Notes) {
    SongLyrics lyrics;
    // The 2499 letters fill indexes 0 to 2498 and the first half of the doubled b takes 2499. Its
    // second half and the ten c's would go beyond the limit and are dropped.
    lyrics.loadLyricsData(bytesOf(std::string(2499, 'a') + "+b" + std::string(10, 'c')));
    EXPECT_EQ(lyrics.getWordCount(), SongLyrics::kMaxWords);
    EXPECT_STREQ(lyrics.getLyricsWord(2499), "b");
    EXPECT_STREQ(lyrics.getLyricsWord(2500), "");
}

// The length is the number of leading one bits, so 0xE4 (1110 0100) gives 3 and 0xFF gives 8. No
// leading one gives 1, and so does a continuation byte such as 0x80.
TEST(SongLyrics, SequenceLengthFromTheLeadByte) {
    const std::pair<unsigned char, int> rows[] = {{0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 1},
                                                  {0xBF, 1}, {0xC3, 2}, {0xE4, 3}, {0xF0, 4},
                                                  {0xF8, 5}, {0xFC, 6}, {0xFE, 7}, {0xFF, 8}};
    for (auto [lead, bytes] : rows) EXPECT_EQ(SongLyrics::WORD_BYTES(lead), bytes) << int(lead);
}

TEST(SongLyrics, LoadsAFileAndForgetsOnAMissingOne) {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/melvarin-lyrics-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string path = dir + "/song.txt";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fputs("do re mi", file);
    std::fclose(file);
    SongLyrics lyrics;
    EXPECT_TRUE(lyrics.loadLyrics(path));
    // Eight characters, of which the two spaces belong to no note.
    EXPECT_EQ(lyrics.getWordCount(), 6);
    EXPECT_FALSE(lyrics.loadLyrics(dir + "/missing.txt"));
    EXPECT_EQ(lyrics.getWordCount(), 0);
    std::filesystem::remove_all(dir);
}

// The new ending may be longer than the four characters it replaces, and a path of exactly four
// characters is replaced whole.
TEST(SongPath, ReplacesTheLastFourCharacters) {
    const std::tuple<std::string, std::string, std::string> rows[] = {
        {"songs/a.mid", ".txt", "songs/a.txt"},
        {"songs/a.sht", "_t.txt", "songs/a_t.txt"},
        {".mid", ".sht", ".sht"},
        {"abc", ".txt", "abc"},  // too short to have the 4 characters: left as it is
        {"", ".txt", ""},
    };
    for (const auto& [path, ending, expected] : rows)
        EXPECT_EQ(replaceLastFour(path, ending), expected) << path;
}

}  // namespace
