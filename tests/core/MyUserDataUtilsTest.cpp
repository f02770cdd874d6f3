// Packed files, the settings copy and what survives a launch.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ContextTestFixture.h"
#include "GameApplication.h"
#include "MyUserDataUtils.h"
#include "stage/Application.h"
#include "stage/ZipUtils.h"

namespace {

using PackedFileTest = ContextTest;
using SettingsTest = ContextTest;

// `length` bytes 0, 1, 2, ... (mod 251).
std::vector<uint8_t> counting(size_t length) {
    std::vector<uint8_t> bytes(length);
    // Byte 251 is 0 again, so the pattern repeats and long payloads compress well; counting(50)
    // simply ends in 49.
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i % 251);
    return bytes;
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    // The result is ignored: when the file cannot be read, the vector stays empty and the caller's
    // comparison fails.
    AppContext::readDataFromPath(path, bytes);
    return bytes;
}

// The inflated content of a packed file: 48 filler bytes, then the payload.
std::vector<uint8_t> innerContent(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> content;
    // The gzip member starts after 29 outer filler bytes. The file must be at least that long,
    // because the unsigned subtraction would wrap around otherwise.
    stage::ZipUtils::inflateMemory(file.data() + 29, file.size() - 29, content);
    return content;
}

TEST_F(PackedFileTest, PayloadsUnderFiftyBytesAreRefused) {
    std::vector<uint8_t> payload = counting(50);
    // The return value is 1 for a written file and 0 for a refusal. 49 is one byte below the
    // limit, although the buffer really holds 50; the next calls vary the data pointer and the
    // target name instead.
    EXPECT_EQ(AppContext::packAndSaveDataToFile(payload.data(), 49, dir + "short.mid"), 0);
    EXPECT_FALSE(exists("short.sht"));
    EXPECT_EQ(AppContext::packAndSaveDataToFile(nullptr, 50, dir + "null.mid"), 0);
    EXPECT_EQ(AppContext::packAndSaveDataToFile(payload.data(), 50, "x"), 0);

    ASSERT_EQ(AppContext::packAndSaveDataToFile(payload.data(), 50, dir + "ok.mid"), 1);
    std::vector<uint8_t> content = innerContent(readAll(dir + "ok.sht"));
    // 48 filler bytes and 50 payload bytes make 98.
    ASSERT_EQ(content.size(), 98u);
    // The filler copies payload bytes 48 and 49, then zeros where the payload ends.
    EXPECT_EQ(content[0], 48);
    EXPECT_EQ(content[1], 49);
    EXPECT_EQ(std::vector<uint8_t>(content.begin() + 2, content.begin() + 48), std::vector<uint8_t>(46, 0));
    EXPECT_EQ(std::vector<uint8_t>(content.begin() + 48, content.end()), payload);
}

TEST_F(PackedFileTest, FileFillerIsZeroFilledForShortGzipMembers) {
    std::vector<uint8_t> zeros(50, 0);  // compresses to well under 58 bytes
    ASSERT_EQ(AppContext::packAndSaveDataToFile(zeros.data(), zeros.size(), dir + "zeros.mid"), 1);
    std::vector<uint8_t> file = readAll(dir + "zeros.sht");
    size_t member = file.size() - 29;
    // The outer filler copies the member from its byte 29 on, so it would need 58 bytes to be
    // filled completely. A shorter member guarantees that at least the last filler byte takes the
    // zero branch below.
    ASSERT_LT(member, 58u);
    for (size_t i = 0; i < 29; ++i) {
        // Member byte 29 + i sits at file index 29 + 29 + i. With a member of 40 bytes, i = 0 to
        // 10 would copy bytes 29 to 39 and i = 11 to 28 would be zero.
        uint8_t expected = 29 + i < member ? file[29 + 29 + i] : 0;
        EXPECT_EQ(file[i], expected) << i;
    }
    std::vector<uint8_t> payload;
    EXPECT_EQ(AppContext::unPackedData(file.data(), file.size(), payload), 50);
    EXPECT_EQ(payload, zeros);
}

TEST_F(PackedFileTest, TargetNames) {
    std::vector<uint8_t> payload = counting(200);
    ASSERT_EQ(AppContext::packAndSaveDataToFile(payload.data(), payload.size(), dir + "list.pls"), 1);
    EXPECT_TRUE(exists("list.sht"));
    std::filesystem::create_directories(dir + "data/x/songs");
    // The Ex form joins the directory and the relative name and swaps the extension. The target
    // directory has to exist beforehand: the call into missing/ below returns 0 and leaves no
    // temporary file.
    ASSERT_EQ(AppContext::packAndSaveDataToFileEx(payload.data(), payload.size(), "songs/a.mid",
                                                  dir + "data/x/", ".sht"),
              1);
    EXPECT_TRUE(exists("data/x/songs/a.sht"));
    EXPECT_EQ(AppContext::packAndSaveDataToFileEx(payload.data(), payload.size(), "a.mid", dir + "missing/",
                                                  ".sht"),
              0);
    EXPECT_FALSE(exists("missing/a.sht.tmp"));
}

TEST_F(PackedFileTest, UnpackingRefusesWhatIsNotAPackedFile) {
    std::vector<uint8_t> payload;
    // Exactly as long as the outer filler, so nothing is left over for a member.
    std::vector<uint8_t> junk(29, 0x1F);
    EXPECT_EQ(AppContext::unPackedData(junk.data(), junk.size(), payload), 0);
    EXPECT_EQ(AppContext::unPackedData(nullptr, 100, payload), 0);
    // resize keeps the first 29 bytes and appends 0x8B, so the member would begin with 8B 8B
    // instead of the gzip signature 1F 8B.
    junk.resize(300, 0x8B);
    EXPECT_EQ(AppContext::unPackedData(junk.data(), junk.size(), payload), 0);
    EXPECT_TRUE(payload.empty());
    EXPECT_EQ(AppContext::readPackedDataFromFile(dir + "absent.sht", payload), 0);
    EXPECT_EQ(AppContext::readPackedDataFromAsset("absent.sht", payload), 0);

    // A gzip member whose content is shorter than the filler.
    std::vector<uint8_t> tiny(10, 7), member;
    stage::ZipUtils::deflateMemory(tiny.data(), tiny.size(), member);
    // Built by hand with a zero outer filler: the member itself is valid, but it inflates to 10
    // bytes where 48 of filler are expected.
    std::vector<uint8_t> file(29 + member.size(), 0);
    std::copy(member.begin(), member.end(), file.begin() + 29);
    EXPECT_EQ(AppContext::unPackedData(file.data(), file.size(), payload), 0);
}

TEST_F(PackedFileTest, RoundTripThroughFileAndAsset) {
    std::vector<uint8_t> payload = counting(100000);
    ASSERT_EQ(AppContext::packAndSaveDataToFile(payload.data(), payload.size(), dir + "song.mid"), 1);
    std::vector<uint8_t> back;
    EXPECT_EQ(AppContext::readPackedDataFromFile(dir + "song.sht", back), 100000);
    EXPECT_EQ(back, payload);
    back.clear();
    // The asset reader gets only the bare name and still finds the file just written, so in this
    // fixture asset names resolve against dir.
    EXPECT_EQ(AppContext::readPackedDataFromAsset("song.sht", back), 100000);
    EXPECT_EQ(back, payload);
}

TEST_F(PackedFileTest, OverlargeMembersAreNotWritten) {
    // Pseudo-random bytes do not compress: 300000 of them need more than 262144 bytes.
    std::vector<uint8_t> noise(300000);
    // The fixed seed gives the same bytes on every run. The generator's top eight bits are used
    // because its low bits repeat after short periods, which would make the data compressible.
    uint32_t state = 12345;
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    EXPECT_EQ(AppContext::packAndSaveDataToFile(noise.data(), noise.size(), dir + "noise.mid"), 0);
    EXPECT_FALSE(exists("noise.sht"));
    EXPECT_FALSE(exists("noise.sht.tmp"));
}

TEST_F(PackedFileTest, RewritingReplacesTheFileWithoutLeftovers) {
    std::vector<uint8_t> first = counting(60), second = counting(500);
    ASSERT_EQ(AppContext::packAndSaveDataToFile(first.data(), first.size(), dir + "a.lib"), 1);
    // Both calls end up at a.sht. The second payload has a different length, so reading back 500
    // bytes proves that the newer content replaced the 60 older ones.
    ASSERT_EQ(AppContext::packAndSaveDataToFile(second.data(), second.size(), dir + "a.lib"), 1);
    std::vector<uint8_t> back;
    EXPECT_EQ(AppContext::readPackedDataFromFile(dir + "a.sht", back), 500);
    EXPECT_FALSE(exists("a.sht.tmp"));
}

TEST_F(PackedFileTest, PlainReaders) {
    writeText("plain.txt", "hello");
    std::vector<uint8_t> data = {1, 2, 3};
    EXPECT_EQ(AppContext::readDataFromPath(dir + "missing.txt", data), 0);
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3}));  // untouched on failure
    EXPECT_EQ(AppContext::readDataFromPath(dir + "plain.txt", data), 5);
    EXPECT_EQ(AppContext::readDataFromAsset("plain.txt", data), 5);
    // Unlike the path reader above, the asset reader empties the output on failure: the bytes of
    // plain.txt are gone afterwards.
    EXPECT_EQ(AppContext::readDataFromAsset("missing.txt", data), 0);
    EXPECT_TRUE(data.empty());
}

TEST_F(PackedFileTest, PackingToolsWriteIntoTheGivenDirectory) {
    // With the four bytes of MThd, the tag that opens a standard MIDI file, s0 has 124 bytes and
    // s1 has 125, both above the 50-byte minimum for packing.
    std::string song(120, 'm');
    writeText("songs/s0.mid", "MThd" + song);
    writeText("songs/s1.mid", "MThd" + song + "1");
    std::string list =
        "{\"name\": \"demo.pls\", \"folder\": \"songs/\", \"list\": [{\"title\": \"a\", "
        "\"path\": \"s0.mid\"}, {\"title\": \"b\", \"path\": \"s1.mid\"}]}";
    writeText("demo.txt", list);
    std::string out = dir + "out/";

    // With true only the list is packed, so no songs folder appears; the same call with false
    // packs the songs as well.
    EXPECT_TRUE(AppContext::encryptPlayList("demo.txt", true, out));
    EXPECT_TRUE(exists("out/demo.pls"));
    EXPECT_FALSE(exists("out/songs"));
    EXPECT_TRUE(AppContext::encryptPlayList("demo.txt", false, out));
    std::vector<uint8_t> back;
    // The list is stored under its own "name" value and keeps the .pls extension, while songs are
    // renamed to .sht.
    EXPECT_EQ(AppContext::readPackedDataFromFile(out + "demo.pls", back), static_cast<int>(list.size()));
    EXPECT_EQ(std::string(back.begin(), back.end()), list);
    EXPECT_EQ(AppContext::readPackedDataFromFile(out + "songs/s1.sht", back), 125);
    EXPECT_EQ(std::string(back.begin(), back.end()), "MThd" + song + "1");

    EXPECT_FALSE(AppContext::encryptSong("demo.txt", out));        // not a song
    EXPECT_FALSE(AppContext::encryptSong("songs/none.mid", out));  // missing
    EXPECT_FALSE(AppContext::encryptPlayList("none.txt", false, out));

    // A list without "name" still packs its songs, each from its own folder when it names one.
    writeText("other/s2.mid", "MThd" + song + "2");
    writeText("plain.txt",
              R"({"folder":"songs/","list":[{"path":"s0.mid"},{"path":"s2.mid","folder":"other/"}]})");
    EXPECT_TRUE(AppContext::encryptSongInPlaylist("plain.txt", out));
    EXPECT_EQ(AppContext::readPackedDataFromFile(out + "other/s2.sht", back), 125);
    // The entry's own folder replaces the list's folder in the output path too.
    EXPECT_FALSE(exists("out/songs/s2.sht"));
    EXPECT_FALSE(exists("game2.lib"));  // the tools leave the settings alone
}

// Runs python3 with a script; false when python3 is not there.
bool python(const std::string& script, const std::string& args) {
    if (std::system("python3 -c 'import zlib' >/dev/null 2>&1") != 0) return false;
    // The script is wrapped in single quotes for the shell, so it must contain none itself; the
    // scripts below use double quotes. The arguments are separated by spaces and passed unquoted.
    std::string command = "python3 -c '" + script + "' " + args;
    return std::system(command.c_str()) == 0;
}

TEST_F(PackedFileTest, PythonsGzipReadsAndWritesOurFormat) {
    // Checked before the helper is used, because its false result means either a missing
    // interpreter or a failed script. After this line a false can be reported as a failure.
    if (std::system("python3 -c 'import zlib' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    std::vector<uint8_t> payload = counting(5000);
    ASSERT_EQ(AppContext::packAndSaveDataToFile(payload.data(), payload.size(), dir + "ours.mid"), 1);
    // Python skips the 29 filler bytes, inflates the gzip member and drops the 48 filler bytes.
    ASSERT_TRUE(
        python("import sys, zlib; d = open(sys.argv[1], \"rb\").read()[29:]; "
               "o = zlib.decompressobj(31); p = o.decompress(d)[48:]; "
               "assert o.eof and not o.unused_data; open(sys.argv[2], \"wb\").write(p)",
               dir + "ours.sht " + dir + "ours.out"));
    // The script also asserts that the stream ended and that nothing followed it, so the file is
    // exactly the outer filler and one gzip member. In zlib, window bits of 31 mean 16 for the
    // gzip wrapper plus the largest window, 15.
    EXPECT_EQ(readAll(dir + "ours.out"), payload);

    // And a file that Python's gzip writer made unpacks here.
    ASSERT_TRUE(
        python("import sys, zlib; p = bytes(i % 7 for i in range(3000)); "
               "c = zlib.compressobj(6, zlib.DEFLATED, 31); m = c.compress(bytes(48) + p) + c.flush(); "
               "open(sys.argv[1], \"wb\").write(bytes(29) + m); open(sys.argv[2], \"wb\").write(p)",
               dir + "theirs.sht " + dir + "theirs.raw"));
    std::vector<uint8_t> back;
    // Both fillers in this file are plain zeros, not copies of later bytes, so unpacking must skip
    // them without comparing their content.
    EXPECT_EQ(AppContext::readPackedDataFromFile(dir + "theirs.sht", back), 3000);
    EXPECT_EQ(back, readAll(dir + "theirs.raw"));
}

// A fresh process: the store and the context are forgotten, the files stay.
void restartProcess() {
    // Both in-memory objects have to go, or values still held there could answer the next read in
    // place of the files.
    AppContext::releaseSharedContext();
    stage::UserDefault::purgeSharedUserDefault();
}

TEST_F(SettingsTest, FirstLaunchDiscardsAStrayStoreAndWritesACopy) {
    writeText("game2.lib",
              "<?xml version=\"1.0\"?>\n<userDefaultRoot><key100>999</key100></userDefaultRoot>\n");
    // No game2.sht lies beside the planted store, so its 999 must not be taken over and the score
    // reads 0.
    EXPECT_EQ(MyUserDataUtils::readSettingsFromFile(), 1);
    EXPECT_EQ(AppContext::sharedContext()->getUserScore(), 0);
    EXPECT_TRUE(exists("game2.sht"));
    EXPECT_EQ(MyUserDataUtils::settingsCopyPath(), dir + "game2.sht");
}

TEST_F(SettingsTest, EverySettingSurvivesARestart) {
    MyUserDataUtils::readSettingsFromFile();
    AppContext::sharedContext()->setUserScore(4321);
    AppContext::sharedContext()->setCurrentLevel(203);
    AppContext::sharedContext()->setUserName("Ada");
    restartProcess();
    std::filesystem::remove(dir + "game2.lib");  // the store's file is only a cache of the copy
    // With game2.lib deleted, the three values can only come from game2.sht, which the setters
    // must therefore have brought up to date without an explicit save call.
    MyUserDataUtils::readSettingsFromFile();
    EXPECT_EQ(AppContext::sharedContext()->getUserScore(), 4321);
    EXPECT_EQ(AppContext::sharedContext()->getCurrentLevel(), 203);
    EXPECT_EQ(AppContext::sharedContext()->getUserName(), "Ada");
}

TEST_F(SettingsTest, DamagedCopyStartsAnEmptyStore) {
    MyUserDataUtils::readSettingsFromFile();
    AppContext::sharedContext()->setUserScore(4321);
    restartProcess();
    // 200 bytes are longer than the filler, so the copy is refused for its content and not for its
    // length. game2.lib is left in place, yet the score reads 0: the store's file does not stand
    // in for a damaged copy.
    writeText("game2.sht", std::string(200, 'x'));
    MyUserDataUtils::readSettingsFromFile();
    EXPECT_EQ(AppContext::sharedContext()->getUserScore(), 0);
}

// Launches the app as the platform does: a view, the application object, run.
class LaunchTest : public ContextTest {
protected:
    void launch() {
        // Forgetting the old process comes first, and the view must be set before run. One frame
        // is then stepped by hand, the score is taken, and the shared view is cleared so that no
        // pointer to it outlasts the launch. A test may call this repeatedly; only the files carry
        // over.
        restartProcess();
        stage::Director::shared()->reset();
        stage::Application::setSharedView(&view);
        GameApplication application;
        EXPECT_EQ(application.run(), 0);
        stage::Director::shared()->stepFrame(1 / 60.0f);
        score = AppContext::sharedContext()->getUserScore();
        stage::Application::setSharedView(nullptr);
    }
    // The start value differs from the 0 of an empty store, so a test cannot pass on a score that
    // was never read.
    int score = -1;  // the total score seen right after the launch
};

TEST_F(LaunchTest, FirstLaunchStartsTheSceneAtSixtyFrames) {
    launch();
    EXPECT_EQ(score, 0);
    EXPECT_EQ(stage::Director::shared()->getOpenGLView(), &view);
    EXPECT_DOUBLE_EQ(stage::Director::shared()->getAnimationInterval(), 1.0 / 60);
    EXPECT_NE(stage::Director::shared()->getRunningScene(), nullptr);
    EXPECT_TRUE(exists("game2.sht"));
}

TEST_F(LaunchTest, ScoreSurvivesACrashInTheMiddleOfASave) {
    launch();
    AppContext::sharedContext()->setUserScore(1234);
    // The process dies while the next save is between its steps: nothing is written after that.
    AppContext::interruptWrite = [](const std::string&) { return true; };
    AppContext::sharedContext()->setUserScore(5678);
    // The hook is static and would otherwise also interrupt the saves of the next launch and of
    // later tests.
    AppContext::interruptWrite = nullptr;
    // Cutting the store's file to 10 bytes leaves it unreadable as XML, so the 1234 found after
    // the launch has to come from the copy.
    std::filesystem::resize_file(dir + "game2.lib", 10);
    launch();
    EXPECT_EQ(score, 1234);
}

TEST_F(LaunchTest, ScoreSurvivesASaveThatCannotBeWritten) {
    launch();
    AppContext::sharedContext()->setUserScore(1234);
    // A full disk: the temporary copy cannot be created, so the save fails and the old copy stays.
    std::filesystem::create_directory(dir + "game2.sht.tmp");
    AppContext::sharedContext()->setUserScore(5678);
    launch();
    EXPECT_EQ(score, 1234);
}

TEST_F(LaunchTest, BackgroundStopsAndForegroundRestartsTheAnimation) {
    launch();
    // The launch's own application object is already destroyed; this second one works because the
    // handlers act on the shared Director, which is still animating.
    GameApplication application;
    application.onEnterBackground();
    EXPECT_FALSE(stage::Director::shared()->isAnimating());
    application.onEnterForeground();
    EXPECT_TRUE(stage::Director::shared()->isAnimating());
}

}  // namespace
