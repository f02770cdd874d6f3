// The answer to an HTTP request.
#include "HttpResponse.h"

#include <utility>

namespace stage {

// Builds an autoreleased answer whose init takes over body and error and holds on to the request.
HttpResponse* HttpResponse::create(HttpRequest* request, int transferResult, long status,
                                   std::vector<char> body, std::string error) {
    return createAutoreleased<HttpResponse>(request, transferResult, status, std::move(body),
                                            std::move(error));
}

bool HttpResponse::init(HttpRequest* request, int transferResult, long status, std::vector<char>&& body,
                        std::string&& error) {
    request_ = request;
    transferResult_ = transferResult;
    status_ = status;
    // A named rvalue reference is itself an lvalue, so without std::move the received bytes would
    // be copied here.
    body_ = std::move(body);
    error_ = std::move(error);
    return true;
}

}  // namespace stage
