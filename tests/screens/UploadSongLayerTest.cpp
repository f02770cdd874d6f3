// The song-sharing panel: the typed name, what the server receives, each result, closing, and the
// batch run over the albums.
#include <gtest/gtest.h>

#include "MyButton.h"
#include "MyExtAPIs.h"
#include "MyHttpClient.h"
#include "MyMessageBox.h"
#include "ScreenTestSupport.h"
#include "SongItem.h"
#include "screens/UploadSongLayer.h"
#include "stage/EditBox.h"

namespace {

// Panels opened for one song post to the first path and batch panels to the second; the tests
// compare the request target with these.
const char* const kSinglePath = "/piano/user_song_db/song_receive_process_ex.php";
const char* const kBatchPath = "/piano/band_db/song_receive_process_ex.php";

// SetUp() writes a real song file and a SongItem pointing to it. A test opens a panel, presses its
// buttons and lets runUntil() run the loop until the loopback server's answer has reached the
// result line. Replies are set up before the press that sends the request. Opening with a null
// item gives the batch panel instead.
class UploadSongLayerTest : public ScreenTest {
protected:
    // Retained in SetUp() and released in TearDown(), so it outlives the several panels one test
    // may open and close.
    SongItem* song = nullptr;  // held by the test
    // The file's content as read from disk, kept to compare with what the server receives.
    std::vector<unsigned char> fileBytes;

    void SetUp() override {
        // The base class is set up first and torn down last, so the song is created and released
        // while the scene and the rest of the test support exist.
        ScreenTest::SetUp();
        runScene();
        std::string path = writeSong("Tune.MID", {0, 1}, {0, 40});
        AppContext::readDataFromPath(path, fileBytes);
        song = SongItem::create();
        song->retain();
        song->title = "Tune";
        song->localPath = path;
        // Comes back as the "melody" form field, as text, in the first test.
        song->melodyCode = 98;
    }
    void TearDown() override {
        song->release();
        ScreenTest::TearDown();
    }

    UploadSongLayer* open(SongItem* item) {
        UploadSongLayer* panel = UploadSongLayer::create(item);
        scene->addChild(panel);
        frames(1);
        return panel;
    }
    // at(0) throws when the line has no label, which fails the test instead of reading past the
    // end.
    std::string resultText(UploadSongLayer* panel) { return labelsOf(panel->getResultLine()).at(0); }
    // The title, a blank and the localised result text, as the result line shows them.
    static std::string result(const char* title, const char* key) {
        return std::string(title) + " " + localised(key);
    }
};

// "ab" is refused with a message box and no request; "abc" is the shortest length that passes. The
// Chinese name has three characters in nine UTF-8 bytes and shows that such text arrives properly
// encoded.
TEST_F(UploadSongLayerTest, SendsOnlyANameOfMoreThanTwoCharacters) {
    struct Case {
        const char* name;  // typed into the name box
        bool sent;         // the upload goes out
    };
    for (const Case& c : {Case{"ab", false}, Case{"abc", true}, Case{"李小龙", true}}) {
        SCOPED_TRACE(c.name);
        server.reply(kSinglePath, 200, R"({"result":0})");
        // The server counts requests over the whole test, so each case measures from its own
        // starting value.
        size_t before = server.requestCount();
        UploadSongLayer* panel = open(song);
        panel->getNameBox()->setText(c.name);
        press(panel->getActionButton());
        if (!c.sent) {
            // Gives a request that should not exist a few frames to show up before the count is
            // compared.
            frames(3);
            EXPECT_EQ(server.requestCount(), before);
            auto* box = findNode<MyMessageBox>(panel);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->getMessageLabel()->getString(), localised("Song name cannot be empty..."));
        } else {
            // Read straight after the press, before the loop runs on and the answer can replace
            // this text.
            EXPECT_EQ(resultText(panel), "Tune Uploading.....");
            ASSERT_TRUE(runUntil([&] { return server.requestCount() == before + 1; }));
            LoopbackServer::Seen seen = server.requests().back();
            EXPECT_EQ(seen.target, kSinglePath);
            // The typed name is sent, not the item's title "Tune", and it is URL-encoded within
            // the form field.
            EXPECT_EQ(seen.parts["songName"], myextapis::MyExtAPIs::URLEncode(c.name));
            EXPECT_EQ(seen.parts["melody"], "98");
            EXPECT_EQ(seen.parts["verifyStatus"], "10");
            // The string is built from iterators, so zero bytes in the song file do not cut it
            // short.
            EXPECT_EQ(seen.parts["uploadedfile"], std::string(fileBytes.begin(), fileBytes.end()));
            // Waits for the answer before the panel is removed, so no upload is still under way
            // when the next case begins.
            ASSERT_TRUE(runUntil([&] { return resultText(panel) != "Tune Uploading....."; }));
        }
        panel->removeFromParent();
        frames(1);
    }
}

// Result 0 means accepted and 2 already present; after both there is nothing left to send, and the
// action button turns into Close. Result 1 leaves it as Upload for another try.
TEST_F(UploadSongLayerTest, EachResultShowsItsTextAndOnlyAFailureKeepsUpload) {
    struct Case {
        const char* label;
        const char* answer;  // the server's body
        const char* key;     // of the text after the title on the result line
        int actionCommand;   // of the action button afterwards
    };
    const Case cases[] = {
        {"accepted", R"({"result":0})", "Uploaded successfully...", UploadSongLayer::kClose},
        {"before", R"({"result":2})", "has been uploaded before...", UploadSongLayer::kClose},
        {"refused", R"({"result":1})", "uploaded failed...", UploadSongLayer::kSingleUpload},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.reply(kSinglePath, 200, c.answer);
        UploadSongLayer* panel = open(song);
        panel->getNameBox()->setText("My tune");
        press(panel->getActionButton());
        // On a timeout the text last shown is printed, which tells an unexpected result from no
        // answer at all.
        ASSERT_TRUE(runUntil([&] { return resultText(panel) == result("Tune", c.key); }))
            << resultText(panel);
        EXPECT_EQ(panel->getActionButton()->command, c.actionCommand);
        panel->removeFromParent();
        frames(1);
    }
}

TEST_F(UploadSongLayerTest, WithoutAServerTheUploadFailsAtOnceAndMayBeRetried) {
    // With no server address set, the upload has nowhere to go, although the loopback server is
    // still running.
    unsetenv("MELVARIN_SONGDB_URL");
    UploadSongLayer* panel = open(song);
    panel->getNameBox()->setText("My tune");
    press(panel->getActionButton());
    // No runUntil() here: the failure has to be on the line as soon as the press returns.
    EXPECT_EQ(resultText(panel), result("Tune", "uploaded failed..."));
    EXPECT_EQ(panel->getActionButton()->command, UploadSongLayer::kSingleUpload);
    EXPECT_EQ(server.requestCount(), 0u);
}

// The HTTP client belongs to the shared context and outlives the panels. A panel that stayed its
// delegate after closing would receive answers when it is already gone, so each way out has to
// clear it.
TEST_F(UploadSongLayerTest, CloseBackArrowAndBackKeyRemoveThePanelAndItsDelegate) {
    MyHttpClient* http = AppContext::sharedContext()->sharedMyHttpClient();
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        server.reply(kSinglePath, 200, R"({"result":0})");
        UploadSongLayer* panel = open(song);
        EXPECT_EQ(http->getDelegate(), panel);
        if (way == 0) {
            panel->getNameBox()->setText("My tune");
            // The same button is pressed twice: the first press uploads, and once the result has
            // changed its command to kClose the second press closes the panel.
            press(panel->getActionButton());
            ASSERT_TRUE(
                runUntil([&] { return panel->getActionButton()->command == UploadSongLayer::kClose; }));
            press(panel->getActionButton());
        } else if (way == 1) {
            press(panel->getBackButton());
        } else {
            stage::Director::shared()->getKeypadDispatcher()->dispatchKeypad(stage::KeypadKey::Back);
        }
        // The removal is checked after two frames, not directly after the press or key.
        frames(2);
        EXPECT_EQ(findNode<UploadSongLayer>(scene), nullptr);
        EXPECT_EQ(http->getDelegate(), nullptr);
    }
}

// The album list names two albums, whose own files name the songs: S1 and S2 in the first, S3 in
// the second. A full run therefore makes three requests, and S3's result is the last one shown.
TEST_F(UploadSongLayerTest, BatchUploadsEveryAlbumSongInTurnAndStops) {
    writeText("albumlist_tarmbel_en.txt",
              R"({"list": [{"title": "A", "path": "pa.txt"}, {"title": "B", "path": "pb.txt"}]})");
    writeText(
        "pa.txt",
        R"({"name": "pa.pls", "list": [{"title": "S1", "path": "s1.mid"}, {"title": "S2", "path": "s2.mid"}]})");
    writeText("pb.txt", R"({"name": "pb.pls", "list": [{"title": "S3", "path": "s3.mid"}]})");
    for (const char* name : {"s1.mid", "s2.mid", "s3.mid"}) writeSong(name, {0}, {0});
    server.reply(kBatchPath, 200, R"({"result":0})");
    UploadSongLayer* panel = open(nullptr);
    ASSERT_NE(panel->getStopButton(), nullptr);
    // The batch takes its songs from the albums, so there is no name to type.
    EXPECT_EQ(panel->getNameBox(), nullptr);
    press(panel->getActionButton());
    ASSERT_TRUE(runUntil([&] { return labelsOf(panel->getStatusLine()).at(0) == "Upload Finish!!"; }));
    ASSERT_EQ(server.requestCount(), 3u);
    for (const LoopbackServer::Seen& seen : server.requests()) EXPECT_EQ(seen.target, kBatchPath);
    EXPECT_EQ(resultText(panel), result("S3", "Uploaded successfully..."));

    // Stop holds the run after the song under way; Upload goes on from there.
    server.reply(kBatchPath, 200, R"({"result":0})", true);
    // This run starts again at S1. The server holds back its answer until release(), which
    // guarantees that Stop is pressed while S1 is still being uploaded.
    UploadSongLayer* second = open(nullptr);
    press(second->getActionButton());
    press(second->getStopButton());
    server.release();
    ASSERT_TRUE(runUntil([&] { return resultText(second) == result("S1", "Uploaded successfully..."); }));
    // Time for a further request to appear if Stop had not held the run; the count stays at 3 + 1.
    frames(10);
    EXPECT_EQ(server.requestCount(), 4u);
    press(second->getActionButton());
    ASSERT_TRUE(runUntil([&] { return labelsOf(second->getStatusLine()).at(0) == "Upload Finish!!"; }));
    // Only S2 and S3 are added, 4 + 2 = 6. Starting over from S1 would have made 7.
    EXPECT_EQ(server.requestCount(), 6u);
}

}  // namespace
