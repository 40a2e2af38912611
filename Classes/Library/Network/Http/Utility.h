#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/Network/HttpRequest.h"

namespace Engine {
class HttpClient;
class HttpResponse;
}  // namespace Engine

namespace Library {
namespace Network {
namespace Http {

// Creates and sends requests through the engine's HTTP client.
class Utility {
public:
    using ResponseCallback = std::function<void(Engine::HttpClient*, Engine::HttpResponse*)>;

    // The caller owns the returned request until it hands it to connect.
    static Engine::HttpRequest* createRequest(const std::string& url, Engine::HttpRequest::Type type,
                                              const ResponseCallback& callback);
    // Cookies on (the client's default file when the name is empty), then
    // the request goes to the client, which keeps it until its answer.
    static void connect(Engine::HttpRequest* pRequest, const std::string& cookieFile);
    static void connectGet(const std::string& url, const ResponseCallback& callback);
    static void connectPost(const std::string& url, const std::vector<std::string>* pParamList,
                            const ResponseCallback& callback);
    // "param0=a&param1=b": the values as they are, not percent-encoded.
    static std::string createPostBody(const std::vector<std::string>& paramList);

    // An answer was received, whatever its HTTP status.
    static bool isResponseSucceeded(const Engine::HttpResponse* pResponse);
    static std::string getResponseString(const Engine::HttpResponse* pResponse);

    // Whether the lines carrying parameters and bodies are written (debug
    // builds only: they hold the application code and the account secret).
    static bool isDebugLog();
};

}  // namespace Http
}  // namespace Network
}  // namespace Library
