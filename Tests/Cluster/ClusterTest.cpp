// The several-instance server as it runs: scripts/serve-cluster.sh with two
// instances on PostgreSQL and Redis behind haproxy (and for the killed
// parts a Redis replica the rankings are read from), and the faults it must
// survive, each against the real processes: the script starts again any
// part that ends, and service comes back by itself.
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "Server/Text/Base64.h"
#include "Support/ServerBackend.h"
#include "Support/TempDir.h"

// POSIX declares it in no header (glibc does, with _GNU_SOURCE only).
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

using Clock = std::chrono::steady_clock;

// The result is 0 for success and negative for a server's error; 999 stays when the body held no
// integer result. A rapidjson document can be moved but not copied, and so can an Answer.
struct Answer {
    int status = 0;  // 0: no answer
    int result = 999;
    rapidjson::Document json;
    std::string cookie;
};

// Gives the first line without its newline, which lets the port be pasted into a shell command. A
// file that can't be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    std::getline(file, text);
    return text;
}

// A client of one address, kept alive like the game's.
class Client {
public:
    // The timeouts bound a request to a dead or stuck instance: 2 seconds to connect, 5 to wait
    // for data.
    explicit Client(int port) : mClient("127.0.0.1", port) {
        mClient.set_keep_alive(true);
        mClient.set_connection_timeout(2);
        mClient.set_read_timeout(5);
    }

    Answer get(const std::string& path, const std::string& cookie = "") {
        httplib::Headers headers;
        if (!cookie.empty()) {
            headers.emplace("Cookie", cookie);
        }
        Answer answer;
        auto result = mClient.Get(path, headers);
        if (!result) {
            return answer;
        }
        answer.status = result->status;
        answer.json.Parse(result->body.c_str());
        if (answer.json.IsObject() && answer.json.HasMember("result") && answer.json["result"].IsInt()) {
            answer.result = answer.json["result"].GetInt();
        }
        std::string setCookie = result->get_header_value("Set-Cookie");
        answer.cookie = setCookie.substr(0, setCookie.find(';'));
        return answer;
    }

private:
    httplib::Client mClient;
};

std::string text(const std::string& plain) { return Server::Base64::encodeParameter(plain); }

class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(mTemp.path().empty());
        mDir = mTemp.path();
        // PostgreSQL runs as another user when the tests run as root.
        std::filesystem::permissions(mDir, std::filesystem::perms(0755));
        ASSERT_NO_FATAL_FAILURE(startCluster());
    }

    void TearDown() override {
        if (mScriptPid > 0) {
            ::kill(mScriptPid, SIGTERM);
            int status = 0;
            ::waitpid(mScriptPid, &status, 0);
        }
        if (mOutput >= 0) {
            ::close(mOutput);
        }
    }

    void startCluster() {
        std::string script = std::string(BRINDLEMOOR_SOURCE_DIR) + "/scripts/serve-cluster.sh";
        // Every player of a test is one client through the balancer: more
        // sign-ups from its address than a household makes.
        std::vector<std::string> args = {"bash",
                                         script,
                                         "--http",
                                         "--instances",
                                         "2",
                                         "--redis-replicas",
                                         std::to_string(mReplicas),
                                         "--server-bin",
                                         BRINDLEMOOR_SERVER_BINARY,
                                         "--",
                                         "--trust-pushes",
                                         "--signups-per-address",
                                         "1000"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        std::string data = "BRINDLEMOOR_DATA=" + mDir;
        std::vector<char*> env = {&data[0]};
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back(nullptr);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawnp(&pid, "bash", &actions, nullptr, argv.data(), env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        mScriptPid = pid;
        mOutput = pipeEnds[0];
        std::string line;
        auto deadline = Clock::now() + std::chrono::seconds(60);
        while (line.find('\n') == std::string::npos) {
            pollfd readable{mOutput, POLLIN, 0};
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            ASSERT_TRUE(left > 0 && ::poll(&readable, 1, left) > 0) << "the cluster printed no address";
            char buffer[256];
            ssize_t got = ::read(mOutput, buffer, sizeof(buffer));
            ASSERT_GT(got, 0) << "the cluster script ended before it listened";
            line.append(buffer, static_cast<size_t>(got));
        }
        size_t colon = line.rfind(':');
        ASSERT_NE(line.find("listening on http://127.0.0.1:"), std::string::npos) << line;
        mFrontPort = std::atoi(line.c_str() + colon + 1);
        for (int i = 1; i <= 2; ++i) {
            std::string out = readFile(cluster() + "/server-" + std::to_string(i) + ".out");
            mInstancePorts.push_back(std::atoi(out.c_str() + out.rfind(':') + 1));
            mInstancePids.push_back(
                std::atoi(readFile(cluster() + "/server-" + std::to_string(i) + ".pid").c_str()));
        }
    }

    std::string cluster() const { return mDir + "/cluster"; }

    // The operation brings its own final slash and each parameter gets one:
    // "api/gamers/getcounter/" with "1" gives "/orvanesystem/api/gamers/getcounter/1/".
    static std::string path(const std::string& operation, std::initializer_list<std::string> params = {}) {
        std::string full = "/orvanesystem/" + operation;
        for (const auto& param : params) {
            full += param + "/";
        }
        return full;
    }

    // Uses EXPECT because ASSERT can't stand in a function that returns a value; after a failure
    // the test goes on with whatever cookie came back.
    std::string signup(Client& client, const std::string& name) {
        Answer answer = client.get(path("api/gamers/signup/", {text(BRINDLEMOOR_TEST_APP_CODE), text(name)}));
        EXPECT_EQ(answer.result, 0) << name;
        return answer.cookie;
    }

    // Players signed up through the balancer, for a load: "load0", "load1"...
    std::vector<std::string> signupLoad(int players) {
        Client front(mFrontPort);
        std::vector<std::string> cookies;
        for (int p = 0; p < players; ++p) {
            cookies.push_back(signup(front, "load" + std::to_string(p)));
        }
        return cookies;
    }

    // The first three parameters carry the same score; ownBest() and page() compare score1 alone.
    static Answer push(Client& client, const std::string& cookie, int score) {
        std::string s = std::to_string(score);
        return client.get(path("api/rankings/push/", {s, s, s, "1", text("1")}), cookie);
    }

    // Gives -1 for an error or a missing ranking, below every score pushed here, so a failed read
    // can't pass for a kept score.
    static int64_t ownBest(Client& client, const std::string& cookie) {
        Answer answer = client.get(path("api/rankings/selfrank/", {"1"}), cookie);
        if (answer.result != 0 || !answer.json["ranking"].IsObject()) {
            return -1;
        }
        return answer.json["ranking"]["score1"].GetInt64();
    }

    // "name:score" of the first page of type 1; empty when it fails.
    static std::vector<std::string> page(Client& client, const std::string& cookie) {
        Answer answer = client.get(path("api/rankings/get/", {"1", "0", "50"}), cookie);
        std::vector<std::string> entries;
        if (answer.result != 0) {
            return entries;
        }
        for (const auto& entry : answer.json["ranking"].GetArray()) {
            entries.push_back(std::string(entry["name"].GetString()) + ":" +
                              std::to_string(entry["score1"].GetInt64()));
        }
        return entries;
    }

    // Repeats a check until it holds or the time is up.
    template <typename Check>
    static bool eventually(const Check& check, int seconds = 15) {
        // The time is looked at only between checks, so a slow request may run past it. The check
        // may run many times and must bear repeating; it runs at least once, through the last
        // return.
        auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline) {
            if (check()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return check();
    }

    // Signal 0 delivers nothing and only asks whether the process exists.
    static bool isAlive(int pid) { return ::kill(pid, 0) == 0; }

    // The process of a part of the cluster as the script last started it
    // (postgres, redis, server-N, haproxy).
    int pidOf(const std::string& part) const {
        return std::atoi(readFile(cluster() + "/" + part + ".pid").c_str());
    }

    // Keeps the script from starting a part again until let go.
    void hold(const std::string& part) const { std::ofstream(cluster() + "/" + part + ".hold") << "held\n"; }
    void letGo(const std::string& part) const { std::filesystem::remove(cluster() + "/" + part + ".hold"); }

    // Stops the cluster's Redis for good (until let go); true once it is gone.
    bool stopRedis(const char* how) {
        hold("redis");
        int pid = pidOf("redis");
        std::string port = readFile(cluster() + "/redis/port");
        std::system(("redis-cli -p " + port + " " + how + " >/dev/null 2>&1; true").c_str());
        return eventually([&] { return !isAlive(pid); }, 10);
    }

    TestSupport::TempDir mTemp{"brindlemoor-cluster-test"};
    std::string mDir;
    // Redis replicas the cluster script starts.
    int mReplicas = 0;
    int mScriptPid = -1;
    int mOutput = -1;
    int mFrontPort = 0;
    std::vector<int> mInstancePorts;
    std::vector<int> mInstancePids;
};

TEST_F(ClusterTest, AnInstanceKilledUnderLoadLosesNoAcknowledgedWriteNorAnySession) {
    // A player logged in through the instance that dies.
    Client doomed(mInstancePorts[0]);
    std::string survivor = signup(doomed, "keeper");
    ASSERT_EQ(doomed.get(path("api/gamers/setcounter/", {"1", "42"}), survivor).result, 0);

    const int PLAYERS = 6;
    const int STEPS = 120;
    const std::vector<std::string> cookies = signupLoad(PLAYERS);
    // Each player writes rising counters and pushes; what was acknowledged must stay.
    std::vector<int> lastCounter(PLAYERS, 0);
    std::vector<int> bestPushed(PLAYERS, 0);
    std::atomic<int> steps{0};
    std::vector<std::thread> players;
    for (int p = 0; p < PLAYERS; ++p) {
        players.emplace_back([&, p] {
            Client front(mFrontPort);
            auto deadline = Clock::now() + std::chrono::seconds(30);
            for (int step = 1; step <= STEPS && Clock::now() < deadline; ++step) {
                if (front.get(path("api/gamers/setcounter/", {"1", std::to_string(step)}), cookies[p])
                        .result == 0) {
                    lastCounter[p] = step;
                }
                if (step % 4 == 0 && push(front, cookies[p], step).result == 0) {
                    bestPushed[p] = step;
                }
                ++steps;
            }
        });
    }
    while (steps < PLAYERS * STEPS / 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(::kill(mInstancePids[0], SIGKILL), 0);
    for (std::thread& player : players) {
        player.join();
    }

    Client front(mFrontPort);
    for (int p = 0; p < PLAYERS; ++p) {
        Answer counter = front.get(path("api/gamers/getcounter/", {"1"}), cookies[p]);
        ASSERT_EQ(counter.result, 0) << p;
        // A write the balancer's client never saw answered may have been kept too.
        EXPECT_GE(counter.json["value"].GetInt(), lastCounter[p]) << p;
        EXPECT_GE(ownBest(front, cookies[p]), bestPushed[p]) << p;
        EXPECT_GT(lastCounter[p], STEPS / 2) << "the load went on past the kill";
    }
    // Routed around the dead one, the session opened on it valid on the other.
    for (int i = 0; i < 20; ++i) {
        Answer counter = front.get(path("api/gamers/getcounter/", {"1"}), survivor);
        ASSERT_EQ(counter.result, 0) << "request " << i;
        EXPECT_EQ(counter.json["value"].GetInt(), 42);
    }
}

TEST_F(ClusterTest, RedisRestartedEmptyAnswersRankingsAgainCompleteAndInOrder) {
    Client front(mFrontPort);
    std::vector<std::string> cookies;
    for (int p = 0; p < 6; ++p) {
        cookies.push_back(signup(front, "r" + std::to_string(p)));
    }
    ASSERT_EQ(push(front, cookies[0], 300).result, 0);
    ASSERT_EQ(push(front, cookies[1], 500).result, 0);
    ASSERT_EQ(push(front, cookies[2], 400).result, 0);
    ASSERT_EQ(page(front, cookies[0]), (std::vector<std::string>{"r1:500", "r2:400", "r0:300"}));

    // Gone without a trace: no shutdown save, no append-only file; the
    // script starts it again, empty.
    ASSERT_TRUE(stopRedis("SHUTDOWN NOSAVE"));
    std::filesystem::remove_all(cluster() + "/redis/appendonlydir");
    // Pushes while Redis is away are kept by PostgreSQL.
    Client instance(mInstancePorts[1]);
    EXPECT_EQ(push(instance, cookies[3], 450).result, 0);
    letGo("redis");
    // And right after it came back, before any rebuild.
    ASSERT_TRUE(eventually([&] { return push(front, cookies[4], 350).result == 0; }));

    std::vector<std::string> expected = {"r1:500", "r3:450", "r2:400", "r4:350", "r0:300"};
    EXPECT_TRUE(eventually([&] { return page(front, cookies[5]) == expected; }))
        << page(front, cookies[5]).size();
    // Each instance rebuilds on its own: the one the balancer picks next may
    // still be at it, and answers an error until it is done.
    EXPECT_TRUE(eventually([&] { return ownBest(front, cookies[3]) == 450; })) << ownBest(front, cookies[3]);
}

TEST_F(ClusterTest, PostgresRestartedAnswersErrorsMeanwhileAndServiceReturnsByItself) {
    Client front(mFrontPort);
    std::string cookie = signup(front, "patient");
    ASSERT_EQ(front.get(path("api/gamers/setcounter/", {"1", "7"}), cookie).result, 0);
    std::string pgCluster = std::string(BRINDLEMOOR_SOURCE_DIR) + "/scripts/pg-cluster.sh";
    ASSERT_EQ(std::system(("bash " + pgCluster + " stop " + cluster() + "/postgres").c_str()), 0);
    // Each instance answers, with an error code and never a success.
    for (int port : mInstancePorts) {
        Client instance(port);
        for (const std::string& request :
             {path("api/gamers/getcounter/", {"1"}), path("api/gamers/setcounter/", {"1", "8"}),
              path("api/rankings/push/", {"10", "10", "10", "1", text("1")})}) {
            Answer answer = instance.get(request, cookie);
            // The failure is told in the body, under an HTTP status of 200. Asking for a negative
            // result also rules out the 999 of an unreadable answer, which a mere "not 0" would
            // let through.
            EXPECT_EQ(answer.status, 200) << request;
            EXPECT_NE(answer.result, 0) << request;
            EXPECT_LT(answer.result, 0) << request;
        }
        // Unlike the game's requests, the health check tells the failure by its HTTP status.
        EXPECT_EQ(instance.get("/health").status, 503);
    }
    ASSERT_EQ(std::system(("bash " + pgCluster + " start " + cluster() + "/postgres >/dev/null").c_str()), 0);
    // It must be 7: the write of 8 was answered with an error during the outage and may not turn
    // up later.
    EXPECT_TRUE(eventually([&] {
        Answer counter = front.get(path("api/gamers/getcounter/", {"1"}), cookie);
        return counter.result == 0 && counter.json["value"].GetInt() == 7;
    }));
    for (int i = 0; i < 2; ++i) {
        // These are the pids read at the start, so the same processes have to come through the
        // outage. Each is then asked directly, because through the balancer one recovered instance
        // could hide the other.
        EXPECT_TRUE(isAlive(mInstancePids[static_cast<size_t>(i)])) << i;
        Client instance(mInstancePorts[static_cast<size_t>(i)]);
        EXPECT_TRUE(eventually([&] {
            return instance.get(path("api/gamers/getcounter/", {"1"}), cookie).result == 0;
        })) << i;
    }
}

TEST_F(ClusterTest, TwoInstancesPushingForOnePlayerAtOnceKeepTheLargerBestOnce) {
    Client first(mInstancePorts[0]);
    Client second(mInstancePorts[1]);
    std::string cookie = signup(first, "twice");
    for (int round = 0; round < 15; ++round) {
        // Each round starts above the last best: 100 and 105, then 110 and 115. Both pushes are
        // therefore new bests, and the larger must win whichever is handled last.
        int low = 100 + round * 10;
        std::thread one([&] { EXPECT_EQ(push(first, cookie, low).result, 0); });
        std::thread other([&] { EXPECT_EQ(push(second, cookie, low + 5).result, 0); });
        one.join();
        other.join();
        // Read from the instance that pushed the lower score, then from the other. The exact
        // one-entry list also fails if an older best is left beside the new one.
        EXPECT_EQ(ownBest(first, cookie), low + 5) << round;
        EXPECT_EQ(page(second, cookie), (std::vector<std::string>{"twice:" + std::to_string(low + 5)}))
            << round;
    }
}

// Each part killed under load: the script starts it again, service comes
// back within 15 s, and every write that was answered is still there.
class ClusterPartTest : public ClusterTest, public ::testing::WithParamInterface<const char*> {
protected:
    ClusterPartTest() { mReplicas = 1; }
};

TEST_P(ClusterPartTest, KilledUnderPushLoadComesBackByItselfLosingNothingAcknowledged) {
    const std::string part = GetParam();
    const int PLAYERS = 4;
    const std::vector<std::string> cookies = signupLoad(PLAYERS);
    std::vector<int> lastCounter(PLAYERS, 0);
    std::vector<int> bestPushed(PLAYERS, 0);
    // Each player's own count: the load must go on for every one of them.
    std::vector<std::atomic<int>> steps(PLAYERS);
    std::atomic<bool> isDone{false};
    std::vector<std::thread> players;
    for (int p = 0; p < PLAYERS; ++p) {
        players.emplace_back([&, p] {
            Client front(mFrontPort);
            for (int step = 1; !isDone; ++step) {
                if (front.get(path("api/gamers/setcounter/", {"1", std::to_string(step)}), cookies[p])
                        .result == 0) {
                    lastCounter[p] = step;
                }
                if (push(front, cookies[p], step).result == 0) {
                    bestPushed[p] = step;
                }
                ++steps[p];
            }
        });
    }
    auto deadline = Clock::now() + std::chrono::seconds(10);
    auto allReached = [&](const std::vector<int>& from, int more) {
        for (int p = 0; p < PLAYERS; ++p) {
            if (steps[p] < from[p] + more) return false;
        }
        return true;
    };
    while (!allReached(std::vector<int>(PLAYERS, 0), 20) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int doomed = pidOf(part);
    ASSERT_GT(doomed, 0) << part;
    ASSERT_EQ(::kill(doomed, SIGKILL), 0) << part;
    auto killed = Clock::now();
    // Back: a new process, and a push through the balancer answered.
    Client probe(mFrontPort);
    bool isBack = eventually(
        [&] {
            int now = pidOf(part);
            return now > 0 && now != doomed && isAlive(now) && push(probe, cookies[0], 1).result == 0;
        },
        15);
    double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
    EXPECT_TRUE(isBack) << part << " not back after " << seconds << " s";
    // The load goes on a moment after it came back, for each player (one
    // whose request died with the part makes his next one), then stops.
    std::vector<int> stepsBack(PLAYERS);
    for (int p = 0; p < PLAYERS; ++p) {
        stepsBack[p] = steps[p];
    }
    deadline = Clock::now() + std::chrono::seconds(10);
    while (!allReached(stepsBack, 10) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    isDone = true;
    for (std::thread& player : players) {
        player.join();
    }
    Client front(mFrontPort);
    for (int p = 0; p < PLAYERS; ++p) {
        Answer counter = front.get(path("api/gamers/getcounter/", {"1"}), cookies[p]);
        ASSERT_EQ(counter.result, 0) << p;
        EXPECT_GE(counter.json["value"].GetInt(), lastCounter[p]) << p;
        EXPECT_GT(lastCounter[p], 20) << p;
        // A best that reached PostgreSQL but not Redis is caught up.
        EXPECT_TRUE(eventually([&] { return ownBest(front, cookies[p]) >= bestPushed[p]; }, 10))
            << p << ": " << ownBest(front, cookies[p]) << " < " << bestPushed[p];
    }
}

INSTANTIATE_TEST_SUITE_P(EachPart, ClusterPartTest,
                         ::testing::Values("postgres", "redis", "redis-replica-1", "server-1", "haproxy"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

TEST_F(ClusterTest, WithoutRedisCountersLoginsAndPushesGoOnAndThePushesReachTheRankingsAfter) {
    Client front(mFrontPort);
    std::string first = signup(front, "before");
    ASSERT_EQ(push(front, first, 100).result, 0);
    ASSERT_EQ(page(front, first), (std::vector<std::string>{"before:100"}));
    // Stopped as an operator would, its append-only file kept.
    ASSERT_TRUE(stopRedis("SHUTDOWN"));
    auto stopped = Clock::now();
    // As long as an outage the balancer's checks and the instances' own
    // time-outs must ride out; every request through the balancer.
    std::vector<std::string> expected = {"before:100"};
    int round = 0;
    while (Clock::now() - stopped < std::chrono::seconds(20)) {
        std::string name = "during" + std::to_string(round);
        std::string cookie = signup(front, name);
        ASSERT_FALSE(cookie.empty()) << round;
        ASSERT_EQ(front.get(path("api/gamers/setcounter/", {"1", std::to_string(round)}), cookie).result, 0)
            << round;
        Answer counter = front.get(path("api/gamers/getcounter/", {"1"}), cookie);
        ASSERT_EQ(counter.result, 0) << round;
        EXPECT_EQ(counter.json["value"].GetInt(), round);
        ASSERT_EQ(push(front, cookie, 200 + round).result, 0) << round;
        expected.insert(expected.begin(), name + ":" + std::to_string(200 + round));
        // Only the ranking reads fail meanwhile, with an error code.
        Answer ranking = front.get(path("api/rankings/get/", {"1", "0", "50"}), cookie);
        EXPECT_EQ(ranking.status, 200);
        EXPECT_LT(ranking.result, 0) << round;
        ++round;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_GT(round, 10);
    for (int port : mInstancePorts) {
        Client instance(port);
        EXPECT_EQ(instance.get("/health").status, 200);
        httplib::Client metrics("127.0.0.1", port);
        auto body = metrics.Get("/metrics");
        ASSERT_TRUE(body);
        EXPECT_NE(body->body.find("\nbrindlemoor_redis_up 0\n"), std::string::npos);
    }
    letGo("redis");
    Client reader(mFrontPort);
    EXPECT_TRUE(eventually([&] { return page(reader, first) == expected; }))
        << page(reader, first).size() << " of " << expected.size();
}

}  // namespace
