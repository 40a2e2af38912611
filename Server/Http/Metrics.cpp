#include "Server/Http/Metrics.h"

#include <cstdio>

namespace Server {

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
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", value);
    return text;
}

}  // namespace

void Metrics::Histogram::add(double seconds) {
    int bucket = 0;
    while (bucket < BUCKET_COUNT && seconds > BUCKETS[bucket]) {
        ++bucket;
    }
    ++counts[bucket];
    ++count;
    sum += seconds;
}

void Metrics::observeRequest(const std::string& operation, int result, double seconds) {
    Labels labels(operation.empty() ? "(unknown)" : operation, std::to_string(result));
    std::lock_guard<Server::Mutex> lock(mMutex);
    mRequests[labels].add(seconds);
}

void Metrics::observeStore(const char* operation, double seconds, bool isOk) {
    Labels labels(operation, isOk ? "ok" : "failed");
    std::lock_guard<Server::Mutex> lock(mMutex);
    mStore[labels].add(seconds);
}

void Metrics::observeRedis(const std::string& command, double seconds, bool isAnswered) {
    Labels labels(command, isAnswered ? "ok" : "failed");
    std::lock_guard<Server::Mutex> lock(mMutex);
    mRedis[labels].add(seconds);
}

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
    std::lock_guard<Server::Mutex> lock(mMutex);
    out += "# HELP brindlemoor_requests_total Requests answered, by operation and result code.\n";
    out += "# TYPE brindlemoor_requests_total counter\n";
    for (const auto& entry : mRequests) {
        out += "brindlemoor_requests_total{operation=\"" + escapeLabel(entry.first.first) + "\",result=\"" +
               escapeLabel(entry.first.second) + "\"} " + std::to_string(entry.second.count) + "\n";
    }
    renderHistogram(out, "brindlemoor_request_duration_seconds", "Time to answer a request.", "operation",
                    "result", mRequests);
    out += "# HELP brindlemoor_open_connections Client connections open now.\n";
    out += "# TYPE brindlemoor_open_connections gauge\n";
    out += "brindlemoor_open_connections " + std::to_string(mOpenConnections ? mOpenConnections() : 0) + "\n";
    renderHistogram(out, "brindlemoor_store_duration_seconds", "Time of one call of the store.", "operation",
                    "outcome", mStore);
    if (mRedisUp) {
        out += "# HELP brindlemoor_redis_up Whether Redis answered its last round trip (1) or not (0).\n";
        out += "# TYPE brindlemoor_redis_up gauge\n";
        out += std::string("brindlemoor_redis_up ") + (mRedisUp() ? "1" : "0") + "\n";
    }
    renderHistogram(out, "brindlemoor_redis_duration_seconds", "Time of one round trip to Redis.", "command",
                    "outcome", mRedis);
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
    page.contentType = "text/plain; version=0.0.4; charset=utf-8";
    page.body = render();
    return page;
}

}  // namespace Server
