// One HTTP request for the HttpClient: method, address, header lines, body, tag and who gets the answer.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Ref.h"

namespace stage {

class HttpClient;
class HttpResponse;

enum class HttpRequestType { Get, Post };

// Runs on the main loop with the answer to a request.
using HttpCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

// Fill it in, then hand it to HttpClient::send; changes after sending don't reach the transfer.
class HttpRequest : public Ref {
public:
    static HttpRequest* create();
    ~HttpRequest() override;

    void setRequestType(HttpRequestType type) { type_ = type; }
    HttpRequestType getRequestType() const { return type_; }
    // The address, "http://host:port/path?query" (only http and https are fetched).
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    // Whole header lines such as "Content-Type: text/plain".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    // The body of a POST: length bytes from data (zeros included).
    void setRequestData(const char* data, size_t length);
    const std::vector<char>& getRequestData() const { return data_; }
    // A name for telling answers apart; the client doesn't read it.
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // Who gets the answer. The request retains target (may be null) until it is destroyed, so a
    // target lives at least until its callback has run; HttpClient::cancel lets it go earlier.
    void setResponseCallback(Ref* target, HttpCallback callback);
    Ref* getTarget() const { return target_; }
    const HttpCallback& getCallback() const { return callback_; }
    // Releases the target and forgets the callback.
    void clearResponseCallback();

protected:
    HttpRequest() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    bool init() { return true; }

private:
    HttpRequestType type_ = HttpRequestType::Get;  // GET or POST
    std::string url_;                              // where to send it
    std::vector<std::string> headers_;             // extra header lines
    std::vector<char> data_;                       // POST body
    std::string tag_;                              // caller's name for it
    Ref* target_ = nullptr;                        // retained receiver of the answer, or null
    HttpCallback callback_;                        // what runs with the answer
};

}  // namespace stage
