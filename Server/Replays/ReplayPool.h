#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Server/Replays/ReplayConfig.h"

namespace Server {

// What a replay came to when played again.
struct ReplayAnswer {
    enum class Verdict {
        // Played to its end as recorded: the numbers are the run's.
        PLAYED,
        // The game refused it (damaged, a touch it could not take, not played
        // as recorded...): detail says why.
        REFUSED,
        // Recorded by a build that no worker holds.
        UNKNOWN_VERSION,
        // The worker crashed, overran its time or could not start.
        FAILED,
    };
    Verdict verdict = Verdict::FAILED;
    std::string detail;
    int64_t score = 0;
    int64_t distance = 0;
    int64_t kills = 0;
    int64_t combo = 0;
    int64_t hero = 0;
    int64_t frames = 0;
    int64_t gamerNumber = 0;
};

// A pool of brindlemoor-replay processes, each driven by a thread of its
// own: a replay goes to the first free one, and the coroutine that asks
// waits suspended meanwhile, its thread serving others. A worker runs under
// a memory limit and a deadline per replay; one that crashes or overruns is
// killed and started again for the next replay.
class ReplayPool {
public:
    explicit ReplayPool(const ReplayConfig& config);
    ~ReplayPool();
    ReplayPool(const ReplayPool&) = delete;
    ReplayPool& operator=(const ReplayPool&) = delete;

    // Starts one worker to learn the build's version, then the threads.
    bool start(std::string& error);
    const std::string& getVersion() const { return mVersion; }

    // Plays the replay (the game's wire text). Suspends the calling
    // coroutine until a worker has answered.
    ReplayAnswer play(const std::string& wireText);

    // Workers killed for crashing or overrunning since the start.
    int64_t getReplacedCount() const { return mReplaced.load(); }

private:
    struct Child {
        pid_t pid = -1;
        int input = -1;
        int output = -1;
        std::string buffer;
        std::string version;
    };
    struct Job {
        std::string wireText;
        ReplayAnswer answer;
        std::function<void()> resume;
    };

    void runWorker();
    ReplayAnswer playOn(std::map<std::string, std::unique_ptr<Child>>& children, const std::string& version,
                        const std::string& wireText, int depth);
    std::unique_ptr<Child> spawn(const std::string& version, std::string& error);
    bool readLine(Child& child, int64_t deadlineMs, std::string& line);
    void kill(Child& child);
    static bool parseAnswer(const std::string& line, ReplayAnswer& answer);

    ReplayConfig mConfig;
    std::string mVersion;
    std::vector<std::thread> mThreads;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<Job*> mJobs;
    bool mIsStopping = false;
    std::atomic<int64_t> mReplaced{0};
};

}  // namespace Server
