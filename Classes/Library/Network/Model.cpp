#include "Library/Network/Model.h"

#include <cctype>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Network/HttpResponse.h"
#include "Library/File/Json/Document.h"
#include "Library/Network/Http/Utility.h"
#include "Library/Network/Url.h"

namespace Library {
namespace Network {

namespace {

// Every answer of the server is one object; anything else (a proxy's error
// page, an empty body) carries no "result" to trust.
bool isObjectText(const std::string& body) {
    size_t first = body.find_first_not_of(" \t\r\n");
    return first != std::string::npos && body[first] == '{';
}

// Only a 2xx answer is one the server stands by: any other (a server in
// trouble, a proxy's page, a limit) is a failed exchange whatever its body
// says.
bool isSuccessStatus(long status) { return status >= 200 && status <= 299; }

// An answer of another declared type (an image, a page) is no answer of the
// game's JSON even when its bytes parse as one; without a type the body
// decides.
bool isJsonType(const std::string& type) {
    std::string media = type.substr(0, type.find(';'));
    size_t first = media.find_first_not_of(" \t");
    size_t last = media.find_last_not_of(" \t");
    media = first == std::string::npos ? std::string() : media.substr(first, last - first + 1);
    for (char& c : media) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string suffix = "+json";
    return media.empty() || media == "application/json" ||
           (media.size() > suffix.size() &&
            media.compare(media.size() - suffix.size(), suffix.size(), suffix) == 0);
}

// A failed exchange is logged at info priority, so that a release build's
// log (which drops debug lines) still tells why a request failed; a good one
// writes debug lines only.
void logFailure(long status, const char* message) {
    const char* tag = Engine::Log::DEFAULT_TAG;
    Engine::Log::write(Engine::Log::Priority::INFO, tag, "CONNECT_FAILED:");
    Engine::Log::write(Engine::Log::Priority::INFO, tag, "ERROR_CODE %d", static_cast<int>(status));
    Engine::Log::write(Engine::Log::Priority::INFO, tag, "ERROR_MESSAGE %s", message);
}

}  // namespace

void Model::connect(const Url* pUrl, const Callback& callback) {
    if (pUrl == nullptr) return;
    std::string address = pUrl->get();
    Engine::Log::debug("CONNECT_START:");
    if (Http::Utility::isDebugLog()) Engine::Log::debug("%s", address.c_str());
    Http::Utility::ResponseCallback onResponse = [callback](Engine::HttpClient*,
                                                            Engine::HttpResponse* response) {
        parseResponse(response, callback);
    };
    if (pUrl->getConnectType() == Url::CONNECT_TYPE_POST) {
        Http::Utility::connectPost(address, &pUrl->getParamList(), onResponse);
    } else {
        Http::Utility::connectGet(address, onResponse);
    }
}

void Model::parseResponse(const Engine::HttpResponse* pResponse, const Callback& callback) {
    if (!Http::Utility::isResponseSucceeded(pResponse)) {
        logFailure(pResponse != nullptr ? pResponse->getResponseCode() : 0,
                   pResponse != nullptr ? pResponse->getErrorBuffer().c_str() : "no response");
        if (callback) callback(nullptr);
        return;
    }
    std::string body = Http::Utility::getResponseString(pResponse);
    const std::string& type = pResponse->getContentType();
    if (!isSuccessStatus(pResponse->getResponseCode())) {
        std::string what = "the answer (" + std::to_string(body.size()) + " bytes of " +
                           (type.empty() ? std::string("no content type") : type) +
                           ") has no success status, whatever it says";
        logFailure(pResponse->getResponseCode(), what.c_str());
        if (callback) callback(nullptr);
        return;
    }
    Library::File::Json::Document document(isJsonType(type) && isObjectText(body) ? body.c_str() : "null");
    if (document.isNull()) {
        // What came instead (a proxy's page, a captive portal) is named by its
        // type and size; its text stays out of the log, which a player may share.
        std::string what = "the body (" + std::to_string(body.size()) + " bytes of " +
                           (type.empty() ? std::string("no content type") : type) +
                           ") did not parse as the game's JSON object";
        logFailure(pResponse->getResponseCode(), what.c_str());
        if (Http::Utility::isDebugLog()) Engine::Log::debug("%s", body.c_str());
        if (callback) callback(nullptr);
        return;
    }
    Engine::Log::debug("CONNECT_SUCCEEDED:");
    if (Http::Utility::isDebugLog()) Engine::Log::debug("%s", body.c_str());
    if (callback) callback(&document);
}

}  // namespace Network
}  // namespace Library
