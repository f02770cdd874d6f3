// The asynchronous HTTP client: transfers on one worker thread, answers delivered on the main loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HttpRequest.h"
#include "HttpResponse.h"

namespace stage {

// Requests run side by side on one libcurl worker thread; their answers are delivered in the order
// the transfers finish, one per frame, by a per-frame function of the director's scheduler, so
// nothing is delivered while the animation is stopped. Engine objects (requests, targets,
// responses) are only touched on the main thread.
class HttpClient {
public:
    // The process's client (made on first use, never destroyed).
    static HttpClient* shared();
    HttpClient();
    // Stops the worker; undelivered requests are dropped without their callbacks.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts request with the current time-outs; the client retains it until its answer has been
    // delivered (or it is cancelled). A null request is ignored.
    void send(HttpRequest* request);
    // Drops every undelivered request of target: its callbacks never run, the target is released
    // now and the transfers are abandoned.
    void cancel(Ref* target);

    // Seconds allowed for connecting (default 15); 0 leaves it to libcurl (300 s).
    void setConnectTimeout(double seconds);
    double getConnectTimeout() const { return connectTimeout_; }
    // Seconds allowed for a whole transfer (default 20); 0 means no limit.
    void setTransferTimeout(double seconds);
    double getTransferTimeout() const { return transferTimeout_; }

    // Answers that arrived and wait for delivery (for tests and diagnostics).
    size_t answersWaiting() const;
    // Requests sent whose callbacks have neither run nor been cancelled.
    size_t requestsPending() const { return pending_.size(); }

private:
    struct Job;
    struct Answer;
    struct Transfer;

    // A configured easy handle for job, owned by the transfer; null when libcurl fails.
    static std::unique_ptr<Transfer> makeTransfer(const Job& job);
    void startWorker();
    void run();
    void deliverOne();
    // Worker side: takes new jobs and aborts, false when asked to stop.
    bool takeWork(std::map<void*, std::unique_ptr<Transfer>>& active);
    void finishTransfers(std::map<void*, std::unique_ptr<Transfer>>& active);

    double connectTimeout_ = 15;                // seconds
    double transferTimeout_ = 20;               // seconds
    uint64_t nextId_ = 1;                       // id of the next request
    std::map<uint64_t, HttpRequest*> pending_;  // main thread: retained requests by id

    mutable std::mutex mutex_;      // guards the three queues below and stop_
    std::vector<Job> jobs_;         // sent, not yet taken by the worker
    std::vector<uint64_t> aborts_;  // cancelled ids the worker should drop
    std::deque<Answer> answers_;    // finished, waiting for delivery
    bool stop_ = false;             // the worker should end
    void* multi_ = nullptr;         // libcurl multi handle, made with the worker
    std::thread worker_;            // runs the transfers
};

}  // namespace stage
