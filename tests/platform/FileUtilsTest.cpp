// File utilities: search-path resolution, whole-file reads, atomic writes and the writable directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TempDir.h"
#include "stage/FileUtils.h"

using stage::FileUtils;

namespace {

// Runs the process-wide FileUtils instance against real files in a temporary directory that holds
// the folders a and b/sub. The fixture saves the search paths before a test and puts them back
// afterwards, because the shared instance outlives each test. Input files are mostly written with
// a plain stream, so the resolving and reading checks do not depend on FileUtils' own writer. The
// last test also changes environment variables, which it restores itself.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Restores the shared instance's search paths and leaves the writable directory at its default.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = files->getSearchPaths();
        // dir.path() already ends in a slash, so names are appended to it directly.
        std::filesystem::create_directories(dir.path() + "a");
        std::filesystem::create_directories(dir.path() + "b/sub");
    }
    void TearDown() override {
        files->setSearchPaths(savedPaths_);
        files->setWritablePath("");
    }

    FileUtils* files = FileUtils::shared();
    // A new directory for each test, since gtest builds one fixture object per test; it is
    // destroyed only after TearDown has run.
    TempDir dir;

private:
    std::vector<std::string> savedPaths_;
};

TEST_F(FileUtilsTest, ResolvesThroughSearchPathsInOrder) {
    writeText(dir.path() + "a/both.txt", "a");
    writeText(dir.path() + "b/both.txt", "b");
    writeText(dir.path() + "b/sub/deep.txt", "deep");
    // One path is given without a trailing slash and one with it; both must work as prefixes, and
    // the getter shows the slash added.
    files->setSearchPaths({dir.path() + "a", dir.path() + "b/"});
    EXPECT_EQ(files->getSearchPaths()[0], dir.path() + "a/");

    struct Case {
        std::string name, expected;
    } cases[] = {
        {"both.txt", dir.path() + "a/both.txt"},          // first path wins
        {"sub/deep.txt", dir.path() + "b/sub/deep.txt"},  // relative names with folders
        {"missing.txt", "missing.txt"},                   // unchanged when nowhere
        {"sub", "sub"},                                   // directories are not files
        {"/abs/none.txt", "/abs/none.txt"},               // absolute passes through
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << c.name;

    EXPECT_TRUE(files->isFileExist("both.txt"));
    // A full path skips the search order: this file is found although a/both.txt hides it under
    // its short name.
    EXPECT_TRUE(files->isFileExist(dir.path() + "b/both.txt"));
    EXPECT_FALSE(files->isFileExist("missing.txt"));
    EXPECT_FALSE(files->isFileExist("sub"));
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsBytes) {
    // The explicit length keeps all five bytes; without it the string would end at the zero byte
    // and hold just "x".
    std::string binary("x\0y\xff\n", 5);
    writeText(dir.path() + "a/bin.dat", binary);
    files->setSearchPaths({dir.path() + "a"});

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files->readFile("bin.dat", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);
    EXPECT_EQ(files->getStringFromFile(dir.path() + "a/bin.dat"), binary);

    writeText(dir.path() + "a/empty", "");
    // An empty file is a successful read of no bytes, unlike a missing one. The vector still holds
    // the five bytes read before, so this also shows that old content is dropped.
    EXPECT_TRUE(files->readFile("empty", bytes));
    EXPECT_TRUE(bytes.empty());

    // Filled beforehand, so that the check below proves a failed read clears the output.
    bytes = {1, 2, 3};
    EXPECT_FALSE(files->readFile("missing", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(files->readFile(dir.path() + "b", bytes));  // a directory
    // This call has no failure flag: a missing file and an empty one give the same answer.
    EXPECT_EQ(files->getStringFromFile("missing"), "");
}

TEST_F(FileUtilsTest, WritesReplaceAtomicallyAndLeaveNoTempFiles) {
    std::string path = dir.path() + "out.bin";
    ASSERT_TRUE(files->writeFile(path, {1, 2, 3, 4}));
    // Shorter than the first write: if old bytes survived, the file would read 9, 2, 3, 4.
    ASSERT_TRUE(files->writeFile(path, {9}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files->readFile(path, bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{9});
    // The folders a and b come from SetUp; a leftover temporary file would appear as an extra
    // entry.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a", "b", "out.bin"}));

    // Missing parent folders are not created by a write, so it fails.
    EXPECT_FALSE(files->writeFile(dir.path() + "no/such/dir/x", {1}));
    EXPECT_FALSE(files->writeFile("", {1}));

    EXPECT_TRUE(files->removeFile(path));
    EXPECT_FALSE(files->removeFile(path));
    EXPECT_FALSE(files->isFileExist(path));
}

TEST_F(FileUtilsTest, WritablePathEndsInSlashAndIsCreated) {
    // Neither w nor x exists yet, so two levels have to be created.
    files->setWritablePath(dir.path() + "w/x");
    EXPECT_EQ(files->getWritablePath(), dir.path() + "w/x/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "w/x"));
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied now, because setenv may invalidate the pointers from getenv. Later the pointers serve
    // only to tell an unset variable from a set one.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    struct Case {
        bool set;         // whether XDG_DATA_HOME is set
        std::string xdg;  // its value
        std::string expected;
    } cases[] = {
        {true, dir.path() + "xdg", dir.path() + "xdg/melvarin/"},
        {false, "", dir.path() + "home/.local/share/melvarin/"},
        {true, "relative/xdg", dir.path() + "home/.local/share/melvarin/"},  // the XDG rules ignore it
    };
    setenv("HOME", (dir.path() + "home").c_str(), 1);
    for (const Case& c : cases) {
        if (c.set)
            setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // Must follow the environment change, so that the default is worked out from the new
        // values.
        files->setWritablePath("");  // back to the default
        EXPECT_EQ(files->getWritablePath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }

    // A variable that was unset before is unset again, not left behind as an empty one.
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
