// The localisation table: loading the JSON files and looking keys up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "LocalizationTool.h"
#include "stage/FileUtils.h"

namespace {

// Feeds byte strings to the loader through a real file and reads the table back by key. One table
// object serves a whole test, so several tests load twice and check that the second load replaces
// the first, also when it fails. The mark is kept apart from the JSON so that a test can leave it
// out, cut it short or send it alone.
const std::string kMark = "\xEF\xBB\xBF";  // UTF-8 byte-order mark

class LocalizationToolTest : public ::testing::Test {
protected:
    TempDir dir;  // of this test alone: runs of the same test at once must not share files
    LocalizationTool table;

    // Writes the bytes to a file and loads it.
    bool load(const std::string& bytes) {
        std::string path = dir.path() + "strings_en.txt";
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the loader opens the file. Each call overwrites the file of the one before.
        std::ofstream(path, std::ios::binary) << bytes;
        return table.loadStrings(path.c_str());
    }
    // A missing key comes back as null, from which no std::string may be built; the marker text
    // also keeps a missing key apart from one whose text is empty.
    std::string text(const char* key) {
        const char* found = table.getLocalizateString(key);
        return found ? found : "<none>";
    }
};

TEST_F(LocalizationToolTest, LooksKeysUpInTheFile) {
    ASSERT_TRUE(load(kMark + R"({"OK":"好","score_format":"Score: %d","empty":"","pianolevel3":"Adept"})"));
    EXPECT_EQ(table.count(), 4u);
    EXPECT_EQ(text("OK"), "好");
    EXPECT_EQ(text("score_format"), "Score: %d");
    EXPECT_EQ(text("empty"), "");  // present but empty: not the caller's default
    EXPECT_EQ(text("pianolevel3"), "Adept");
    EXPECT_EQ(text("ok"), "<none>");  // keys are case-sensitive
    EXPECT_EQ(text("Cancel"), "<none>");
    EXPECT_EQ(table.getLocalizateString(nullptr), nullptr);
}

TEST_F(LocalizationToolTest, ResolvesNamesThroughTheAssetSearchPaths) {
    std::ofstream(dir.path() + "strings_chs.txt", std::ios::binary) << kMark + R"({"OK":"确定"})";
    auto* files = stage::FileUtils::shared();
    // The file utilities are shared by the whole process, so the search paths are put back before
    // the last check.
    std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({dir.path()});
    EXPECT_TRUE(table.loadStrings("strings_chs.txt"));
    files->setSearchPaths(saved);
    EXPECT_EQ(text("OK"), "确定");
}

TEST_F(LocalizationToolTest, FirstOfARepeatedKeyWins) {
    ASSERT_TRUE(load(kMark + R"({"No":"first","Yes":"y","No":"second"})"));
    // Both entries of the repeated key are kept and counted; the lookup stops at the first.
    EXPECT_EQ(table.count(), 3u);
    EXPECT_EQ(text("No"), "first");
}

TEST_F(LocalizationToolTest, FileWithoutByteOrderMarkKeepsItsOpeningBrace) {
    // A loader that dropped three bytes without looking for the mark would cut into the opening
    // brace and the key here.
    ASSERT_TRUE(load(R"({"OK":"Okay"})"));
    EXPECT_EQ(text("OK"), "Okay");
}

TEST_F(LocalizationToolTest, NonTextValuesAndArrayRoots) {
    ASSERT_TRUE(load(kMark + R"({"n":5,"flag":true,"nested":{"a":"b"}})"));
    EXPECT_EQ(text("n"), "5");
    EXPECT_EQ(text("flag"), "true");
    // A nested object is returned as its compact JSON text.
    EXPECT_EQ(text("nested"), R"({"a":"b"})");
    ASSERT_TRUE(load(kMark + R"(["x","y"])"));  // children of an array have no names
    // Two entries and not five: the three of the object loaded before are gone.
    EXPECT_EQ(table.count(), 2u);
    EXPECT_EQ(text(""), "x");
}

TEST_F(LocalizationToolTest, UnusableFilesLeaveTheTableEmpty) {
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
    };
    // An empty object and a scalar root are valid JSON and load with nothing to look up; the other
    // inputs are refused.
    const Case cases[] = {
        {"empty object", kMark + "{}", true},
        {"scalar root", kMark + "\"text\"", true},
        {"empty file", "", false},
        {"shorter than the mark", "\xEF\xBB", false},
        {"mark only", kMark, false},
        {"invalid JSON", kMark + R"({"OK":"Okay",)", false},
        {"trailing garbage", kMark + R"({"OK":"Okay"} x)", false},
    };
    for (const Case& c : cases) {
        // Every case starts from a filled table, so a count of 0 shows that the load cleared it
        // and not that it was empty before.
        ASSERT_TRUE(load(kMark + R"({"OK":"Okay"})"));
        EXPECT_EQ(load(c.bytes), c.loads) << c.what;
        EXPECT_EQ(table.count(), 0u) << c.what;
        EXPECT_EQ(table.getLocalizateString("OK"), nullptr) << c.what;
    }
}

TEST_F(LocalizationToolTest, MissingFileLeavesTheTableEmpty) {
    ASSERT_TRUE(load(kMark + R"({"OK":"Okay"})"));
    EXPECT_FALSE(table.loadStrings((dir.path() + "strings_none.txt").c_str()));
    EXPECT_FALSE(table.loadStrings(nullptr));
    EXPECT_EQ(table.count(), 0u);
}

}  // namespace
