/*
 * Keeps the server's counts and latencies and writes them out as one page of Prometheus text.
 * Observations of requests, store calls and Redis round trips go into histograms split over
 * shards, each under a lock of its own, while the plain counters and the list of gauges share
 * mMutex. A scrape runs through page and render: the process figures come first, then the owner's
 * gauges, read with no lock held, then the shards are added up, and the rest is written under
 * mMutex. A /proc file that cannot be read gives a figure of 0, not an error.
 */
#include "Server/Http/Metrics.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Server/Base/BuildInfo.h"

namespace Server {

// Must stay in ascending order, as Histogram::add stops at the first bound that is not below the
// value. BUCKET_COUNT has to change with the list: a bound too few would leave a trailing 0 and
// break that order.
const double Metrics::BUCKETS[BUCKET_COUNT] = {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01,
                                               0.025,  0.05,    0.1,    0.25,  1,      5};

namespace {

// Label values come from our own tables and Redis command names, but a
// quote or backslash would still break the format.
std::string escapeLabel(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            // A raw line break would end the sample in the middle of its label, so it is written
            // as a backslash and an n.
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Nine significant digits keep the bucket bounds exact ("0.00025"), but round large values. Whole
// counts therefore go through std::to_string instead.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", value);
    return text;
}

// When the process started, in seconds since the epoch: the machine's boot
// time plus the process's start in clock ticks after it.
double processStartSeconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command, which may hold spaces and parentheses.
    size_t end = text.rfind(')');
    if (end == std::string::npos) {
        return 0;
    }
    // Skips the parenthesis and the space after it: of "42 (a) b) S 1" the rest is "S 1", so the
    // first field read is the process state.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    // starttime is field 22 of the line, the 20th after the command.
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    double ticks = std::strtod(field.c_str(), nullptr);
    std::ifstream machine("/proc/stat");
    for (std::string line; std::getline(machine, line);) {
        if (line.compare(0, 6, "btime ") == 0) {
            // With btime 1700000000, 12345 ticks and 100 ticks a second, this gives 1700000123.45.
            return std::strtod(line.c_str() + 6, nullptr) + ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return 0;
}

int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    int64_t resident = 0;
    // Both numbers are in pages; the first, the total size, is read only to get past it. 2560
    // resident pages of 4096 bytes make 10485760 bytes.
    statm >> pages >> resident;
    return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

int64_t openDescriptors() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) {
        return 0;
    }
    int64_t count = 0;
    while (dirent* entry = readdir(dir)) {
        // Leaves out the "." and ".." entries, which are no descriptors.
        count += entry->d_name[0] != '.';
    }
    closedir(dir);
    return count - 1;  // the listing's own
}

// Writes a whole gauge of one sample without labels. Nothing is escaped here, so help must stay on
// one line.
void gaugeLine(std::string& out, const char* name, const char* help, const std::string& value) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " gauge\n" + name + " " + value +
           "\n";
}

}  // namespace

void Metrics::declarePushRules(const std::vector<std::string>& rules) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    for (const std::string& rule : rules) {
        // emplace leaves a rule already present alone, so declaring it again, or after its first
        // refusal, does not reset its count.
        mPushRefusals.emplace(rule, 0);
    }
}

void Metrics::countPushRefusal(const std::string& rule) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    // A rule that was not declared gets its series here, starting at 1. The text must match the
    // declared one exactly, or the refusals split over two series.
    ++mPushRefusals[rule];
}

void Metrics::declareRefusals(const std::vector<std::string>& reasons) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    for (const std::string& reason : reasons) {
        mRefusals.emplace(reason, 0);
    }
}

void Metrics::countRefusal(const std::string& reason) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    ++mRefusals[reason];
}

void Metrics::countClosedAtLimit() {
    std::lock_guard<Server::Mutex> lock(mMutex);
    ++mClosedAtLimit;
}

// The name must not be in use already: render writes HELP and TYPE lines for each entry, and
// nothing here looks for duplicates.
void Metrics::addGauge(std::string name, std::string help, std::function<Samples()> read) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    mGauges.push_back(Gauge{std::move(name), std::move(help), std::move(read)});
}

void Metrics::clearGauges() {
    std::lock_guard<Server::Mutex> lock(mMutex);
    mGauges.clear();
    // The open connections are read from the front, so their reader goes too; the page then shows
    // 0 for them. The Redis reader stays.
    mOpenConnections = nullptr;
}

// Takes the live maps by reference, so render calls it with mMutex held. The map's order keeps the
// series in the same order from scrape to scrape, and an empty map still gets its HELP and TYPE
// lines.
void Metrics::renderCounters(std::string& out, const char* name, const char* help, const char* label,
                             const std::map<std::string, uint64_t>& counts) {
    out += std::string("# HELP ") + name + " " + help + "\n";
    out += std::string("# TYPE ") + name + " counter\n";
    for (const auto& entry : counts) {
        out += std::string(name) + "{" + label + "=\"" + escapeLabel(entry.first) + "\"} " +
               std::to_string(entry.second) + "\n";
    }
}

void Metrics::renderProcess(std::string& out) {
    out += "# HELP brindlemoor_build_info The version and commit of the running build.\n";
    out += "# TYPE brindlemoor_build_info gauge\n";
    out += std::string("brindlemoor_build_info{version=\"") + escapeLabel(BuildInfo::version()) +
           "\",commit=\"" + escapeLabel(BuildInfo::commit()) + "\"} 1\n";
    // Worked out once, at the first scrape, since the start of a process does not change.
    static const double START = processStartSeconds();
    char start[32];
    // Not through number(): nine digits would turn 1700000123.45 into 1.70000012e+09, more than
    // three seconds off.
    std::snprintf(start, sizeof(start), "%.2f", START);
    gaugeLine(out, "process_start_time_seconds", "Start time of the process since the epoch in seconds.",
              start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are summed apart: 2 s + 300000 us of user time and 1 s + 900000 us
    // of system time make 3 + 1.2 = 4.2.
    double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    out += "# HELP process_cpu_seconds_total Processor time of the process, user and system, in seconds.\n";
    out += "# TYPE process_cpu_seconds_total counter\nprocess_cpu_seconds_total " + number(cpu) + "\n";
    gaugeLine(out, "process_resident_memory_bytes", "Resident memory of the process in bytes.",
              std::to_string(residentBytes()));
    gaugeLine(out, "process_open_fds", "Open file descriptors of the process.",
              std::to_string(openDescriptors()));
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    gaugeLine(out, "process_max_fds", "The most file descriptors the process may open.",
              std::to_string(static_cast<unsigned long long>(limit.rlim_cur)));
}

// Bounds are inclusive: 0.001 s lands in bucket 3, whose bound is 0.001, 0.003 s in bucket 5 (up
// to 0.005), and 7 s in the extra bucket 13. Each count covers its own bucket alone;
// renderHistogram does the adding up.
void Metrics::Histogram::add(double seconds) {
    int bucket = 0;
    while (bucket < BUCKET_COUNT && seconds > BUCKETS[bucket]) {
        ++bucket;
    }
    ++counts[bucket];
    ++count;
    sum += seconds;
}

// Threads are numbered as they first come here, and the number modulo SHARD_COUNT picks the shard,
// so a 17th thread shares shard 0 with the first. The caller must still lock the shard, because of
// such sharing and because a scrape reads it. The thread keeps an index and not a pointer, so the
// same number works for any Metrics object.
Metrics::Shard& Metrics::ownShard() {
    static std::atomic<size_t> sNextShard{0};
    // Relaxed order is enough: the numbers need only differ, and no other data is passed along
    // with them.
    thread_local size_t tShard = sNextShard.fetch_add(1, std::memory_order_relaxed) % SHARD_COUNT;
    return mShards[tShard];
}

// Adds one kind of histogram, picked by the member pointer, from every shard into sum. Shards are
// locked one after another, so threads are held up only briefly, and the total is not the picture
// of a single instant.
void Metrics::addShards(std::map<Labels, Histogram> Shard::*series, std::map<Labels, Histogram>& sum) const {
    for (Shard& shard : mShards) {
        std::lock_guard<Server::Mutex> lock(shard.mutex);
        for (const auto& entry : shard.*series) {
            Histogram& total = sum[entry.first];
            // Runs up to and including BUCKET_COUNT, to take in the bucket above the last bound.
            for (int bucket = 0; bucket <= BUCKET_COUNT; ++bucket) {
                total.counts[bucket] += entry.second.counts[bucket];
            }
            total.count += entry.second.count;
            total.sum += entry.second.sum;
        }
    }
}

void Metrics::observeRequest(const std::string& operation, int result, double seconds) {
    // Built before the lock is taken, so the string copies do not lengthen the time it is held.
    Labels labels(operation.empty() ? "(unknown)" : operation, std::to_string(result));
    Shard& shard = ownShard();
    std::lock_guard<Server::Mutex> lock(shard.mutex);
    shard.requests[labels].add(seconds);
}

void Metrics::observeStore(const char* operation, double seconds, bool isOk) {
    // Failed calls form a series of their own, so that their times do not blur those of the calls
    // that worked.
    Labels labels(operation, isOk ? "ok" : "failed");
    Shard& shard = ownShard();
    std::lock_guard<Server::Mutex> lock(shard.mutex);
    shard.store[labels].add(seconds);
}

void Metrics::observeRedis(const std::string& command, double seconds, bool isAnswered) {
    Labels labels(command, isAnswered ? "ok" : "failed");
    Shard& shard = ownShard();
    std::lock_guard<Server::Mutex> lock(shard.mutex);
    shard.redis[labels].add(seconds);
}

// Turns the separate bucket counts into the running totals the format asks for: counts of 2, 1, 0
// are written as 2, 3, 3. The "+Inf" line equals _count, because Histogram::add raises one bucket
// and the count together.
void Metrics::renderHistogram(std::string& out, const char* name, const char* help, const char* firstLabel,
                              const char* secondLabel, const std::map<Labels, Histogram>& series) {
    out += std::string("# HELP ") + name + " " + help + "\n";
    out += std::string("# TYPE ") + name + " histogram\n";
    for (const auto& entry : series) {
        std::string labels = std::string(firstLabel) + "=\"" + escapeLabel(entry.first.first) + "\"," +
                             secondLabel + "=\"" + escapeLabel(entry.first.second) + "\"";
        const Histogram& histogram = entry.second;
        uint64_t cumulative = 0;
        for (int bucket = 0; bucket <= BUCKET_COUNT; ++bucket) {
            cumulative += histogram.counts[bucket];
            std::string bound = bucket < BUCKET_COUNT ? number(BUCKETS[bucket]) : "+Inf";
            out += std::string(name) + "_bucket{" + labels + ",le=\"" + bound + "\"} " +
                   std::to_string(cumulative) + "\n";
        }
        out += std::string(name) + "_sum{" + labels + "} " + number(histogram.sum) + "\n";
        out += std::string(name) + "_count{" + labels + "} " + std::to_string(histogram.count) + "\n";
    }
}

std::string Metrics::render() const {
    std::string out;
    renderProcess(out);
    std::vector<Gauge> gauges;
    {
        std::lock_guard<Server::Mutex> lock(mMutex);
        // Copied so that the readers run without mMutex; a slow one would otherwise hold up every
        // thread that counts a refusal.
        gauges = mGauges;
    }
    for (const Gauge& gauge : gauges) {
        out += "# HELP " + gauge.name + " " + gauge.help + "\n# TYPE " + gauge.name + " gauge\n";
        for (const auto& sample : gauge.read()) {
            // The label set goes out as the reader wrote it, so escaping its values is up to the
            // reader.
            out += gauge.name + (sample.first.empty() ? "" : "{" + sample.first + "}") + " " +
                   number(sample.second) + "\n";
        }
    }
    std::map<Labels, Histogram> requests;
    std::map<Labels, Histogram> store;
    std::map<Labels, Histogram> redis;
    // The shards are summed before mMutex is taken, so that a scrape does not hold a shard's lock
    // and mMutex at once.
    addShards(&Shard::requests, requests);
    addShards(&Shard::store, store);
    addShards(&Shard::redis, redis);
    // Held to the end, also while mOpenConnections and mRedisUp are called. Neither may therefore
    // call a method that takes this lock, such as countRefusal.
    std::lock_guard<Server::Mutex> lock(mMutex);
    out += "# HELP brindlemoor_requests_total Requests answered, by operation and result code.\n";
    out += "# TYPE brindlemoor_requests_total counter\n";
    for (const auto& entry : requests) {
        // Taken from the histogram's own count, so this total and the _count of the duration below
        // agree within a page.
        out += "brindlemoor_requests_total{operation=\"" + escapeLabel(entry.first.first) + "\",result=\"" +
               escapeLabel(entry.first.second) + "\"} " + std::to_string(entry.second.count) + "\n";
    }
    renderHistogram(out, "brindlemoor_request_duration_seconds", "Time to answer a request.", "operation",
                    "result", requests);
    out += "# HELP brindlemoor_open_connections Client connections open now.\n";
    out += "# TYPE brindlemoor_open_connections gauge\n";
    out += "brindlemoor_open_connections " + std::to_string(mOpenConnections ? mOpenConnections() : 0) + "\n";
    renderHistogram(out, "brindlemoor_store_duration_seconds", "Time of one call of the store.", "operation",
                    "outcome", store);
    if (mRedisUp) {
        out += "# HELP brindlemoor_redis_up Whether Redis answered its last round trip (1) or not (0).\n";
        out += "# TYPE brindlemoor_redis_up gauge\n";
        out += std::string("brindlemoor_redis_up ") + (mRedisUp() ? "1" : "0") + "\n";
    }
    renderHistogram(out, "brindlemoor_redis_duration_seconds", "Time of one round trip to Redis.", "command",
                    "outcome", redis);
    renderCounters(out, "brindlemoor_push_refusals_total",
                   "Ranking pushes refused, by the push rule they broke.", "rule", mPushRefusals);
    renderCounters(out, "brindlemoor_http_refusals_total",
                   "Requests and connections refused or dropped before any answer of theirs, by reason.",
                   "reason", mRefusals);
    out +=
        "# HELP brindlemoor_connections_closed_at_limit_total Connections closed at once, the most being "
        "open.\n";
    out += "# TYPE brindlemoor_connections_closed_at_limit_total counter\n";
    out += "brindlemoor_connections_closed_at_limit_total " + std::to_string(mClosedAtLimit) + "\n";
    return out;
}

Metrics::Page Metrics::health(bool isHealthy) {
    Page page;
    page.status = isHealthy ? 200 : 503;
    page.body = isHealthy ? "ok\n" : "unavailable\n";
    return page;
}

Metrics::Page Metrics::page() const {
    Page page;
    // The version names the Prometheus text format, by which a scraper chooses its parser.
    page.contentType = "text/plain; version=0.0.4; charset=utf-8";
    page.body = render();
    return page;
}

}  // namespace Server
