// The answer to an HttpRequest: whether it worked, the transfer result, the HTTP status, the body, an error
// text.
#pragma once

#include <string>
#include <vector>

#include "HttpRequest.h"
#include "Ref.h"

namespace stage {

class HttpResponse : public Ref {
public:
    // An answer to request; transferResult is libcurl's code (0: the transfer completed),
    // status the HTTP status (0 when no answer arrived).
    static HttpResponse* create(HttpRequest* request, int transferResult, long status, std::vector<char> body,
                                std::string error);

    // The request this answers (retained by the response).
    HttpRequest* getHttpRequest() const { return request_.get(); }
    // True when the transfer completed and the server answered with a 2xx status.
    bool isSucceed() const { return transferResult_ == 0 && status_ >= 200 && status_ < 300; }
    // libcurl's result code of the transfer: 0 when it completed (whatever the status).
    int getTransferResult() const { return transferResult_; }
    // The HTTP status, 0 when the server never answered.
    long getResponseCode() const { return status_; }
    // The body as far as it arrived (also for failures: an error page, a cut-off answer).
    const std::vector<char>& getResponseData() const { return body_; }
    // Why it failed; empty on success.
    const std::string& getErrorBuffer() const { return error_; }

protected:
    HttpResponse() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    bool init(HttpRequest* request, int transferResult, long status, std::vector<char>&& body,
              std::string&& error);

private:
    RefPtr<HttpRequest> request_;  // what was asked
    int transferResult_ = 0;       // libcurl's code
    long status_ = 0;              // HTTP status
    std::vector<char> body_;       // bytes received
    std::string error_;            // failure text
};

}  // namespace stage
