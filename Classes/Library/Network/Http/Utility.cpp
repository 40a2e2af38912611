/*
 * Builds requests for the engine's HTTP client, sends them and unpacks the answers. connectGet and
 * connectPost chain the two steps, createRequest and connect; the answer arrives later through the
 * callback, which can pass it to isResponseSucceeded and then getResponseString.
 */
#include "Library/Network/Http/Utility.h"

#include <cstdio>

#include "Engine/Base/Log.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Network/HttpResponse.h"

namespace Library {
namespace Network {
namespace Http {

namespace {
#ifdef BRINDLEMOOR_DEBUG_LOG
constexpr bool IS_DEBUG_LOG = true;
#else
constexpr bool IS_DEBUG_LOG = false;
#endif
}  // namespace

Engine::HttpRequest* Utility::createRequest(const std::string& url, Engine::HttpRequest::Type type,
                                            const ResponseCallback& callback) {
    Engine::HttpRequest* request = new Engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(type);
    request->setResponseCallback(callback);
    return request;
}

// Takes over the caller's reference, so the pointer must not be used after this call.
void Utility::connect(Engine::HttpRequest* pRequest, const std::string& cookieFile) {
    if (pRequest == nullptr) return;
    Engine::HttpClient* client = Engine::HttpClient::getInstance();
    client->enableCookies(cookieFile.c_str());
    client->send(pRequest);
    // Released only after send, when the client holds the request itself; earlier, this could drop
    // the last reference.
    pRequest->release();
}

void Utility::connectGet(const std::string& url, const ResponseCallback& callback) {
    connect(createRequest(url, Engine::HttpRequest::Type::GET, callback), "");
}

void Utility::connectPost(const std::string& url, const std::vector<std::string>* pParamList,
                          const ResponseCallback& callback) {
    Engine::HttpRequest* request = createRequest(url, Engine::HttpRequest::Type::POST, callback);
    // A null list sends an empty body.
    std::string body = pParamList != nullptr ? createPostBody(*pParamList) : std::string();
    request->setRequestData(body.data(), body.size());
    if (IS_DEBUG_LOG) Engine::Log::debug("POST_PARAM %s", body.c_str());
    connect(request, "");
}

std::string Utility::createPostBody(const std::vector<std::string>& paramList) {
    std::string body;
    char name[24];
    for (size_t i = 0; i < paramList.size(); ++i) {
        // The longest name, "&param2147483647=", takes 17 characters and the terminator, so 24
        // bytes suffice. The values 5 and Zm9v become "param0=5&param1=Zm9v".
        std::snprintf(name, sizeof(name), "%sparam%d=", i == 0 ? "" : "&", static_cast<int>(i));
        body += name;
        body += paramList[i];
    }
    return body;
}

bool Utility::isResponseSucceeded(const Engine::HttpResponse* pResponse) {
    return pResponse != nullptr && pResponse->isSucceed();
}

std::string Utility::getResponseString(const Engine::HttpResponse* pResponse) {
    if (pResponse == nullptr) return std::string();
    const std::vector<char>* data = pResponse->getResponseData();
    // Built from the range, not a C string, so zero bytes in the answer are kept.
    return std::string(data->begin(), data->end());
}

bool Utility::isDebugLog() { return IS_DEBUG_LOG; }

}  // namespace Http
}  // namespace Network
}  // namespace Library
