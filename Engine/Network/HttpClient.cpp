/*
 * Runs HTTP exchanges through libcurl on one worker thread and hands the results back on the main
 * thread. send copies the current settings into a job and queues it; the worker takes jobs in
 * order, performs each without holding the lock, stores the answer and posts a task that calls
 * dispatchResponses. mMutex guards the queues, counters and settings, while a separate mutex
 * guards the singleton pointer, so a posted task can find that the client is gone. Each queued job
 * or answer holds one reference to its request, which whoever removes it last must release.
 */
#include "Engine/Network/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "Engine/Network/HttpRequest.h"
#include "Engine/Network/HttpResponse.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"

namespace Engine {

namespace {

// Guards sInstance and sIsExitHandlerSet. It is separate from the client's own mutex because it
// must outlive any one client.
std::mutex sInstanceMutex;
HttpClient* sInstance = nullptr;
bool sIsExitHandlerSet = false;
// Read by the transfer callback of the worker to abort at shutdown.
std::atomic<bool> sIsAborting{false};

// libcurl calls this once for each chunk received, so the body grows by appending. Returning any
// number other than the bytes offered would make libcurl abort the transfer with a write error.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    std::vector<char>* body = static_cast<std::vector<char>*>(user);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

// A nonzero result makes curl_easy_perform return early with an abort error, so shutdown need not
// wait for the timeout.
int checkAbort(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return sIsAborting.load() ? 1 : 0; }

std::string joinPath(const std::string& folder, const std::string& name) {
    // No folder gives no path at all, rather than a file in the root; enableCookies then ends up
    // with an empty name, which perform treats as cookies in memory only.
    if (folder.empty()) return "";
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    std::lock_guard<std::mutex> lock(sInstanceMutex);
    if (sInstance == nullptr) {
        sInstance = new HttpClient();
        // The flag outlives the instance: a client created after destroyInstance does not register
        // the exit handler a second time.
        if (!sIsExitHandlerSet) {
            sIsExitHandlerSet = true;
            std::atexit(&HttpClient::destroyInstance);
        }
    }
    return sInstance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(sInstanceMutex);
        client = sInstance;
        // The pointer is cleared under the lock but the client is deleted outside it. The
        // destructor joins the worker, which can take time, and meanwhile other callers see null
        // instead of a dying object.
        sInstance = nullptr;
    }
    delete client;
}

HttpClient::HttpClient()
    : mPendingCount(0),
      mInFlightCount(0),
      mIsStopping(false),
      mIsCookieEnabled(false),
      mTimeout(DEFAULT_TIMEOUT_SECONDS),
      mpShare(nullptr),
      mIsCurlCookieLoaded(false) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
    // Must come first: once the worker has been joined no other thread of this client touches the
    // queues, so they are emptied below without the lock.
    stopWorker();
    for (Job& job : mJobs) job.mpRequest->release();
    mJobs.clear();
    for (Answer& answer : mAnswers) {
        // An answer owns its response and one reference to the request; both are given up here
        // without running the callback.
        delete answer.mpResponse;
        answer.mpRequest->release();
    }
    mAnswers.clear();
}

void HttpClient::enableCookies(const char* cookieFile) {
    std::string file = cookieFile != nullptr ? cookieFile : "";
    if (file.empty()) {
        file = joinPath(FileUtils::getInstance().getWritablePath(), DEFAULT_COOKIE_FILENAME);
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mIsCookieEnabled = true;
    mCookieFile = file;
}

std::string HttpClient::getCookieFilename() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCookieFile;
}

void HttpClient::setCaFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mMutex);
    mCaFile = path;
}

std::string HttpClient::getCaFile() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCaFile;
}

void HttpClient::setTimeout(double seconds) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Zero or a negative number restores the default instead of meaning no limit.
    mTimeout = seconds > 0.0 ? seconds : DEFAULT_TIMEOUT_SECONDS;
}

double HttpClient::getTimeout() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTimeout;
}

void HttpClient::send(HttpRequest* pRequest) {
    if (pRequest == nullptr) return;
    // This reference keeps the request alive across the threads until dispatchResponses, the
    // stopping worker or the destructor releases it.
    pRequest->retain();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        Job job;
        job.mpRequest = pRequest;
        // Settings are copied into the job, so later setter calls do not change requests already
        // queued and the worker need not lock to read them.
        job.mIsCookieEnabled = mIsCookieEnabled;
        job.mCookieFile = mCookieFile;
        job.mCaFile = mCaFile;
        // The request's own limit wins when positive: 5 against a client limit of 15 gives 5, and
        // 0 gives 15.
        job.mTimeout = pRequest->getTimeout() > 0.0 ? pRequest->getTimeout() : mTimeout;
        mJobs.push_back(job);
        // The two counters fall at different moments: in flight when the worker stores the answer,
        // pending after the callback has run. An answer waiting for dispatch is thus pending but
        // no longer in flight.
        ++mPendingCount;
        ++mInFlightCount;
    }
    // Called after the block above has closed, because startWorker locks the same non-recursive
    // mutex.
    startWorker();
    mJobCondition.notify_one();
}

size_t HttpClient::getPendingCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPendingCount;
}

bool HttpClient::isAnswerReady() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return !mAnswers.empty();
}

bool HttpClient::waitForAnswer(double seconds) {
    std::unique_lock<std::mutex> lock(mMutex);
    // The wait releases the mutex while it sleeps, which lets the worker store its answer. The
    // predicate is tested before sleeping, and a negative time counts as zero, making the call a
    // plain check. No callback runs here.
    mAnswerCondition.wait_for(lock, std::chrono::duration<double>(seconds > 0.0 ? seconds : 0.0),
                              [this] { return !mAnswers.empty() || mInFlightCount == 0; });
    return !mAnswers.empty();
}

void HttpClient::dispatchResponses() {
    // A callback may send again; new answers wait for the next dispatch.
    std::vector<Answer> delivering;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Several posted tasks may follow one another; the first takes all the answers and the
        // later ones find nothing.
        if (mAnswers.empty()) return;
        delivering.swap(mAnswers);
    }
    for (Answer& answer : delivering) {
        const HttpRequest::Callback& callback = answer.mpRequest->getResponseCallback();
        // Runs without the mutex, since a callback that calls send or a getter would otherwise
        // deadlock. The response is deleted right after, so a callback must not keep the pointer.
        if (callback) callback(this, answer.mpResponse);
        delete answer.mpResponse;
        answer.mpRequest->release();
        std::lock_guard<std::mutex> lock(mMutex);
        // Lowered only after the callback, so a callback asking for the pending count still finds
        // its own request included.
        --mPendingCount;
    }
}

void HttpClient::postDispatch() {
    Director::getInstance()->runOnMainThread([] {
        HttpClient* client = nullptr;
        {
            std::lock_guard<std::mutex> lock(sInstanceMutex);
            // The pointer is looked up when the task runs, not when it is posted, because the
            // client may have been destroyed in between. The lock is dropped before dispatching so
            // that callbacks can call getInstance.
            client = sInstance;
        }
        if (client != nullptr) client->dispatchResponses();
    });
}

void HttpClient::startWorker() {
    std::lock_guard<std::mutex> lock(mMutex);
    // A joinable thread means the worker already runs, so each send can call this freely. The
    // thread starts with the first request, not with the client.
    if (mWorker.joinable() || mIsStopping) return;
    // The flag is shared by successive clients; left set by an earlier shutdown, it would abort
    // every transfer of this one.
    sIsAborting.store(false);
    mWorker = std::thread(&HttpClient::runWorker, this);
}

void HttpClient::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the mutex so that the worker cannot test its condition, miss the notification
        // and then sleep forever.
        mIsStopping = true;
    }
    sIsAborting.store(true);
    mJobCondition.notify_all();
    if (mWorker.joinable()) mWorker.join();
    // The share may be freed only after the join, as a running transfer still uses it.
    if (mpShare != nullptr) {
        curl_share_cleanup(static_cast<CURLSH*>(mpShare));
        mpShare = nullptr;
    }
}

void HttpClient::runWorker() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mJobCondition.wait(lock, [this] { return mIsStopping || !mJobs.empty(); });
            // Stopping wins over waiting jobs; those stay in the queue for the destructor to
            // release.
            if (mIsStopping) return;
            job = mJobs.front();
            mJobs.pop_front();
        }
        // The lock is not held during the exchange, so the main thread can queue and query while
        // the network is slow.
        HttpResponse* response = perform(job);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // This job has left the queue and has no answer yet, so the destructor could not find
            // it; its response and reference are given up here.
            if (mIsStopping) {
                delete response;
                job.mpRequest->release();
                return;
            }
            mAnswers.push_back({job.mpRequest, response});
            --mInFlightCount;
            // Posted before the answer can be seen as ready, so that the tick
            // after a successful waitForAnswer always delivers it.
            postDispatch();
        }
        mAnswerCondition.notify_all();
    }
}

// Always returns a response, with failures described inside it. It runs without mMutex, and so
// reads only the job's copies and the members reserved for the worker.
HttpResponse* HttpClient::perform(const Job& job) {
    HttpRequest* request = job.mpRequest;
    HttpResponse* response = new HttpResponse(request);

    // A fresh handle for every request, over a share that keeps the live
    // connections, TLS sessions and cookies. One handle kept for all
    // requests counts libcurl's retries on a dead kept-alive connection
    // across its whole life: each request after the server closed an idle
    // connection (the TLS close it sent reads as data, so the connection
    // seems alive until the send fails) costs one, and the sixth such
    // request failed with "Connection died, tried 5 times before giving up"
    // without reaching the server.
    CURLSH* share = static_cast<CURLSH*>(mpShare);
    if (share == nullptr) {
        share = curl_share_init();
        if (share != nullptr) {
            curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
            curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
            curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
            curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        }
        // If creation failed this stays null and the next request tries again. A new share holds
        // no cookies, hence the reset of the loaded flag.
        mpShare = share;
        mIsCurlCookieLoaded = false;
    }
    CURL* curl = share != nullptr ? curl_easy_init() : nullptr;
    if (curl == nullptr) {
        response->setErrorBuffer("could not create a transfer");
        return response;
    }
    // Asked once, from a handle whose CA file has not been set yet, so the answer is libcurl's
    // built-in default. It is used whenever the job names no file.
    if (!mIsDefaultCaRead) {
        mIsDefaultCaRead = true;
        char* defaultCa = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &defaultCa) == CURLE_OK && defaultCa != nullptr) {
            mDefaultCaFile = defaultCa;
        }
    }
    curl_easy_setopt(curl, CURLOPT_SHARE, share);

    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, request->getUrl().c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string& caFile = job.mCaFile.empty() ? mDefaultCaFile : job.mCaFile;
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.empty() ? nullptr : caFile.c_str());
    // libcurl takes whole milliseconds: 15.0 seconds becomes 15000. The connect phase gets the
    // same limit as the whole exchange.
    long timeoutMs = static_cast<long>(job.mTimeout * 1000.0);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Progress reporting is off by default, and checkAbort would not be called without this.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &checkAbort);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, response->getMutableResponseData());

    if (job.mIsCookieEnabled) {
        // The jar is read once per jar: the cookies then live in the share,
        // newer than the file until the flush below.
        if (!mIsCurlCookieLoaded || job.mCookieFile != mCurlCookieFile) {
            // Another jar: forget the cookies of the old one first.
            if (mIsCurlCookieLoaded) curl_easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
            // An empty name turns the cookie engine on without a file.
            curl_easy_setopt(curl, CURLOPT_COOKIEFILE, job.mCookieFile.c_str());
            // Remembered so that the next job with the same name skips reading the file, while a
            // different name triggers the switch above.
            mCurlCookieFile = job.mCookieFile;
            mIsCurlCookieLoaded = true;
        } else {
            curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
        }
    }
    bool isJarWritten = job.mIsCookieEnabled && !job.mCookieFile.empty();
    curl_easy_setopt(curl, CURLOPT_COOKIEJAR, isJarWritten ? job.mCookieFile.c_str() : nullptr);

    // libcurl keeps only the pointer to this list, so it must live until the handle is cleaned up.
    struct curl_slist* headers = nullptr;
    for (const std::string& header : request->getHeaders())
        headers = curl_slist_append(headers, header.c_str());
    const std::vector<char>& data = request->getRequestData();
    if (request->getRequestType() == HttpRequest::Type::POST) {
        // Without this curl waits for a "100 Continue" on larger bodies.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes; otherwise libcurl would measure it as
        // a C string. The body is not copied, and stays valid because the job holds the request.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(data.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, data.empty() ? "" : data.data());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    CURLcode code = curl_easy_perform(curl);
    // Stays 0 when no reply arrived, for example after a failed connection.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response->setResponseCode(status);
    const char* contentType = nullptr;
    // The text belongs to the handle, so it must be read before the cleanup below.
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType != nullptr) {
        response->setContentType(contentType);
    }
    // Success means that the exchange completed, not that the server was pleased: a 404 reply also
    // arrives here, and callers must look at the response code.
    if (code == CURLE_OK) {
        response->setSucceed(true);
    } else {
        // The buffer has the more specific message but can be empty, in which case the general
        // text for the code is used.
        response->setErrorBuffer(errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code));
    }
    if (isJarWritten) {
        // Written now, so a session survives a process that is killed.
        curl_easy_setopt(curl, CURLOPT_COOKIELIST, "FLUSH");
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return response;
}

}  // namespace Engine
