#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Server/Base/Mutex.h"

namespace Server {

// What operators read of a running instance, whatever its HTTP front: the
// answer of /health, and of /metrics in the Prometheus text format (requests
// and their latency by operation and result, open connections, whether
// Redis answers, the latency of the store and of Redis by operation,
// refusals by reason, the build and the process, and the gauges its owner
// adds). Every label value comes from a fixed list of the server's own, so
// the series stay bounded.
class Metrics {
public:
    // An answer of the monitoring endpoints.
    struct Page {
        int status = 200;
        const char* contentType = "text/plain; charset=utf-8";
        std::string body;
    };

    // One answered request: its operation path (empty when none matched),
    // the result code it answered and how long it took.
    void observeRequest(const std::string& operation, int result, double seconds);
    // One call of the store or one round trip to Redis.
    void observeStore(const char* operation, double seconds, bool isOk);
    void observeRedis(const std::string& command, double seconds, bool isAnswered);

    // Where the number of open client connections is read; the front knows it.
    void setOpenConnections(std::function<int64_t()> read) { mOpenConnections = std::move(read); }
    // Where whether Redis answers is read; no gauge without Redis.
    void setRedisUp(std::function<bool()> read) { mRedisUp = std::move(read); }

    // Counters by a name from a fixed list (each shown from 0 on once declared):
    // pushes refused by push rule, requests and connections refused before
    // any answer of theirs (by the front, or by a sign-up or login limit) by
    // reason.
    void declarePushRules(const std::vector<std::string>& rules);
    void countPushRefusal(const std::string& rule);
    void declareRefusals(const std::vector<std::string>& reasons);
    void countRefusal(const std::string& reason);
    void countClosedAtLimit();

    // A gauge whose samples are read at each scrape: each a label set as
    // written between braces (`type="1"`, empty for none) and its value.
    // Read outside the metrics' lock; must not wait on a database.
    using Samples = std::vector<std::pair<std::string, double>>;
    void addGauge(std::string name, std::string help, std::function<Samples()> read);
    // Before the server stops serving: the gauges read what goes away.
    void clearGauges();

    std::string render() const;

    // 200 "ok" while the instance can serve, 503 otherwise (the load balancer's check).
    static Page health(bool isHealthy);
    Page page() const;

private:
    // Upper bounds in seconds; a last bucket takes everything above.
    static constexpr int BUCKET_COUNT = 13;
    static const double BUCKETS[BUCKET_COUNT];

    struct Histogram {
        uint64_t counts[BUCKET_COUNT + 1] = {};
        uint64_t count = 0;
        double sum = 0;

        void add(double seconds);
    };
    using Labels = std::pair<std::string, std::string>;

    struct Gauge {
        std::string name;
        std::string help;
        std::function<Samples()> read;
    };

    static void renderCounters(std::string& out, const char* name, const char* help, const char* label,
                               const std::map<std::string, uint64_t>& counts);
    static void renderProcess(std::string& out);
    static void renderHistogram(std::string& out, const char* name, const char* help, const char* firstLabel,
                                const char* secondLabel, const std::map<Labels, Histogram>& series);

    // The histograms, each event-loop or worker thread adding to a shard of
    // its own, so that the threads do not queue for one lock on every
    // request; the page adds the shards up.
    struct Shard {
        Mutex mutex;
        std::map<Labels, Histogram> requests;  // (operation, result)
        std::map<Labels, Histogram> store;     // (operation, outcome)
        std::map<Labels, Histogram> redis;     // (command, outcome)
    };
    static constexpr size_t SHARD_COUNT = 16;
    Shard& ownShard();
    void addShards(std::map<Labels, Histogram> Shard::*series, std::map<Labels, Histogram>& sum) const;

    mutable Shard mShards[SHARD_COUNT];
    mutable Mutex mMutex;
    std::function<int64_t()> mOpenConnections;
    std::function<bool()> mRedisUp;
    std::map<std::string, uint64_t> mPushRefusals;  // by rule
    std::map<std::string, uint64_t> mRefusals;      // by reason
    uint64_t mClosedAtLimit = 0;
    std::vector<Gauge> mGauges;
};

}  // namespace Server
