// The HTTP client in the browser: each request goes to fetch() at once (the
// browser keeps its own connections and the session cookie, sent with
// credentials), and each answer is queued for the director's next tick like
// the answers of the native worker.
#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "Engine/Network/HttpClient.h"
#include "Engine/Network/HttpRequest.h"
#include "Engine/Network/HttpResponse.h"
#include "Engine/Scene/Director.h"

namespace Engine {

namespace {

HttpClient* sInstance = nullptr;
int sNextFetchId = 1;
// Requests under way by fetch id; an answer whose id is gone (the client was
// destroyed) is dropped.
std::map<int, HttpRequest*> sInFlight;

// clang-format off
EM_JS(void, startFetch, (int id, const char* url, int isPost, const char* headers, const char* body,
                         int bodyLength, int timeoutMs), {
    const done = (status, bytes, error, contentType) => {
        let pointer = 0;
        if (bytes && bytes.length > 0) {
            pointer = _malloc(bytes.length);
            HEAPU8.set(bytes, pointer);
        }
        let errorPointer = 0;
        if (error) {
            const length = lengthBytesUTF8(error) + 1;
            errorPointer = _malloc(length);
            stringToUTF8(error, errorPointer, length);
        }
        const typeText = contentType || "";
        const typeLength = lengthBytesUTF8(typeText) + 1;
        const typePointer = _malloc(typeLength);
        stringToUTF8(typeText, typePointer, typeLength);
        Module._brindlemoorFetchDone(id, status, pointer, bytes ? bytes.length : 0, errorPointer, typePointer);
    };
    const init = {method: isPost ? 'POST' : 'GET', credentials: 'include', headers: {}, cache: 'no-store'};
    for (const line of UTF8ToString(headers).split('\n')) {
        const colon = line.indexOf(':');
        if (colon > 0) init.headers[line.substring(0, colon).trim()] = line.substring(colon + 1).trim();
    }
    if (isPost) init.body = HEAPU8.slice(body, body + bodyLength);
    const controller = new AbortController();
    init.signal = controller.signal;
    let isTimedOut = false;
    const timer = setTimeout(() => { isTimedOut = true; controller.abort(); }, timeoutMs);
    fetch(UTF8ToString(url), init)
        .then(response => response.arrayBuffer().then(buffer => {
            clearTimeout(timer);
            done(response.status, new Uint8Array(buffer), null, response.headers.get('Content-Type'));
        }))
        .catch(reason => {
            clearTimeout(timer);
            done(0, null, isTimedOut ? 'Operation timed out after ' + timeoutMs + ' milliseconds'
                                     : 'Could not reach the server: ' + reason);
        });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void brindlemoorFetchDone(int id, int status, char* body, int length,
                                                          char* error, char* contentType) {
    auto it = sInFlight.find(id);
    if (it == sInFlight.end() || sInstance == nullptr) {
        std::free(body);
        std::free(error);
        std::free(contentType);
        return;
    }
    HttpRequest* request = it->second;
    sInFlight.erase(it);
    HttpResponse* response = new HttpResponse(request);
    response->setResponseCode(status);
    if (contentType != nullptr) response->setContentType(contentType);
    if (error == nullptr) {
        response->setSucceed(true);
        if (length > 0) response->getMutableResponseData()->assign(body, body + length);
    } else {
        response->setErrorBuffer(error);
    }
    std::free(body);
    std::free(error);
    std::free(contentType);
    sInstance->deliver(request, response);
}

HttpClient* HttpClient::getInstance() {
    if (sInstance == nullptr) sInstance = new HttpClient();
    return sInstance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = sInstance;
    sInstance = nullptr;
    for (auto& entry : sInFlight) entry.second->release();
    sInFlight.clear();
    delete client;
}

// The members of the native worker and its libcurl state are not used here.
HttpClient::HttpClient()
    : mPendingCount(0),
      mInFlightCount(0),
      mIsStopping(false),
      mIsCookieEnabled(false),
      mTimeout(DEFAULT_TIMEOUT_SECONDS) {}

HttpClient::~HttpClient() {
    for (Answer& answer : mAnswers) {
        delete answer.mpResponse;
        answer.mpRequest->release();
    }
    mAnswers.clear();
}

// The browser keeps the cookies (the session cookie is not readable by the
// page); the name is kept for callers that ask.
void HttpClient::enableCookies(const char* cookieFile) {
    mIsCookieEnabled = true;
    mCookieFile = cookieFile != nullptr ? cookieFile : "";
}

std::string HttpClient::getCookieFilename() const { return mCookieFile; }

// The browser checks certificates against its own store.
void HttpClient::setCaFile(const std::string& path) { mCaFile = path; }

std::string HttpClient::getCaFile() const { return mCaFile; }

void HttpClient::setTimeout(double seconds) { mTimeout = seconds > 0.0 ? seconds : DEFAULT_TIMEOUT_SECONDS; }

double HttpClient::getTimeout() const { return mTimeout; }

void HttpClient::send(HttpRequest* pRequest) {
    if (pRequest == nullptr) return;
    pRequest->retain();
    const int id = sNextFetchId++;
    sInFlight[id] = pRequest;
    ++mPendingCount;
    ++mInFlightCount;
    std::string headers;
    for (const std::string& header : pRequest->getHeaders()) headers += header + "\n";
    const std::vector<char>& data = pRequest->getRequestData();
    const double timeout = pRequest->getTimeout() > 0.0 ? pRequest->getTimeout() : mTimeout;
    startFetch(id, pRequest->getUrl().c_str(), pRequest->getRequestType() == HttpRequest::Type::POST,
               headers.c_str(), data.data(), static_cast<int>(data.size()),
               static_cast<int>(timeout * 1000.0));
}

void HttpClient::deliver(HttpRequest* request, HttpResponse* response) {
    mAnswers.push_back({request, response});
    --mInFlightCount;
    postDispatch();
}

size_t HttpClient::getPendingCount() const { return mPendingCount; }

bool HttpClient::isAnswerReady() const { return !mAnswers.empty(); }

bool HttpClient::waitForAnswer(double seconds) {
    // Yields to the browser (whose event loop delivers the answers) until one
    // came; only a host built to suspend its frames calls this.
    const double end = emscripten_get_now() + seconds * 1000.0;
    while (mAnswers.empty() && mInFlightCount > 0 && emscripten_get_now() < end) emscripten_sleep(2);
    return !mAnswers.empty();
}

void HttpClient::dispatchResponses() {
    std::vector<Answer> delivering;
    delivering.swap(mAnswers);
    for (Answer& answer : delivering) {
        const HttpRequest::Callback& callback = answer.mpRequest->getResponseCallback();
        if (callback) callback(this, answer.mpResponse);
        delete answer.mpResponse;
        answer.mpRequest->release();
        --mPendingCount;
    }
}

void HttpClient::postDispatch() {
    Director::getInstance()->runOnMainThread([] {
        if (sInstance != nullptr) sInstance->dispatchResponses();
    });
}

}  // namespace Engine
