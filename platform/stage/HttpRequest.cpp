// The HTTP request's fields and its retained target.
#include "HttpRequest.h"

namespace stage {

HttpRequest* HttpRequest::create() {
    return createAutoreleased<HttpRequest>();
}

HttpRequest::~HttpRequest() {
    clearResponseCallback();
}

void HttpRequest::setRequestData(const char* data, size_t length) {
    if (!data) length = 0;
    data_.assign(data, data + length);
}

void HttpRequest::setResponseCallback(Ref* target, HttpCallback callback) {
    if (target) target->retain();
    clearResponseCallback();
    target_ = target;
    callback_ = std::move(callback);
}

void HttpRequest::clearResponseCallback() {
    Ref* old = target_;
    target_ = nullptr;
    // The callback may hold the last reference to something; drop it before the target.
    callback_ = nullptr;
    if (old) old->release();
}

}  // namespace stage
