// Runs a loopback HTTP server on its own thread: started only once it listens, stopped within a bound.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

class ServerThread {
public:
    explicit ServerThread(httplib::Server& server) : server_(server) {}
    ~ServerThread() { stop(); }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    // Binds a free loopback port and returns once the listening loop runs; the port, or 0 on failure.
    int start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return 0;
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            finished_ = true;
        });
        // A stop before the listening loop runs goes unnoticed by the server and leaves it running.
        if (!waitFor([this] { return server_.is_running() || finished_; })) giveUp("did not start listening");
        return finished_ ? 0 : port_;
    }

    // Stops the server and joins its thread; a server that will not stop ends the test program
    // with a message rather than hanging until the test runner's time-out.
    void stop() {
        if (!thread_.joinable()) return;
        // Repeated: a stop that races with an accept can be missed.
        if (!waitFor([this] {
                server_.stop();
                return finished_.load();
            }))
            giveUp("did not stop");
        thread_.join();
    }

    // The bound port.
    int port() const { return port_; }
    // "http://127.0.0.1:port".
    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    // Polls done() every millisecond for up to 10 s; whether it held.
    template <class Done>
    static bool waitFor(Done done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Ends the program with what went wrong.
    [[noreturn]] void giveUp(const char* what) {
        std::fprintf(stderr, "loopback server on port %d %s within 10 s\n", port_, what);
        std::abort();
    }

    httplib::Server& server_;
    std::thread thread_;
    std::atomic<bool> finished_{false};  // the listening loop has returned
    int port_ = 0;
};
