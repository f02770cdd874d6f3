// The online services client against a loopback ranking and song server: exact addresses, the
// throttles, the light points and ranking answers, the multipart upload byte for byte, the push
// registration, every event code, and a screen that goes away before its answer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "CatalogueTestSupport.h"
#include "MyHttpClient.h"
#include "SongItem.h"
#include "stage/UserDefault.h"

namespace {

using Events = std::vector<std::pair<int, int>>;

// The tests share one pattern: set the server's answer, send a request, wait in answered(), then
// compare the last event and the request that reached the server. The request methods return 1
// when a request was sent and 0 when it was not.
class MyHttpClientTest : public CatalogueTest {
protected:
    // A fresh client reporting to `httpEvents`, held until the test ends.
    MyHttpClient* client() {
        // A test may make several clients. They all report to the same httpEvents, so its count
        // runs on across them.
        MyHttpClient* made = keep(MyHttpClient::create());
        made->setDelegate(&httpEvents);
        return made;
    }
    // Steps frames until the client has answered `count` times in all.
    bool answered(size_t count) {
        // The count is a running total, not the number of answers since the last call. Tests
        // therefore pass 1, 2, 3 in turn, or the size noted beforehand plus one.
        return runUntil([&] { return httpEvents.seen.size() >= count; });
    }
    // The host's clock, in seconds.
    void setClock(double seconds) { host.tick = static_cast<int64_t>(seconds * 1000); }
};

// Takes POSTs byte for byte (the loopback server would parse a multipart body) and answers each
// with one body; one request per connection.
class RawPostServer {
public:
    explicit RawPostServer(std::string answer) : answer(std::move(answer)) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so sin_port is 0 and bind picks a free port. This keeps parallel test runs from
        // colliding.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener, reinterpret_cast<sockaddr*>(&address), length);
        // Reads back the port that bind chose; url() needs it.
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // Listening starts before the constructor returns, so a client that connects at once is
        // queued even if the thread has not begun to poll.
        listen(listener, 4);
        // Started in the body and not in the initialiser list: thread is declared before stopping,
        // mutex and requests, and serve() uses all three, so they must exist first.
        thread = std::thread([this] { serve(); });
    }
    ~RawPostServer() {
        // The order matters: the flag ends the loop, join waits for the thread to leave it, and
        // only then is the socket closed that the thread was polling.
        stopping = true;
        thread.join();
        close(listener);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // Header lines and body of the requests so far.
    std::vector<std::pair<std::string, std::string>> received() {
        // Returns a copy made under the lock, so the caller can read it while the thread goes on
        // adding requests.
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }

private:
    void serve() {
        while (!stopping) {
            pollfd waiting{listener, POLLIN, 0};
            // Waits at most 10 ms at a time, so that a quiet listener still gets back to the
            // stopping test. A timeout (0) and an error (-1) both just go round again.
            if (poll(&waiting, 1, 10) <= 0) continue;
            int connection = accept(listener, nullptr, nullptr);
            if (connection >= 0) take(connection);
        }
    }
    // Reads one request whole, notes it and answers.
    void take(int connection) {
        std::string data;
        char chunk[4096];
        size_t headEnd = std::string::npos;
        size_t length = 0;
        // One recv may bring only part of a request, so the pieces are collected. The loop also
        // ends when the peer closes (0) or an error occurs (-1).
        for (ssize_t got; (got = recv(connection, chunk, sizeof chunk, 0)) > 0;) {
            data.append(chunk, size_t(got));
            // Searches all the data so far, not just the new chunk, because the blank line may be
            // split between two reads. Once it is found, the length is not parsed again.
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                size_t field = data.find("Content-Length: ");
                // 16 is the length of "Content-Length: ". If the field is absent, find gives npos,
                // which is not below headEnd, and the length becomes 0. A match inside the body is
                // ruled out the same way.
                length = field < headEnd ? std::stoul(data.substr(field + 16)) : 0;
            }
            // The 4 is the blank line "\r\n\r\n". With headEnd at 100 and a length of 50, the
            // request is whole at 154 bytes. Waiting for the peer to close instead would hang, as
            // it is waiting for the answer.
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) break;
        }
        // Noted before the answer goes out, so once the client reports its event the request is
        // already in the list. A connection that ends before its headers do is not noted.
        if (headEnd != std::string::npos) {
            std::lock_guard<std::mutex> lock(mutex);
            requests.emplace_back(data.substr(0, headEnd), data.substr(headEnd + 4, length));
        }
        // "Connection: close" tells the client not to reuse the connection, which is closed right
        // after this one answer.
        std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(answer.size()) +
                            "\r\nConnection: close\r\n\r\n" + answer;
        // With MSG_NOSIGNAL a client that has already hung up makes send fail. Without it, SIGPIPE
        // would end the whole test program.
        send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(connection);
    }

    std::string answer;                                         // body of every answer
    int listener = -1;                                          // listening socket
    int port = 0;                                               // its port
    std::thread thread;                                         // accepts and answers
    std::atomic<bool> stopping{false};                          // ends the thread
    std::mutex mutex;                                           // guards requests
    std::vector<std::pair<std::string, std::string>> requests;  // (header lines, body)
};

// A light answer with `count` points (count i, longitude i, latitude -i).
std::string lights(int count) {
    nlohmann::json answer = {{"stat", nlohmann::json::array()}};
    // The count is sent as i + 0.7, so a test that expects 3 for point 3 shows that 3.7 is cut off
    // and not rounded to 4.
    for (int i = 0; i < count; ++i) answer["stat"].push_back({{"info", {i + 0.7, i, -i}}});
    return answer.dump();
}

TEST_F(MyHttpClientTest, LightRequestsAndTheirThrottles) {
    server.reply("/login/statinfo_gl.php", 200, lights(2));
    server.reply("/login/getranking_gl.php", 200, R"({"ranking":[]})");
    MyHttpClient* http = client();
    // Taken before the request, so that the random digit the client will put into "remove" is
    // known when the address is compared.
    std::string digit = nextRandomDigit();
    EXPECT_EQ(http->retrieveLightInfo(true), 1);
    EXPECT_EQ(http->retrieveLightInfo(true), 0);  // one request in flight
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(httpEvents.seen.back(), std::make_pair(int(kHttpLightsReceived), 0));
    EXPECT_EQ(server.requests().at(0).target,
              "/login/statinfo_gl.php?ttt=0&ddd=1&onlyget=1&version=206&remove=" + digit + "&appid=10");

    EXPECT_EQ(http->retrieveLightInfo(true), 0);   // once only
    EXPECT_EQ(http->retrieveLightInfo(false), 0);  // the points are fresh
    // Half an hour later the points still count as fresh. setClock turns the 1800 s into a tick of
    // 1,800,000 ms.
    setClock(1800);
    EXPECT_EQ(http->retrieveLightInfo(false), 0);
    // A score submission makes the next light request fetch again.
    EXPECT_EQ(http->sendMyScoreAndGetRanking(10), 1);
    EXPECT_EQ(http->retrieveLightInfo(false), 0);  // not while the score request is out
    ASSERT_TRUE(answered(2));
    // Still within the hour, so this goes out only because of the score submission.
    EXPECT_EQ(http->retrieveLightInfo(false), 1);
    ASSERT_TRUE(answered(3));
    // Index 2, because the score request sits between the two light requests. "onlyget" is still
    // there as the points have not yet gone stale, and ttt has moved from 0 to 1.
    EXPECT_NE(server.requests().at(2).target.find("?ttt=1&ddd=1&onlyget=1&"), std::string::npos);
    // An hour after the last answer the points are stale, and no longer "only get".
    setClock(1800 + 3601);
    // The last points came at 1800, so 5401 is 3601 s later, just past the hour.
    EXPECT_EQ(http->retrieveLightInfo(false), 1);
    ASSERT_TRUE(answered(4));
    // "version" following "ddd" directly proves that "onlyget" was left out.
    EXPECT_NE(server.requests().at(3).target.find("?ttt=2&ddd=1&version="), std::string::npos);
    // Three light requests and one score request: the calls that returned 0 never reached the
    // server.
    EXPECT_EQ(server.requestCount(), 4u);
}

TEST_F(MyHttpClientTest, ChineseUsesThePlainPathsAndStoredStatistics) {
    // The stored time of the last points and the stored request counter, both written before the
    // client is made. At clock 5000 the points are 4900 s old, so the request goes out without
    // "onlyget".
    stage::UserDefault::shared()->setFloatForKey("key333", 100);
    stage::UserDefault::shared()->setIntegerForKey("key222", 7);
    AppContext::sharedContext()->language = 1;
    setClock(5000);
    server.reply("/login/statinfo.php", 200, lights(1));
    MyHttpClient* http = client();
    EXPECT_EQ(http->retrieveLightInfo(false), 1);
    ASSERT_TRUE(answered(1));
    // rfind from position 0 tests for a prefix. The comparison stops before "remove", whose digit
    // is random.
    EXPECT_EQ(server.requests().at(0).target.rfind("/login/statinfo.php?ttt=7&ddd=1&version=206&", 0), 0u);
    http->saveSettingsData();
    // The 7 that went out as ttt has been counted up to 8 by the answered request, and the time
    // stored next is the clock at that answer.
    EXPECT_EQ(stage::UserDefault::shared()->getIntegerForKey("key222", 0), 8);
    EXPECT_EQ(stage::UserDefault::shared()->getFloatForKey("key333", 0), 5000);
}

// The host clock counts from the epoch: the windows still hold to the second, and so does the stored time.
TEST_F(MyHttpClientTest, WindowsHoldToTheSecondOnAnEpochClock) {
    // Near 1.8e9 neighbouring float values are 128 apart, so a time kept as float could not tell
    // 3599 s from 3601 s. The tests with small clock values would not notice.
    const double epoch = 1.8e9;  // seconds, as the Java side counts them
    server.reply("/login/statinfo_gl.php", 200, lights(1));
    server.reply("/login/getranking_gl.php", 200, R"({"ranking":[{"info":["Ann","Paris","Level 3",900]}]})");
    setClock(epoch);
    MyHttpClient* http = client();
    ASSERT_EQ(http->retrieveLightInfo(false), 1);
    ASSERT_TRUE(answered(1));
    // One second before the hour the request is refused; one second after it, below, it is sent.
    setClock(epoch + 3599);
    EXPECT_EQ(http->retrieveLightInfo(false), 0);
    setClock(epoch + 3601);
    ASSERT_EQ(http->retrieveLightInfo(false), 1);
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(server.requests().at(1).target.find("onlyget"), std::string::npos);

    // A score of 0 asks for the ranking alone and so falls under the 600 s window, which is tried
    // at 599 s and 601 s after this answer.
    ASSERT_EQ(http->sendMyScoreAndGetRanking(0), 1);
    ASSERT_TRUE(answered(3));
    setClock(epoch + 3601 + 599);
    EXPECT_EQ(http->sendMyScoreAndGetRanking(0), 0);
    setClock(epoch + 3601 + 601);
    EXPECT_EQ(http->sendMyScoreAndGetRanking(0), 1);
    ASSERT_TRUE(answered(4));

    http->saveSettingsData();
    // The stored time is that of the last light answer, not of the later ranking answers, and it
    // is exact to the second when read as a double.
    EXPECT_EQ(stage::UserDefault::shared()->getDoubleForKey("key333", 0), epoch + 3601);
}

TEST_F(MyHttpClientTest, LightAnswersKeepAtMost120PointsAndFailuresKeepTheOldOnes) {
    // 150 points are offered, 30 more than the client keeps.
    server.reply("/login/statinfo_gl.php", 200, lights(150));
    MyHttpClient* http = client();
    ASSERT_EQ(http->retrieveLightInfo(false), 1);
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(http->getLightCount(), 120);
    LightPoint_ points[10];
    // The result is the number of points written: limited here by the room for 10, and at the end
    // of the test by the single point held.
    ASSERT_EQ(http->fillLightPointsInfo(points, 10), 10);
    EXPECT_EQ(points[3].count, 3);
    EXPECT_EQ(points[3].longitude, 3.0f);
    EXPECT_EQ(points[3].latitude, -3.0f);
    EXPECT_EQ(points[3].weight, 1.0f);

    struct Case {
        const char* name;  // what the answer is
        int status;        // HTTP status
        std::string body;  // the answer
        int code;          // event code
        int count;         // points held afterwards
    };
    // The order matters. The failures come first, while 120 points are held, to show that they
    // change nothing; the last two answers then replace the points. 1e39 is beyond the largest
    // float, about 3.4e38, and -1e300 likewise, so those points are skipped although they are
    // valid JSON numbers.
    const std::vector<Case> cases = {
        {"server error", 500, lights(3), kHttpLightsFailed, 120},
        {"not JSON", 200, "{\"stat\":[", kHttpLightsFailed, 120},
        {"empty", 200, "", kHttpLightsFailed, 120},
        {"incomplete points skipped", 200,
         R"({"stat":[{"info":[1,2]},{"info":[1,"x",3]},{"info":[5,10.5,20.25]}],"pubid":"b0c1d2e3f4a5b6c"})",
         kHttpLightsReceived, 1},
        {"points no float holds skipped", 200,
         R"({"stat":[{"info":[1,1e39,3]},{"info":[1,2,-1e300]},{"info":[5,10.5,20.25]}]})",
         kHttpLightsReceived, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("/login/statinfo_gl.php", c.status, c.body);
        // The pointer difference is the index of the case, giving 4000, 8000, 12000 and so on.
        // Each step is longer than the 3600 s window, so none of the requests is held back.
        setClock(4000.0 * (&c - cases.data() + 1));  // each request an hour after the last
        size_t before = httpEvents.seen.size();
        ASSERT_EQ(http->retrieveLightInfo(false), 1);
        ASSERT_TRUE(answered(before + 1));
        EXPECT_EQ(httpEvents.seen.back(), std::make_pair(c.code, 0));
        EXPECT_EQ(http->getLightCount(), c.count);
        // This tells how the last request ended, not whether points are held: after a failure it
        // is false while the 120 old ones remain.
        EXPECT_EQ(http->isLightsReceived(), c.code == kHttpLightsReceived);
    }
    // Of the three points in the last answer, only the one with coordinates 10.5 and 20.25 is
    // left.
    ASSERT_EQ(http->fillLightPointsInfo(points, 10), 1);
    EXPECT_EQ(points[0].longitude, 10.5f);
    // The "pubid" came with the fourth answer. The fifth has none and leaves the stored one as it
    // is.
    EXPECT_EQ(AppContext::sharedContext()->getAdsPublishId(), "b0c1d2e3f4a5b6c");
}

TEST_F(MyHttpClientTest, ScoreAndRanking) {
    // The name and the device id contain spaces, "&" and "=". Unescaped, they would split the
    // query into extra parameters, so the address below must show them percent-encoded.
    AppContext::sharedContext()->setUserName("Ann & Bo");
    host.deviceId = "dev id&x=1";
    server.reply("/login/getranking_gl.php", 200,
                 R"({"ranking":[{"info":["Ann","Paris","Level 3",900]},{"info":["Bob","x"]},)"
                 R"({"info":["Cy","Oslo","Level 1",12]}]})");
    MyHttpClient* http = client();
    EXPECT_EQ(http->sendMyScoreAndGetRanking(1234), 1);
    EXPECT_TRUE(http->isRankingBusy());
    EXPECT_EQ(http->sendMyScoreAndGetRanking(1234), 0);
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(httpEvents.seen.back(), std::make_pair(int(kHttpRankingReceived), 0));
    EXPECT_EQ(server.requests().at(0).target,
              "/login/getranking_gl.php?score=1234&ddd=1&username=Ann%20%26%20Bo&userid=dev%20id%26x%3D1"
              "&version=206&appid=10");
    // Held by reference, so the checks after the failed request look at the client's own list and
    // not at a copy from before it.
    const stage::RefArray<RankingListItem>& ranking = http->getRankingList();
    // Bob's entry has only two values and is skipped; the two complete ones move together without
    // a gap.
    ASSERT_EQ(ranking.count(), 2u);
    EXPECT_EQ(ranking.at(0)->name, "Ann");
    // The wire order is name, place, level, score. The level becomes firstInfo and the place
    // secondInfo, so the two are swapped on the way.
    EXPECT_EQ(ranking.at(0)->firstInfo, "Level 3");
    EXPECT_EQ(ranking.at(0)->secondInfo, "Paris");
    EXPECT_EQ(ranking.at(1)->score, 12);
    EXPECT_TRUE(http->isRankingReceived());

    // Asking for the ranking alone waits 600 s; a new score always goes.
    EXPECT_EQ(http->sendMyScoreAndGetRanking(0), 0);
    setClock(599);
    EXPECT_EQ(http->sendMyScoreAndGetRanking(0), 0);
    server.reply("/login/getranking_gl.php", 503, "");
    // Sent within the window because it carries a score. The 503 set above makes it fail.
    EXPECT_EQ(http->sendMyScoreAndGetRanking(5), 1);
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(httpEvents.seen.back(), std::make_pair(int(kHttpRankingFailed), 0));
    EXPECT_EQ(ranking.count(), 2u);  // a failure keeps the last ranking
    // Only 2 s after the failed request but 601 s into the test: a failure does not start a new
    // 600 s wait.
    setClock(601);
    EXPECT_EQ(http->sendMyScoreAndGetRanking(0), 1);
    // The server still answers 503 here. answered() counts failure events as well, so the wait
    // ends all the same.
    ASSERT_TRUE(answered(3));
}

TEST_F(MyHttpClientTest, UploadFormIsExactByteForByte) {
    // The length 4 is given explicitly because the literal starts with a NUL and would otherwise
    // make an empty string. NUL, line break and 0xff show that the file is sent as raw bytes, not
    // as text.
    const std::string file = std::string(60, 'M') + std::string("\0\r\n\xff", 4);
    // The song is stored packed, while the form is expected to carry the plain bytes of `file`, so
    // the client has to unpack it before sending.
    writePacked("mine.mid", file, ".sht");
    SongItem* song = keep(SongItem::create());
    song->source = kSourceStored;
    song->localPath = dir + "mine.sht";
    song->title = "Für Elise";
    song->artist = "L. v. B";
    song->melodyCode = 3;
    song->blowStyle = 0;
    song->status = 12;
    RawPostServer receiver(R"({"result":0})");
    MyHttpClient* http = client();
    EXPECT_EQ(
        http->uploadSong(receiver.url("/piano/user_song_db/song_receive_process_ex.php"), song, "ab", false),
        1);
    EXPECT_EQ(http->uploadSong(receiver.url("/x"), song, "ab", false), 0);  // one upload at a time
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(httpEvents.seen.back(), std::make_pair(int(kHttpUploadAccepted), 0));
    // Builds one text part with its own boundary line. The announced boundary is
    // "----melvarin----"; a line in the body puts "--" in front of it, and the closing line adds
    // another "--" at the end.
    auto field = [](const std::string& name, const std::string& value) {
        return "------melvarin----\r\nContent-Disposition: form-data; name=\"" + name +
               "\"\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n" + value + "\r\n";
    };
    // A name of two characters gives way to the title; consecutive parts have two boundary lines.
    const std::string expected =
        "------melvarin----\r\n"
        "Content-Disposition: form-data; name=\"uploadedfile\";filename=\"uploadtesting.mid\"\r\n\r\n" +
        file + "\r\n------melvarin----\r\n" + field("songName", "F%C3%BCr%20Elise") +
        "------melvarin----\r\n" + field("artist", "L%2E%20v%2E%20B") + "------melvarin----\r\n" +
        field("melody", "3") + "------melvarin----\r\n" + field("language", "EN") + "------melvarin----\r\n" +
        field("blowStyle", "0") + "------melvarin----\r\n" + field("verifyStatus", "12") +
        "------melvarin----\r\n" + field("ddd", "device_id") + "------melvarin------\r\n";
    // The list is filled on the server's thread, so it is polled. Exactly one request also shows
    // that the refused second upload sent nothing.
    ASSERT_TRUE(runUntil([&] { return receiver.received().size() == 1; }));
    auto [head, body] = receiver.received().at(0);
    EXPECT_EQ(head.rfind("POST /piano/user_song_db/song_receive_process_ex.php HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(head.find("\r\nContent-Type: multipart/form-data;boundary=----melvarin----\r\n"),
              std::string::npos);
    EXPECT_EQ(body, expected);

    // A typed name longer than two characters (in characters: two Chinese ones are too short), and
    // a melody chosen later.
    ASSERT_EQ(http->uploadSong(receiver.url("/up"), song, "Three", true), 1);
    ASSERT_TRUE(answered(2));
    // The two characters take six bytes in UTF-8, so a check on the byte length would wrongly
    // accept this name.
    ASSERT_EQ(http->uploadSong(receiver.url("/up"), song, "歌曲", false), 1);
    ASSERT_TRUE(answered(3));
    // Index 0 is the first upload, 1 the one named "Three" and 2 the one with the two Chinese
    // characters.
    std::vector<std::pair<std::string, std::string>> received = receiver.received();
    EXPECT_NE(received[1].second.find(field("songName", "Three")), std::string::npos);
    // With the last argument true, melody 98 and status 10 go out in place of the song's own 3 and
    // 12.
    EXPECT_NE(received[1].second.find(field("melody", "98")), std::string::npos);
    EXPECT_NE(received[1].second.find(field("verifyStatus", "10")), std::string::npos);
    EXPECT_NE(received[2].second.find(field("songName", "F%C3%BCr%20Elise")), std::string::npos);

    // Nothing goes without a song or its file.
    song->localPath = dir + "absent.sht";
    EXPECT_EQ(http->uploadSong(receiver.url("/up"), song, "x", false), 0);
    EXPECT_EQ(http->uploadSong(receiver.url("/up"), nullptr, "x", false), 0);
}

TEST_F(MyHttpClientTest, EveryUploadResultHasItsCode) {
    writeText("plain.mid", std::string(60, 'M'));
    SongItem* song = keep(SongItem::create());
    song->source = kSourcePlayList;
    // A bare file name, where the stored songs in the other tests carry the full path.
    song->localPath = "plain.mid";  // a ".mid" song is read as it is
    struct Case {
        const char* name;           // what the server answers
        int status;                 // HTTP status
        std::string body;           // the answer
        std::pair<int, int> event;  // (code, value)
    };
    // The event value tells the failures apart: the server's own number when it gives one, 1 when
    // the body holds no usable result, and 0 when there is no body or the status is an error. In
    // the last case the status outweighs a body that claims success.
    const std::vector<Case> cases = {
        {"accepted", 200, R"({"result":0})", {kHttpUploadAccepted, 0}},
        {"uploaded before", 200, R"({"result":2})", {kHttpUploadFailed, 2}},
        {"no result", 200, R"({"ok":true})", {kHttpUploadFailed, 1}},
        {"not JSON", 200, "<html>", {kHttpUploadFailed, 1}},
        {"empty", 200, "", {kHttpUploadFailed, 0}},
        {"server error", 500, R"({"result":0})", {kHttpUploadFailed, 0}},
    };
    MyHttpClient* http = client();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("/up", c.status, c.body);
        size_t before = httpEvents.seen.size();
        ASSERT_EQ(http->uploadSong(server.root() + "/up", song, "Name", false), 1);
        ASSERT_TRUE(answered(before + 1));
        EXPECT_EQ(httpEvents.seen.back(), c.event);
        // The busy mark must be cleared after failures too, or the next case could not send its
        // upload.
        EXPECT_FALSE(http->isUploadBusy());
    }
}

TEST_F(MyHttpClientTest, PushRegistration) {
    stage::UserDefault* store = stage::UserDefault::shared();
    MyHttpClient* unregistered = client();
    unregistered->sendGcmRegisterIdEx();  // no id: no further tries
    store->setStringForKey("key1002", "reg id/1");
    // An id is stored by now, yet this client stays silent: its first call without one ended its
    // tries. Only a new client, as below, picks the id up.
    unregistered->sendGcmRegisterIdEx();
    EXPECT_EQ(server.requestCount(), 0u);

    const std::string path = "/piano/band_db/gcm_request_process.php";
    struct Case {
        const char* name;  // what the server answers
        int status;        // HTTP status
        std::string body;  // the answer
        int code;          // event code
    };
    // Registration has no codes of its own for a reply that can be read: a refusal arrives as
    // kHttpRankingFailed and a success as kHttpRankingReceived. Only a missing answer has a
    // separate code.
    const std::vector<Case> cases = {
        {"refused", 200, R"({"result":1})", kHttpRankingFailed},
        {"empty", 200, "", kHttpRegisterNoAnswer},
        {"server error", 500, "", kHttpRegisterNoAnswer},
    };
    // One client serves all three cases, so together they use up its three attempts.
    MyHttpClient* http = client();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(path, c.status, c.body);
        size_t before = httpEvents.seen.size();
        http->sendGcmRegisterIdEx();
        ASSERT_TRUE(answered(before + 1));
        EXPECT_EQ(httpEvents.seen.back(), std::make_pair(c.code, 0));
    }
    http->sendGcmRegisterIdEx();  // three attempts are the most
    // Steps a frame so that a request sent by mistake would have the chance to reach the server
    // before they are counted.
    step(0.1f);
    EXPECT_EQ(server.requestCount(), 3u);
    LoopbackServer::Seen first = server.requests().at(0);
    EXPECT_EQ(first.method, "POST");
    // The action travels in the address and the id in the body. There the space becomes %20 and
    // the slash %2F.
    EXPECT_EQ(first.target, path + "?action=addUser");
    EXPECT_EQ(first.body, "registerId=reg%20id%2F1");

    server.reply(path, 200, R"({"result":0})");
    // Attempts are counted per client, so a new one may try again. Its answer is number 4 because
    // httpEvents has already seen three.
    MyHttpClient* accepted = client();
    accepted->sendGcmRegisterIdEx();
    ASSERT_TRUE(answered(4));
    EXPECT_EQ(httpEvents.seen.back(), std::make_pair(int(kHttpRankingReceived), 0));
    // The success is kept in the user defaults and not just in the client, which is why the next
    // client, made from scratch, sends nothing.
    EXPECT_TRUE(store->getBoolForKey("key1000", false));
    client()->sendGcmRegisterIdEx();  // registered: nothing more
    step(0.1f);
    EXPECT_EQ(server.requestCount(), 4u);
}

TEST_F(MyHttpClientTest, WithoutServersEveryRequestFailsAtOnceAndOfflineNothingGoes) {
    stage::UserDefault::shared()->setStringForKey("key1002", "id");
    writePacked("a.mid", std::string(60, 'M'), ".sht");
    SongItem* song = keep(SongItem::create());
    song->source = kSourceStored;
    song->localPath = dir + "a.sht";

    // Without a network the calls return 0 and raise no event at all. Without a server address, in
    // the second half, they also return 0 but do report a failure.
    host.network = false;
    MyHttpClient* offline = client();
    EXPECT_EQ(offline->retrieveLightInfo(false), 0);
    EXPECT_EQ(offline->sendMyScoreAndGetRanking(5), 0);
    EXPECT_EQ(offline->uploadSong(server.root() + "/up", song, "x", false), 0);
    offline->sendGcmRegisterIdEx();
    EXPECT_TRUE(httpEvents.seen.empty());

    host.network = true;
    // Removed before the client is made, which leaves it without an address for either server.
    unsetenv("MELVARIN_RANKING_URL");
    unsetenv("MELVARIN_SONGDB_URL");
    MyHttpClient* http = client();
    EXPECT_EQ(http->retrieveLightInfo(false), 0);
    EXPECT_EQ(http->sendMyScoreAndGetRanking(5), 0);
    // The address has an empty host, so the upload cannot start and fails like the others.
    EXPECT_EQ(http->uploadSong("http:///piano/user_song_db/song_receive_process_ex.php", song, "x", false),
              0);
    http->sendGcmRegisterIdEx();
    // Compared before any frame is stepped, so the failures must have been reported inside the
    // calls themselves, in the order of the calls.
    EXPECT_EQ(httpEvents.seen, (Events{{kHttpLightsFailed, 0},
                                       {kHttpRankingFailed, 0},
                                       {kHttpUploadFailed, 0},
                                       {kHttpRegisterNoAnswer, 0}}));
    // A request that fails at once must not leave its busy mark set, as no answer will come later
    // to clear it.
    EXPECT_FALSE(http->isRankingBusy());
    EXPECT_FALSE(http->isUploadBusy());
    step(0.1f);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MyHttpClientTest, AScreenGoneBeforeItsAnswerIsNotCalled) {
    // The last argument makes the server hold its answer back until release().
    server.reply("/login/getranking_gl.php", 200, R"({"ranking":[]})", true);
    MyHttpClient* http = client();
    // On the heap, so that the receiver can be destroyed in the middle of the test while the
    // request is still out.
    auto screen = std::make_unique<HttpEvents>();
    http->setDelegate(screen.get());
    ASSERT_EQ(http->sendMyScoreAndGetRanking(3), 1);
    // Makes sure the request has reached the server, so its answer really is outstanding when the
    // screen goes away.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    http->clearDelegate(&httpEvents);  // another receiver's clear leaves the screen's
    EXPECT_EQ(http->getDelegate(), screen.get());
    // The screen goes away; ASan reports any later call on it.
    http->clearDelegate(screen.get());
    // Destroyed only after clearDelegate: the client holds a plain pointer and cannot tell that
    // the object is gone.
    screen.reset();
    server.release();
    // answered() is no use here because no event may arrive, so the end of the request is read
    // from the busy mark.
    ASSERT_TRUE(runUntil([&] { return !http->isRankingBusy(); }));
    EXPECT_EQ(http->getDelegate(), nullptr);
}

TEST_F(MyHttpClientTest, TheContextMakesOneClientAndReportsEveryNewTotal) {
    // Values other than the expected 15 and 20, to show that creating the client sets both
    // timeouts and that they were not there already.
    stage::HttpClient::shared()->setConnectTimeout(1);
    stage::HttpClient::shared()->setTransferTimeout(2);
    server.reply("/login/getranking_gl.php", 200, R"({"ranking":[]})");
    AppContext* context = AppContext::sharedContext();
    MyHttpClient* http = context->sharedMyHttpClient();
    EXPECT_EQ(context->sharedMyHttpClient(), http);
    EXPECT_EQ(stage::HttpClient::shared()->getConnectTimeout(), 15);
    EXPECT_EQ(stage::HttpClient::shared()->getTransferTimeout(), 20);
    http->setDelegate(&httpEvents);
    // The test does not call the client itself: setting the total is enough to send it. The score
    // in the request below must be this 4321.
    context->setUserScore(4321);
    EXPECT_TRUE(http->isRankingBusy());
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(server.requests().at(0).target.rfind("/login/getranking_gl.php?score=4321&", 0), 0u);
    // This client belongs to the context and is not made through client(), so it may outlive the
    // fixture. Its pointer to httpEvents must be taken back before the test ends.
    http->clearDelegate(&httpEvents);
}

}  // namespace
