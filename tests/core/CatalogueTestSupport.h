// Test support for the song catalogue and the online services: a loopback server standing in for
// the ranking and song-database servers, and recorders of the events they cause.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../platform/ServerThread.h"
#include "ContextTestFixture.h"
#include "MyHttpClientDelegate.h"
#include "OnlineSongDelegate.h"
#include "stage/HttpClient.h"
#include "stage/Random.h"
#include "stage/RefArray.h"

// Answers every GET and POST from a table of replies by path (404 for the rest) and notes each request.
class LoopbackServer {
public:
    // What the server answers for one path.
    struct Reply {
        int status = 200;   // HTTP status
        std::string body;   // response body
        bool hold = false;  // wait until release() before answering
    };
    // One request as it arrived.
    struct Seen {
        std::string method;       // "GET" or "POST"
        std::string target;       // path and query exactly as sent
        std::string body;         // request body
        std::string contentType;  // the Content-Type header
        std::map<std::string, std::string>
            parts;  // a multipart form's parts by name, whose body the server consumes
    };

    void start() {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            Reply reply;
            {
                std::lock_guard<std::mutex> lock(mutex);
                std::map<std::string, std::string> parts;
                for (const auto& [name, part] : request.files) parts[name] = part.content;
                seen.push_back({request.method, request.target, request.body,
                                request.get_header_value("Content-Type"), parts});
                auto it = replies.find(request.path);
                if (it == replies.end())
                    reply.status = 404;
                else
                    reply = it->second;
            }
            while (reply.hold && held && !stopping) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            response.status = reply.status;
            response.set_content(reply.body, "application/octet-stream");
        };
        // One request per connection, so stopping needn't wait for idle keep-alive connections.
        server.set_keep_alive_max_count(1);
        server.Get(".*", handler);
        server.Post(".*", handler);
        ASSERT_GT(thread.start(), 0);
    }
    void stop() {
        stopping = true;
        thread.stop();
    }

    // "http://127.0.0.1:port", the server as the game's settings name it.
    std::string root() const { return thread.root(); }
    void reply(const std::string& path, int status, const std::string& body, bool hold = false) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[path] = {status, body, hold};
    }
    // Lets held replies go.
    void release() { held = false; }
    std::vector<Seen> requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
    size_t requestCount() { return requests().size(); }

    // Starts and names the server as both online services.
    void startAsBothHosts() {
        start();
        setenv("MELVARIN_RANKING_URL", root().c_str(), 1);
        setenv("MELVARIN_SONGDB_URL", root().c_str(), 1);
    }
    // Lets every answer be delivered (so none reaches the next test), then unnames and stops it.
    void stopAsBothHosts(const std::function<bool(const std::function<bool()>&)>& runUntil) {
        release();
        runUntil([] { return stage::HttpClient::shared()->requestsPending() == 0; });
        unsetenv("MELVARIN_RANKING_URL");
        unsetenv("MELVARIN_SONGDB_URL");
        stop();
    }

private:
    httplib::Server server;
    ServerThread thread{server};
    std::mutex mutex;                      // guards replies and seen
    std::map<std::string, Reply> replies;  // by path
    std::vector<Seen> seen;                // in arrival order
    std::atomic<bool> held{true};          // held replies still wait
    std::atomic<bool> stopping{false};     // ends waits when the server stops
};

// Notes every catalogue event it hears.
struct SongEvents final : OnlineSongDelegate {
    std::vector<std::pair<int, int>> seen;  // (event, value) in order
    void songEventNotify(int event, int value) override { seen.emplace_back(event, value); }
    int last() const { return seen.empty() ? 0 : seen.back().first; }
};

// Notes every answer of the online services client.
struct HttpEvents final : MyHttpClientDelegate {
    std::vector<std::pair<int, int>> seen;  // (code, value) in order
    void onMyHttpEvent(int code, int value) override { seen.emplace_back(code, value); }
};

// The digit the next lrand48() % 10 gives, with the sequence restarted so the code draws it again.
inline std::string nextRandomDigit() {
    stage::Random::reset();
    std::string digit = std::to_string(lrand48() % 10);
    stage::Random::reset();
    return digit;
}

// Steps frames of 1/60 s until done() holds, giving the HTTP worker room; false after 10 s.
inline bool stepFramesUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        stage::Director::shared()->stepFrame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A context test whose servers are a loopback server; both hosts point at it unless a test unsets them.
class CatalogueTest : public ContextTest {
protected:
    LoopbackServer server;
    SongEvents events;                 // a receiver that outlives every model of the test
    HttpEvents httpEvents;             // likewise for the online services client
    stage::RefArray<stage::Ref> kept;  // models the test holds on to across frames

    void SetUp() override {
        ContextTest::SetUp();
        server.startAsBothHosts();
    }
    void TearDown() override {
        server.stopAsBothHosts(stepFramesUntil);
        kept.clear();
        ContextTest::TearDown();
    }

    // Holds `object` until the test ends, as the screen that made it would.
    template <class T>
    T* keep(T* object) {
        kept.add(object);
        return object;
    }
    // Steps frames of 1/60 s until done() holds; false after 10 s.
    bool runUntil(const std::function<bool()>& done) { return stepFramesUntil(done); }
    // Steps frames for `seconds` of game time.
    void step(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) stage::Director::shared()->stepFrame(1.0f / 60);
    }
    // The server root with the song database's band path, as the game builds it.
    std::string bandRoot() const { return server.root() + "/piano/band_db/"; }
};
