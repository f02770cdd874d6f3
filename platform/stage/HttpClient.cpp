// The HTTP client: a libcurl multi handle on one worker thread, answers handed to the main loop.
#include "HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "Director.h"
#include "Scheduler.h"

namespace stage {

// What the worker needs of a request: plain copies, no engine objects.
struct HttpClient::Job {
    uint64_t id = 0;                              // key in pending_
    HttpRequestType type = HttpRequestType::Get;  // GET or POST
    std::string url;                              // address
    std::vector<std::string> headers;             // header lines
    std::vector<char> body;                       // POST body
    long connectMs = 0, transferMs = 0;           // time-outs (0: libcurl's default)
};

// A finished transfer on its way to the main thread.
struct HttpClient::Answer {
    uint64_t id = 0;         // key in pending_
    int result = 0;          // libcurl's code
    long status = 0;         // HTTP status
    std::vector<char> body;  // bytes received
    std::string error;       // failure text
};

// A running transfer on the worker thread.
struct HttpClient::Transfer {
    uint64_t id = 0;                   // key in pending_
    CURL* easy = nullptr;              // libcurl's handle
    curl_slist* headers = nullptr;     // header lines in libcurl's form
    std::vector<char> received;        // body so far
    char error[CURL_ERROR_SIZE] = {};  // libcurl's failure text
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

constexpr int kDeliveryPriority = 0;  // among the per-frame functions, after the action manager
constexpr int kIdlePollMs = 1000;     // the worker's longest sleep; sends wake it at once
// A burst of requests queues for a few kept-alive connections instead of opening one each
// (servers give every connection a worker of their own).
constexpr long kConnectionsPerHost = 6;

size_t appendBody(char* data, size_t size, size_t count, void* received) {
    auto& body = *static_cast<std::vector<char>*>(received);
    body.insert(body.end(), data, data + size * count);
    return size * count;
}

long toMilliseconds(double seconds) {
    return long(std::max(0.0, seconds) * 1000);
}

std::string errorText(int result, long status, const char* curlError) {
    if (result != CURLE_OK) return curlError[0] ? curlError : curl_easy_strerror(CURLcode(result));
    if (status < 200 || status >= 300) return "HTTP status " + std::to_string(status);
    return {};
}

}  // namespace

HttpClient* HttpClient::shared() {
    static HttpClient* client = new HttpClient();
    return client;
}

HttpClient::HttpClient() {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpClient::~HttpClient() {
    if (worker_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        worker_.join();
        curl_multi_cleanup(multi_);
    }
    Director::shared()->getScheduler()->unscheduleUpdateFunction(this);
    // Releasing may run a target's destructor, which must not find the map half torn down.
    std::map<uint64_t, HttpRequest*> dropped;
    dropped.swap(pending_);
    for (auto& [id, request] : dropped) request->release();
}

void HttpClient::setConnectTimeout(double seconds) {
    connectTimeout_ = std::max(0.0, seconds);
}

void HttpClient::setTransferTimeout(double seconds) {
    transferTimeout_ = std::max(0.0, seconds);
}

size_t HttpClient::answersWaiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_.size();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    uint64_t id = nextId_++;
    pending_[id] = request;
    Job job{id,
            request->getRequestType(),
            request->getUrl(),
            request->getHeaders(),
            request->getRequestData(),
            toMilliseconds(connectTimeout_),
            toMilliseconds(transferTimeout_)};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    startWorker();
    curl_multi_wakeup(multi_);
    // A second call is a no-op; after Director::reset the new scheduler gets the function anew.
    Director::shared()->getScheduler()->scheduleUpdateFunction(
        this, [this](float) { deliverOne(); }, kDeliveryPriority);
}

void HttpClient::cancel(Ref* target) {
    if (!target) return;
    std::vector<HttpRequest*> dropped;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second->getTarget() != target) {
            ++it;
            continue;
        }
        dropped.push_back(it->second);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            aborts_.push_back(it->first);
        }
        it = pending_.erase(it);
    }
    if (dropped.empty()) return;
    curl_multi_wakeup(multi_);
    for (HttpRequest* request : dropped) {
        request->clearResponseCallback();
        request->release();
    }
}

void HttpClient::startWorker() {
    if (worker_.joinable()) return;
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
    worker_ = std::thread([this] { run(); });
}

// One answer a frame; answers of cancelled requests are skipped without using up the frame.
void HttpClient::deliverOne() {
    for (;;) {
        Answer answer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (answers_.empty()) return;
            answer = std::move(answers_.front());
            answers_.pop_front();
        }
        auto it = pending_.find(answer.id);
        if (it == pending_.end()) continue;
        HttpRequest* request = it->second;
        pending_.erase(it);
        HttpResponse* response = HttpResponse::create(request, answer.result, answer.status,
                                                      std::move(answer.body), std::move(answer.error));
        // A copy: the callback may replace or clear the request's own.
        HttpCallback callback = request->getCallback();
        if (callback) callback(this, response);
        request->release();
        return;
    }
}

void HttpClient::run() {
    std::map<void*, std::unique_ptr<Transfer>> active;  // running transfers by easy handle
    while (takeWork(active)) {
        int running = 0;
        curl_multi_perform(multi_, &running);
        finishTransfers(active);
        curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
    }
    for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi_, easy);
}

std::unique_ptr<HttpClient::Transfer> HttpClient::makeTransfer(const Job& job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = job.id;
    CURL* easy = transfer->easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    // Nothing but the web: a server-chosen or mistyped address must not read local files.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals would hit any thread
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.transferMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->received);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    for (const std::string& line : job.headers) {
        curl_slist* list = curl_slist_append(transfer->headers, line.c_str());
        if (list) transfer->headers = list;
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (job.type == HttpRequestType::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(job.body.size()));
        // Copied, and never null: a null body would make libcurl read standard input.
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, job.body.empty() ? "" : job.body.data());
    }
    return transfer;
}

bool HttpClient::takeWork(std::map<void*, std::unique_ptr<Transfer>>& active) {
    std::vector<Job> jobs;
    std::vector<uint64_t> aborts;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return false;
        jobs.swap(jobs_);
        aborts.swap(aborts_);
    }
    auto aborted = [&aborts](uint64_t id) {
        return std::find(aborts.begin(), aborts.end(), id) != aborts.end();
    };
    for (const Job& job : jobs) {
        if (aborted(job.id)) continue;
        std::unique_ptr<Transfer> transfer = makeTransfer(job);
        if (!transfer) {
            std::lock_guard<std::mutex> lock(mutex_);
            answers_.push_back({job.id, CURLE_FAILED_INIT, 0, {}, curl_easy_strerror(CURLE_FAILED_INIT)});
            continue;
        }
        curl_multi_add_handle(multi_, transfer->easy);
        active.emplace(transfer->easy, std::move(transfer));
    }
    for (auto it = active.begin(); it != active.end();) {
        if (!aborted(it->second->id)) {
            ++it;
            continue;
        }
        curl_multi_remove_handle(multi_, it->first);
        it = active.erase(it);
    }
    return true;
}

void HttpClient::finishTransfers(std::map<void*, std::unique_ptr<Transfer>>& active) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = active.find(message->easy_handle);
        if (it == active.end()) continue;
        Transfer& transfer = *it->second;
        int result = message->data.result;
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        Answer answer{transfer.id, result, status, std::move(transfer.received),
                      errorText(result, status, transfer.error)};
        curl_multi_remove_handle(multi_, transfer.easy);
        active.erase(it);
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(std::move(answer));
    }
}

}  // namespace stage
