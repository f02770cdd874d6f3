// The HTTP client against a loopback server: bodies, headers, failures of every kind, time-outs,
// delivery one answer a frame and only while the animation runs, targets kept alive or cancelled.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ServerThread.h"
#include "stage/Director.h"
#include "stage/HttpClient.h"

using namespace stage;
using namespace std::chrono_literals;

namespace {

// What a callback saw.
struct Seen {
    std::string tag;         // the request's tag
    bool succeeded = false;  // isSucceed()
    int result = -1;         // transfer result
    long status = -1;        // HTTP status
    std::string body;        // response body
    std::string error;       // error text
    unsigned frame = 0;      // director frame of the delivery
};

// An engine object that notes its destruction.
class Target : public Ref {
public:
    explicit Target(bool* dead) : dead_(dead) {}
    ~Target() override { *dead_ = true; }

private:
    bool* dead_;  // set when destroyed
};

// 2 MB whose bytes depend on their position, so a lost or doubled chunk shows.
std::string bigBody() {
    // The factor 7 makes the bytes run through a cycle of 256, and i / 4096 shifts that cycle by
    // one every 4096 bytes. Byte 0 is 0 while byte 4096 is (28672 + 1) & 0xff = 1, so neighbouring
    // blocks of 4096 bytes differ and cannot be swapped unnoticed.
    std::string body(2 * 1024 * 1024, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = char((i * 7 + i / 4096) & 0xff);
    return body;
}

// A loopback port that nobody listens on.
int unusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves sin_port at 0, which asks the kernel to pick a free port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    // Reads the kernel's choice back into address, so it has to come after bind and before close.
    // As listen is never called, a connection to this port is refused rather than left waiting.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Runs a real server on its own thread and a fresh client for each test. Tests send requests, then
// step the director's frames themselves, and the callbacks made by request() append to seen during
// those steps.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared()->reset();
        server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_param_value("n"), "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the wait, while slowServed is counted after the answer is set. Once
            // the two are equal, no slow handler that has begun is still waiting.
            ++slowBegun;
            auto until = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(std::stoi(req.get_param_value("ms")));
            while (!stopping && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
            res.set_content("slow", "text/plain");
            ++slowServed;
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(bigBody(), "application/octet-stream");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Promises 1000 bytes, sends 100 and hangs up.
        server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // The status line and the length have gone out before the provider returns false to
            // abort. The client therefore holds status 200 and 100 bytes, and can tell the loss
            // only from the promised length.
            res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write(std::string(100, 'x').data(), 100);
                return false;
            });
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The body goes last, so its bytes may be anything, even a '|', without blurring where
            // the two header values end.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Melvarin") +
                                "|" + req.body,
                            "text/plain");
        });
        // The port is known only once the server runs, and url() builds on it. If the start fails,
        // the assertion leaves SetUp and the test body is not run.
        port = serverThread.start();
        ASSERT_GT(port, 0);
        client = std::make_unique<HttpClient>();
    }
    void TearDown() override {
        // The client goes first, while the server and the fixture members its callbacks use still
        // exist. Setting stopping before the server stops lets a handler for ms=3000 return after
        // its current 5 ms nap instead of holding up the shutdown.
        client.reset();
        stopping = true;
        serverThread.stop();
        Director::shared()->reset();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // A request for url under tag whose answer lands in seen.
    HttpRequest* request(const std::string& address, const std::string& tag, Ref* target = nullptr) {
        // Handed back unsent, so a test can still change the type, headers or data before passing
        // it to send().
        HttpRequest* r = HttpRequest::create();
        r->setUrl(address);
        r->setTag(tag);
        r->setResponseCallback(target, [this](HttpClient* from, HttpResponse* response) {
            EXPECT_EQ(from, client.get());
            const std::vector<char>& body = response->getResponseData();
            // Copies what the checks need, since they run after the callback has returned.
            // Building the body from iterators keeps its zero bytes.
            seen.push_back({response->getHttpRequest()->getTag(), response->isSucceed(),
                            response->getTransferResult(), response->getResponseCode(),
                            std::string(body.begin(), body.end()), response->getErrorBuffer(),
                            Director::shared()->getTotalFrames()});
        });
        return r;
    }
    void get(const std::string& path, const std::string& tag, Ref* target = nullptr) {
        client->send(request(url(path), tag, target));
    }

    // Steps frames until done() holds; false after 10 s.
    bool runUntil(const std::function<bool()>& done) {
        // The condition is tested before the deadline and before any frame, so a condition that
        // already holds returns true without stepping. The limit is wall-clock time, not the 1/60
        // s told to the director.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Director::shared()->stepFrame(1.0f / 60);
            // Transfers need real time, so the loop yields instead of racing through frames.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool runUntilSeen(size_t count) {
        // More answers than asked for also end the wait; tests that care about surplus answers
        // check the exact size afterwards.
        return runUntil([&] { return seen.size() >= count; });
    }
    // Steps frames (the animation may be stopped) until count answers wait for delivery.
    bool waitForAnswers(size_t count) {
        return runUntil([&] { return client->answersWaiting() >= count; });
    }

    httplib::Server server;
    // Holds a reference to server, so it is declared after it and thus destroyed before it.
    ServerThread serverThread{server};
    // Atomic, like the two counters below, because handlers on the server's side use it while the
    // test thread does too.
    std::atomic<bool> stopping{false};  // ends slow handlers early
    std::atomic<int> slowBegun{0};      // slow requests the server has received
    std::atomic<int> slowServed{0};     // slow handlers that have answered
    int port = 0;
    std::unique_ptr<HttpClient> client;
    std::vector<Seen> seen;  // answers in delivery order
};

TEST_F(HttpClientTest, GetDeliversStatusBodyAndTag) {
    get("/hello?n=1", "tag_light_info");
    ASSERT_TRUE(runUntilSeen(1));
    EXPECT_EQ(seen[0].tag, "tag_light_info");
    EXPECT_TRUE(seen[0].succeeded);
    EXPECT_EQ(seen[0].result, 0);
    EXPECT_EQ(seen[0].status, 200);
    EXPECT_EQ(seen[0].body, "hello 1");
    EXPECT_EQ(seen[0].error, "");
    EXPECT_EQ(client->requestsPending(), 0u);
}

TEST_F(HttpClientTest, PostSendsHeaderLinesAndBinaryBody) {
    HttpRequest* post = request(url("/echo"), "post");
    post->setRequestType(HttpRequestType::Post);
    post->setHeaders({"Content-Type: application/octet-stream", "X-Melvarin: 7"});
    // Six bytes with a zero, a line end and a non-ASCII byte. Code that took the body for a C
    // string would send just "a", which is why the length is passed along.
    const char body[] = {'a', '\0', 'b', '\r', '\n', char(0xff)};
    post->setRequestData(body, sizeof body);
    client->send(post);
    ASSERT_TRUE(runUntilSeen(1));
    EXPECT_TRUE(seen[0].succeeded);
    EXPECT_EQ(seen[0].body, "application/octet-stream|7|" + std::string(body, sizeof body));
}

TEST_F(HttpClientTest, FailuresAreReportedWithTheirCause) {
    int closedPort = unusedPort();
    // Applies to each request below, but only /slow?ms=3000 takes longer than 0.3 s.
    client->setTransferTimeout(0.3);
    struct Case {
        std::string address;  // what is fetched
        int result;           // expected transfer result
        long status;          // expected HTTP status
        std::string body;     // expected body
    };
    // A 404 is a complete transfer, so its result is CURLE_OK and only the status makes it a
    // failure. A status of 0 means that no HTTP answer came. The file: address must be refused by
    // its scheme, without reading the file.
    const std::vector<Case> cases = {
        {url("/missing"), CURLE_OK, 404, "not here"},
        {url("/cut"), CURLE_PARTIAL_FILE, 200, std::string(100, 'x')},
        {url("/slow?ms=3000"), CURLE_OPERATION_TIMEDOUT, 0, ""},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", CURLE_COULDNT_CONNECT, 0, ""},
        {"file:///etc/hostname", CURLE_UNSUPPORTED_PROTOCOL, 0, ""},
        {"", CURLE_URL_MALFORMAT, 0, ""},
    };
    // Failures finish in no fixed order, so the tag carries the index of the case and leads each
    // answer back to its row.
    for (size_t i = 0; i < cases.size(); ++i) client->send(request(cases[i].address, std::to_string(i)));
    ASSERT_TRUE(runUntilSeen(cases.size()));
    for (const Seen& s : seen) {
        const Case& c = cases[std::stoul(s.tag)];
        SCOPED_TRACE(c.address);
        EXPECT_FALSE(s.succeeded);
        EXPECT_EQ(s.result, c.result);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.body, c.body);
        // Also asked of the 404, where the transfer itself had no error to describe.
        EXPECT_NE(s.error, "");
    }
}

TEST_F(HttpClientTest, TimeOutsApplyToRequestsSentAfterTheChange) {
    EXPECT_EQ(client->getConnectTimeout(), 15);
    EXPECT_EQ(client->getTransferTimeout(), 20);
    // The handler takes 0.6 s, so 0.2 s is too short and 5 s is ample. "short" must still time out
    // although the limit is raised right after it was sent.
    client->setTransferTimeout(0.2);
    get("/slow?ms=600", "short");
    client->setTransferTimeout(5);
    get("/slow?ms=600", "long");
    ASSERT_TRUE(runUntilSeen(2));
    EXPECT_EQ(seen[0].tag, "short");
    EXPECT_EQ(seen[0].result, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(seen[1].tag, "long");
    EXPECT_TRUE(seen[1].succeeded);
}

TEST_F(HttpClientTest, AnswersComeInTheOrderTheTransfersFinish) {
    get("/slow?ms=300", "slow");
    get("/hello?n=2", "fast");
    ASSERT_TRUE(runUntilSeen(2));
    // "slow" was sent first but takes 300 ms, so it must not hold up the request behind it.
    EXPECT_EQ(seen[0].tag, "fast");
    EXPECT_EQ(seen[1].tag, "slow");
}

TEST_F(HttpClientTest, OneAnswerPerFrameAndNoneWhileTheAnimationIsStopped) {
    Director* director = Director::shared();
    // Stopped before sending, so the three answers pile up instead of being delivered as they
    // come.
    director->stopAnimation();
    for (int i = 0; i < 3; ++i) get("/hello?n=" + std::to_string(i), std::to_string(i));
    ASSERT_TRUE(waitForAnswers(3));
    for (int i = 0; i < 5; ++i) director->stepFrame(1.0f / 60);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(client->answersWaiting(), 3u);

    director->startAnimation();
    // The sizes go 1, 2, 3 and again 3: the fourth frame shows that nothing is delivered twice.
    for (size_t frame = 1; frame <= 4; ++frame) {
        director->stepFrame(1.0f / 60);
        EXPECT_EQ(seen.size(), std::min<size_t>(frame, 3));
    }
    EXPECT_EQ(seen[1].frame, seen[0].frame + 1);
    EXPECT_EQ(seen[2].frame, seen[1].frame + 1);
}

TEST_F(HttpClientTest, TwoMegabyteBodyArrivesWhole) {
    get("/big", "big");
    ASSERT_TRUE(runUntilSeen(1));
    EXPECT_TRUE(seen[0].succeeded);
    // Compared inside EXPECT_TRUE so that a failure prints the size and not megabytes of binary
    // data.
    EXPECT_TRUE(seen[0].body == bigBody()) << "got " << seen[0].body.size() << " bytes";
}

TEST_F(HttpClientTest, HundredRequestsInARowLoseNothing) {
    for (int i = 0; i < 100; ++i) get("/hello?n=" + std::to_string(i), std::to_string(i));
    ASSERT_TRUE(runUntilSeen(100));
    std::set<std::string> tags;
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.succeeded);
        // Each request sends its own tag as n, so a body handed to the wrong request shows up
        // here, and the set below shows up a repeated tag.
        EXPECT_EQ(s.body, "hello " + s.tag);
        tags.insert(s.tag);
    }
    EXPECT_EQ(tags.size(), 100u);
    // Further frames give a surplus answer the chance to arrive before the count is checked again.
    for (int i = 0; i < 30; ++i) Director::shared()->stepFrame(1.0f / 60);
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(HttpClientTest, RequestSentFromACallbackIsDelivered) {
    HttpRequest* first = HttpRequest::create();
    first->setUrl(url("/hello?n=1"));
    // This callback records nothing, so the first entry in seen belongs to the request it sends
    // while the client is in the middle of a delivery.
    first->setResponseCallback(nullptr, [this](HttpClient* from, HttpResponse*) {
        from->send(request(url("/hello?n=2"), "second"));
    });
    client->send(first);
    ASSERT_TRUE(runUntilSeen(1));
    EXPECT_EQ(seen[0].body, "hello 2");
}

TEST_F(HttpClientTest, TargetLivesUntilItsAnswerIsDelivered) {
    bool dead = false;
    auto* target = new Target(&dead);
    bool aliveInCallback = false;
    HttpRequest* r = HttpRequest::create();
    r->setUrl(url("/hello?n=1"));
    r->setResponseCallback(target, [&](HttpClient*, HttpResponse*) { aliveInCallback = !dead; });
    client->send(r);
    target->release();  // the owner lets go before the answer
    EXPECT_FALSE(dead);
    // Waiting for the destruction also proves that the reference held for the request is given up
    // after delivery.
    ASSERT_TRUE(runUntil([&] { return dead; }));
    EXPECT_TRUE(aliveInCallback);
}

TEST_F(HttpClientTest, CancelledTargetIsReleasedAndNeverCalled) {
    bool inFlightDead = false, arrivedDead = false;
    auto* inFlight = new Target(&inFlightDead);  // cancelled while its transfer runs
    auto* arrived = new Target(&arrivedDead);    // cancelled after its answer came, before delivery
    // With delivery halted, the first answer can be caught in the state between arrival and
    // callback.
    Director::shared()->stopAnimation();
    get("/hello?n=1", "arrived", arrived);
    ASSERT_TRUE(waitForAnswers(1));
    get("/slow?ms=300", "inFlight", inFlight);
    get("/slow?ms=300", "other");
    inFlight->release();
    arrived->release();
    // The test gave up its own references above, so cancel() has to drop the remaining ones at
    // once: the checks below run with no frame in between.
    client->cancel(inFlight);
    client->cancel(arrived);
    EXPECT_TRUE(inFlightDead);
    EXPECT_TRUE(arrivedDead);
    Director::shared()->startAnimation();
    // "other" asks for the same 300 ms as the cancelled request and serves as the control that
    // deliveries still work.
    ASSERT_TRUE(runUntilSeen(1));
    // The server has answered whatever of the cancelled transfer reached it, so a wrong delivery would come
    // now.
    ASSERT_TRUE(runUntil([&] { return slowServed == slowBegun; }));
    for (int i = 0; i < 10; ++i) Director::shared()->stepFrame(1.0f / 60);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].tag, "other");
    EXPECT_EQ(client->requestsPending(), 0u);
}

TEST_F(HttpClientTest, DestroyedClientDropsItsRequestsWithoutCalling) {
    bool dead = false;
    auto* target = new Target(&dead);
    get("/slow?ms=2000", "never", target);
    target->release();
    client.reset();
    // No frame is stepped between the client's end and the check, so the pool is drained by hand
    // to drop references it may still hold.
    AutoreleasePool::shared().drain();
    EXPECT_TRUE(dead);
    for (int i = 0; i < 5; ++i) Director::shared()->stepFrame(1.0f / 60);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
