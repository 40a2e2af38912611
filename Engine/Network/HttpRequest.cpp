/*
 * Starts a request as a GET and copies its body, null giving an empty one.
 */
#include "Engine/Network/HttpRequest.h"

namespace Engine {

HttpRequest::HttpRequest() : mType(Type::GET), mTimeout(0.0) {}

void HttpRequest::setRequestData(const char* data, size_t length) {
    if (data == nullptr) length = 0;
    mData.assign(data, data + length);
}

}  // namespace Engine
