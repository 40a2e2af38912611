// /health for the load balancer and /metrics for Prometheus, on every backend.
#include <regex>

#include "Server/Http/Metrics.h"
#include "Server/ServerFixture.h"

namespace ServerTest {

using MonitoringTest = ServerFixture;

namespace {

// The value of one sample line ("name{labels} value"), -1 when absent.
double sample(const std::string& body, const std::string& series) {
    // The newline in front ties the match to the start of a line, and the space behind ends the
    // series, so neither a longer name nor a mention inside a comment line can match. A series on
    // the very first line of the body is therefore not found.
    size_t at = body.find("\n" + series + " ");
    if (at == std::string::npos) {
        return -1;
    }
    // The 2 stands for the newline and the space around the series. stod stops at the first
    // character that is no part of the number, so the lines that follow do no harm.
    return std::stod(body.substr(at + series.size() + 2));
}

}  // namespace

TEST_F(MonitoringTest, MetricsCountRequestsByOperationAndResultBesideStoreLatency) {
    Player player = signup("metered");
    get(path("api/gamers/getcounter/", {"1"}), player.cookie);
    get(path("api/gamers/getcounter/", {"1"}), player.cookie);
    get(path("api/gamers/getcounter/", {"1"}));  // no session: -1
    get(path("api/gamers/getcounter/", {"99"}), player.cookie);
    Answer metrics = get("/metrics");
    ASSERT_EQ(metrics.status, 200);
    const std::string& body = metrics.body;
    EXPECT_EQ(sample(body, "brindlemoor_requests_total{operation=\"api/gamers/signup/\",result=\"0\"}"), 1)
        << body;
    EXPECT_EQ(sample(body, "brindlemoor_requests_total{operation=\"api/gamers/getcounter/\",result=\"0\"}"),
              2);
    EXPECT_EQ(sample(body, "brindlemoor_requests_total{operation=\"api/gamers/getcounter/\",result=\"-1\"}"),
              1);
    EXPECT_EQ(sample(body, "brindlemoor_requests_total{operation=\"api/gamers/getcounter/\",result=\"-11\"}"),
              1);
    // The histogram counts the same requests as the counter above, so both must say 2 for these
    // labels.
    EXPECT_EQ(
        sample(
            body,
            "brindlemoor_request_duration_seconds_count{operation=\"api/gamers/getcounter/\",result=\"0\"}"),
        2);
    // Our own kept-alive connection is open while we read.
    EXPECT_GE(sample(body, "brindlemoor_open_connections"), 1);
    EXPECT_GE(
        sample(body, "brindlemoor_store_duration_seconds_count{operation=\"createAccount\",outcome=\"ok\"}"),
        1);
    // Unknown counters are read too, and NOT_FOUND is an answer of the store, not its failure.
    EXPECT_EQ(
        sample(body, "brindlemoor_store_duration_seconds_count{operation=\"getCounter\",outcome=\"failed\"}"),
        -1);
    // Only the presence of the series matters here, not its count: with Redis configured, at least
    // one script must have run there.
    if (!mConfig.redis.empty()) {
        EXPECT_NE(body.find("brindlemoor_redis_duration_seconds_count{command=\"EVALSHA\",outcome=\"ok\"}"),
                  std::string::npos);
    }
}

TEST_F(MonitoringTest, HealthFollowsTheStoreWhileRedisAwayShowsInTheMetricsAlone) {
    Answer health = get("/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "ok\n");
    // Without Redis the gauge is absent (-1), which differs from 0, configured but down.
    if (mConfig.redis.empty()) {
        EXPECT_EQ(sample(get("/metrics").body, "brindlemoor_redis_up"), -1);
        return;
    }
    EXPECT_EQ(sample(get("/metrics").body, "brindlemoor_redis_up"), 1);
    mBackend.redis().stop();
    // Counters and logins go on without Redis: the balancer keeps the instance.
    EXPECT_EQ(get("/health").status, 200);
    EXPECT_EQ(sample(get("/metrics").body, "brindlemoor_redis_up"), 0);
    std::string error;
    // The server is not restarted, so the gauge can only return to 1 if the running server finds
    // Redis again.
    ASSERT_TRUE(mBackend.redis().start(mDir, error)) << error;
    EXPECT_EQ(get("/health").status, 200);
    EXPECT_EQ(sample(get("/metrics").body, "brindlemoor_redis_up"), 1);
}

TEST(MetricsTest, HistogramBucketsAreCumulativeWithSumAndCount) {
    Server::Metrics metrics;
    for (double seconds : {0.00005, 0.0003, 0.0003, 0.02, 9.0}) {
        metrics.observeStore("getBest", seconds, true);
    }
    // sample() needs a newline before each series, even one that opens the rendered text.
    std::string body = "\n" + metrics.render();
    const std::string series =
        "brindlemoor_store_duration_seconds_bucket{operation=\"getBest\",outcome=\"ok\",le=";
    struct Case {
        const char* bound;
        double count;
    };
    // Each bucket also holds the smaller ones: 0.00005 gives 1, the two 0.0003 pass 0.00025 and
    // make 3 at 0.0005, 0.02 makes 4 at 0.025, and 9.0 lies above 5, so only +Inf reaches 5.
    for (const Case& c : {Case{"0.0001", 1}, Case{"0.00025", 1}, Case{"0.0005", 3}, Case{"0.025", 4},
                          Case{"5", 4}, Case{"+Inf", 5}}) {
        EXPECT_EQ(sample(body, series + "\"" + c.bound + "\"}"), c.count) << c.bound;
    }
    // 0.00005 + 2 * 0.0003 + 0.02 + 9 = 9.02065, with a tolerance because binary fractions do not
    // add up exactly.
    EXPECT_NEAR(sample(body, "brindlemoor_store_duration_seconds_sum{operation=\"getBest\",outcome=\"ok\"}"),
                9.02065, 1e-9);
    EXPECT_EQ(sample(body, "brindlemoor_store_duration_seconds_count{operation=\"getBest\",outcome=\"ok\"}"),
              5);
}

}  // namespace ServerTest
