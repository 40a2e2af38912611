#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/Base/Ref.h"

namespace Engine {

class HttpClient;
class HttpResponse;

// One request for the HTTP client. The client retains it from send until its
// response has been delivered, so the sender may release it at once.
class HttpRequest : public Ref {
public:
    // The numbers are the game's method numbers (0 GET, 1 POST).
    enum class Type { GET = 0, POST = 1 };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest();

    void setUrl(const std::string& url) { mUrl = url; }
    const std::string& getUrl() const { return mUrl; }

    void setRequestType(Type type) { mType = type; }
    Type getRequestType() const { return mType; }

    // The body, sent byte for byte as given.
    void setRequestData(const char* data, size_t length);
    const std::vector<char>& getRequestData() const { return mData; }

    void setHeaders(const std::vector<std::string>& headers) { mHeaders = headers; }
    const std::vector<std::string>& getHeaders() const { return mHeaders; }

    void setResponseCallback(const Callback& callback) { mCallback = callback; }
    const Callback& getResponseCallback() const { return mCallback; }

    // Whole-exchange limit in seconds; 0 or less takes the client's default.
    void setTimeout(double seconds) { mTimeout = seconds; }
    double getTimeout() const { return mTimeout; }

private:
    std::string mUrl;
    Type mType;
    std::vector<char> mData;
    std::vector<std::string> mHeaders;
    Callback mCallback;
    double mTimeout;
};

}  // namespace Engine
