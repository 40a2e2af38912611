#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class HttpRequest;
class HttpResponse;

// Sends requests one at a time on a worker thread (libcurl) and delivers
// each answer on the main thread through the director's task queue. The
// browser build links HttpClientFetch.cpp instead: the same interface over
// fetch(), with no thread.
// Certificates are always checked; cookies persist in a cookie file.
class HttpClient {
public:
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 15.0;
    static constexpr const char* DEFAULT_COOKIE_FILENAME = "cookies.txt";

    static HttpClient* getInstance();
    // Stops the worker, aborting an exchange under way; answers not yet
    // delivered are dropped without their callbacks. Runs at exit as well.
    static void destroyInstance();

    // Cookie handling for every request sent from now on. An empty or null
    // name takes DEFAULT_COOKIE_FILENAME in the writable path; with no
    // writable path the cookies live in memory only.
    void enableCookies(const char* cookieFile);
    std::string getCookieFilename() const;

    // Certificate authority file for TLS checks; empty uses the system store.
    void setCaFile(const std::string& path);
    std::string getCaFile() const;

    // Limit in seconds on a whole exchange of a request without its own.
    void setTimeout(double seconds);
    double getTimeout() const;

    // Queues the request (retained until its callback has run). Settings are
    // taken as they are at this call.
    void send(HttpRequest* pRequest);

    // Requests sent whose callbacks have not run yet.
    size_t getPendingCount() const;
    // True when an answer is waiting for the next director tick.
    bool isAnswerReady() const;
    // Blocks up to the given real seconds until an answer is waiting for
    // the next tick. Returns at once when one already is (true) or when
    // nothing is in flight (false). Lets a host with a virtual clock spend
    // no virtual time on the network.
    bool waitForAnswer(double seconds);

    // Main thread: runs the callbacks of every answer received so far.
    void dispatchResponses();
    // Browser build: queues an answer fetch() brought for the next tick.
    void deliver(HttpRequest* request, HttpResponse* response);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Job {
        HttpRequest* mpRequest = nullptr;
        std::string mCookieFile;
        bool mIsCookieEnabled = false;
        std::string mCaFile;
        double mTimeout = DEFAULT_TIMEOUT_SECONDS;
    };
    struct Answer {
        HttpRequest* mpRequest = nullptr;
        HttpResponse* mpResponse = nullptr;
    };

    HttpClient();
    ~HttpClient();

    void startWorker();
    void stopWorker();
    void runWorker();
    HttpResponse* perform(const Job& job);
    static void postDispatch();

    mutable std::mutex mMutex;
    std::condition_variable mJobCondition;
    std::condition_variable mAnswerCondition;
    std::deque<Job> mJobs;
    std::vector<Answer> mAnswers;
    size_t mPendingCount;
    size_t mInFlightCount;
    bool mIsStopping;
    bool mIsCookieEnabled;
    std::string mCookieFile;
    std::string mCaFile;
    double mTimeout;
    std::thread mWorker;

    // Worker-thread only: the libcurl share keeps live connections, TLS
    // sessions and the in-memory cookies between requests; each request has
    // a handle of its own (see perform).
    void* mpShare;
    std::string mCurlCookieFile;
    bool mIsCurlCookieLoaded;
    bool mIsDefaultCaRead = false;
    std::string mDefaultCaFile;
};

}  // namespace Engine
