/*
 * Plays replay texts again in child processes and hands back what each came to. A calling
 * coroutine queues a job and suspends; a worker thread takes it, writes the text to its child's
 * standard input, reads one answer line from its standard output, and resumes the caller. The
 * queue and the stopping flag are shared under one mutex, while each thread keeps its child
 * processes to itself and needs no lock for them. The start must succeed before jobs are queued,
 * since it creates the threads that serve them.
 */
#include "Server/Replays/ReplayPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

#include "Server/Base/Coroutine.h"

namespace Server {

namespace {

// A worker must say it is ready within this, its package read.
constexpr int64_t START_MILLISECONDS = 20000;
// Checked before each read while no line end has come, so the buffer can pass it by one chunk: at
// most 4096 + 1024 bytes.
constexpr size_t ANSWER_MAX_BYTES = 4096;

// Steady time, so a change of the system clock neither stretches nor cuts a deadline.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A version names a folder: hexadecimal digits only, so it cannot climb out.
bool isVersionName(const std::string& version) {
    // Empty is refused too: "" is the key of the current build.
    if (version.empty() || version.size() > 64) return false;
    for (char c : version) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool isExecutable(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A pipe may take just part of the text, so the rest is offered again until all is written or a
// write fails.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// With key "score", the token "score=120" gives 120: the "=" must stand at index 5 and the digits
// start at 6. "score=" and "score=12x" are refused, and value is left as it was.
bool readNumber(const std::string& token, const char* key, int64_t& value) {
    const size_t keySize = std::strlen(key);
    if (token.size() <= keySize + 1 || token.compare(0, keySize, key) != 0 || token[keySize] != '=')
        return false;
    char* end = nullptr;
    // An overflow shows in errno, which strtoll does not clear on success.
    errno = 0;
    const long long parsed = std::strtoll(token.c_str() + keySize + 1, &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0') return false;
    value = parsed;
    return true;
}

}  // namespace

ReplayPool::ReplayPool(const ReplayConfig& config) : mConfig(config) {}

ReplayPool::~ReplayPool() {
    {
        // Set under the mutex, so a worker that has just found nothing to do cannot fall asleep
        // after the wake-up has passed.
        std::lock_guard<std::mutex> lock(mMutex);
        mIsStopping = true;
    }
    mWake.notify_all();
    for (std::thread& thread : mThreads) thread.join();
}

bool ReplayPool::start(std::string& error) {
    // A worker that dies leaves its pipe closed: the write must fail, not
    // end the server.
    ::signal(SIGPIPE, SIG_IGN);
    // This first process is there to report its version and to prove the program starts; each
    // thread spawns its own later, at its first replay.
    std::unique_ptr<Child> first = spawn("", error);
    if (!first) return false;
    mVersion = first->version;
    kill(*first);
    // Zero or less still gives one worker, or queued jobs would wait for ever.
    const int64_t count = mConfig.replayWorkers > 0 ? mConfig.replayWorkers : 1;
    for (int64_t i = 0; i < count; ++i) mThreads.emplace_back([this] { runWorker(); });
    return true;
}

ReplayAnswer ReplayPool::play(const std::string& wireText) {
    // The queue holds a pointer to this local, which stays valid because the coroutine is
    // suspended here until the worker resumes it.
    Job job;
    job.wireText = wireText;
    Coroutine::await([this, &job](Coroutine::Resume resume) {
        // Stored before the job is queued: a worker may take it and finish at once.
        job.resume = std::move(resume);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mJobs.push_back(&job);
        }
        mWake.notify_one();
    });
    return job.answer;
}

void ReplayPool::runWorker() {
    // The processes of this worker: the current build's (key "") and any
    // older one it was asked for.
    std::map<std::string, std::unique_ptr<Child>> children;
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mIsStopping || !mJobs.empty(); });
            // Jobs already queued are still played when stopping; a worker leaves once none
            // remain.
            if (mIsStopping && mJobs.empty()) break;
            job = mJobs.front();
            mJobs.pop_front();
        }
        job->answer = playOn(children, "", job->wireText, 0);
        // Moved out first, because the resumed coroutine may return and destroy the job while this
        // function is still running. The job must not be touched after the call.
        std::function<void()> resume = std::move(job->resume);
        resume();
    }
    for (auto& entry : children) {
        if (entry.second) kill(*entry.second);
    }
}

// Depth 0 asks the current build, depth 1 the older build it named; a second "unknown version" is
// returned as it is, which ends the recursion.
ReplayAnswer ReplayPool::playOn(std::map<std::string, std::unique_ptr<Child>>& children,
                                const std::string& version, const std::string& wireText, int depth) {
    ReplayAnswer answer;
    // A failed spawn leaves a null entry here, so the next replay for this version tries again.
    std::unique_ptr<Child>& child = children[version];
    if (!child) {
        std::string error;
        child = spawn(version, error);
        if (!child) {
            answer.verdict = ReplayAnswer::Verdict::FAILED;
            answer.detail = error;
            return answer;
        }
    }
    // A worker that failed is replaced for the next replay.
    auto replaced = [&](const char* detail) {
        // Killed even when it is just late: its answer could otherwise be read as that of the next
        // replay.
        kill(*child);
        child.reset();
        mReplaced.fetch_add(1);
        answer.verdict = ReplayAnswer::Verdict::FAILED;
        answer.detail = detail;
        return answer;
    };
    std::string line;
    if (!writeAll(child->input, wireText + "\n") ||
        !readLine(*child, nowMs() + mConfig.replayMilliseconds, line)) {
        return replaced("the worker crashed or overran its time");
    }
    if (!parseAnswer(line, answer)) return replaced("the worker answered something else");
    if (answer.verdict != ReplayAnswer::Verdict::UNKNOWN_VERSION || depth > 0) return answer;
    // Another build's replay: its own program plays it, when the operator
    // keeps it.
    const std::string other = answer.detail;
    if (mConfig.replayPackages.empty() || !isVersionName(other) ||
        !isExecutable(mConfig.replayPackages + "/" + other + "/brindlemoor-replay")) {
        return answer;
    }
    return playOn(children, other, wireText, depth + 1);
}

// Reads "refused REASON DETAIL" or "played" with its numbers. "refused version 3fa9" becomes
// UNKNOWN_VERSION with detail "3fa9", which the caller uses to pick the older build.
bool ReplayPool::parseAnswer(const std::string& line, ReplayAnswer& answer) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "refused") {
        std::string reason;
        in >> reason;
        std::string detail;
        std::getline(in, detail);
        if (!detail.empty() && detail[0] == ' ') detail.erase(0, 1);
        if (reason == "version") {
            answer.verdict = ReplayAnswer::Verdict::UNKNOWN_VERSION;
            answer.detail = detail;
        } else {
            answer.verdict = ReplayAnswer::Verdict::REFUSED;
            answer.detail = reason + ": " + detail;
        }
        // A bare "refused" counts as malformed, and the caller replaces the worker.
        return !reason.empty();
    }
    if (word != "played") return false;
    struct Field {
        const char* key;
        int64_t* value;
    };
    // The fields must come in this order, each present.
    const Field fields[] = {{"score", &answer.score},      {"distance", &answer.distance},
                            {"kills", &answer.kills},      {"combo", &answer.combo},
                            {"hero", &answer.hero},        {"frames", &answer.frames},
                            {"gamer", &answer.gamerNumber}};
    for (const Field& field : fields) {
        std::string token;
        if (!(in >> token) || !readNumber(token, field.key, *field.value)) return false;
    }
    answer.verdict = ReplayAnswer::Verdict::PLAYED;
    return true;
}

std::unique_ptr<ReplayPool::Child> ReplayPool::spawn(const std::string& version, std::string& error) {
    std::vector<std::string> args;
    if (version.empty()) {
        args = {mConfig.replayProgram};
    } else {
        const std::string folder = mConfig.replayPackages + "/" + version;
        args = {folder + "/brindlemoor-replay", "--resources", folder + "/Resources"};
    }
    // Built before the fork, as allocating in the child of a threaded process can deadlock. The
    // pointers lead into args, which must not change from here on.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int toChild[2];
    int fromChild[2];
    // Close-on-exec keeps these ends out of children that other threads spawn meanwhile; a stray
    // copy would hide a worker's death. The copies made by dup2 do not carry the flag, so they
    // survive the exec.
    if (::pipe2(toChild, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        ::close(toChild[0]);
        ::close(toChild[1]);
        return nullptr;
    }
    const rlim_t memory = static_cast<rlim_t>(mConfig.replayMemoryMb) * 1024 * 1024;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        struct rlimit limit = {memory, memory};
        ::setrlimit(RLIMIT_AS, &limit);
        struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return nullptr;
    }
    auto child = std::make_unique<Child>();
    child->pid = pid;
    child->input = toChild[1];
    child->output = fromChild[0];
    std::string line;
    // If the exec fails, the child exits and its pipe closes, so this returns at once instead of
    // waiting out the start time.
    if (!readLine(*child, nowMs() + START_MILLISECONDS, line) || line.compare(0, 6, "ready ") != 0) {
        error = "the replay program did not start: " + args[0];
        kill(*child);
        return nullptr;
    }
    child->version = line.substr(6);
    return child;
}

// Returns one line without its line end; bytes after it stay in the child's buffer for the next
// call.
bool ReplayPool::readLine(Child& child, int64_t deadlineMs, std::string& line) {
    for (;;) {
        const size_t end = child.buffer.find('\n');
        if (end != std::string::npos) {
            line = child.buffer.substr(0, end);
            child.buffer.erase(0, end + 1);
            return true;
        }
        if (child.buffer.size() > ANSWER_MAX_BYTES) return false;
        // Worked out anew on each pass, so a worker that trickles bytes gains no time.
        const int64_t left = deadlineMs - nowMs();
        if (left <= 0) return false;
        struct pollfd watch = {child.output, POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char chunk[1024];
        const ssize_t n = ::read(child.output, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        child.buffer.append(chunk, static_cast<size_t>(n));
    }
}

// Waits for the process after the signal, so no zombie is left. The fields go back to -1, which
// makes a second call harmless.
void ReplayPool::kill(Child& child) {
    if (child.pid > 0) {
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, nullptr, 0);
        child.pid = -1;
    }
    if (child.input >= 0) ::close(child.input);
    if (child.output >= 0) ::close(child.output);
    child.input = -1;
    child.output = -1;
}

}  // namespace Server
