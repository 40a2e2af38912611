// What an operator sees of a running server: a log line per request and
// per refusal that holds no secret, and metrics that move with their events.
#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "Server/Base/BuildInfo.h"
#include "Server/Rankings/RedisClient.h"
#include "Server/Rankings/RedisRankings.h"
#include "Server/ServerFixture.h"

namespace ServerTest {

namespace {

// A loopback connection that sends what it is given and reads until the server closes.
class Raw {
public:
    // A receive buffer given is set before connecting, when it still bounds the window.
    explicit Raw(int port, int receiveBuffer = 0) : mSocket(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (receiveBuffer > 0) {
            ::setsockopt(mSocket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::connect(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }
    ~Raw() { ::close(mSocket); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    void send(const std::string& bytes) { ::send(mSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Waits for the close (or a few seconds).
    void awaitClose() {
        for (int i = 0; i < 100; ++i) {
            pollfd readable{mSocket, POLLIN, 0};
            char buffer[4096];
            if (::poll(&readable, 1, 50) > 0 && ::recv(mSocket, buffer, sizeof(buffer), 0) <= 0) {
                return;
            }
        }
    }

private:
    int mSocket;
};

// The value of one sample line ("name{labels} value"), -1 when absent.
double sample(const std::string& body, const std::string& series) {
    size_t at = body.find("\n" + series + " ");
    if (at == std::string::npos) {
        return -1;
    }
    return std::stod(body.substr(at + series.size() + 2));
}

class OperatorViewTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // Plain HTTP, so that a raw socket speaks to the front directly.
        mConfig.isHttp = true;
        mConfig.requestSeconds = 1;
        mConfig.isTrustingPushes = false;
        mConfig.logLevel = "info";
        mConfig.logSink = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mLinesMutex);
            mLines.push_back(line);
        };
        startServer();
    }

    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mLinesMutex);
        return mLines;
    }

    bool isLogged(const std::string& part) {
        for (const std::string& line : lines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Scrapes until the page shows what is awaited (or some seconds pass);
    // the last page either way, for the test to check.
    std::string awaitMetrics(const std::function<bool(const std::string&)>& isAwaited, int tries = 500) {
        std::string body;
        for (int i = 0; i < tries; ++i) {
            body = get("/metrics").body;
            if (isAwaited(body)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return body;
    }

    // A request the front refuses, on a connection of its own.
    void sendRefused(const std::string& request) {
        Raw raw(mpServer->getPort());
        raw.send(request);
        raw.awaitClose();
    }

    // One of each refusal the front makes itself, the slow one last.
    void provokeFrontRefusals() {
        sendRefused("GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n");
        std::string manyHeaders;
        for (int i = 0; i < 400; ++i) {
            manyHeaders += "X-Filler-" + std::to_string(i) + ": " + std::string(40, 'f') + "\r\n";
        }
        sendRefused("GET /ping HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "\r\n");
        sendRefused("POST /ping HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n");
        sendRefused("GET /ping HTTP/1.1\r\nHost: x\r\nContent-Length: nope\r\n\r\n");
        sendRefused("GET /ping HTTP/1.1\r\nHost: x\r\n");  // never finished: dropped after --request-seconds
        // The time-out closes the socket before the front's handler logs it.
        awaitLine("reason=slow_request");
    }

    void awaitLine(const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            for (const std::string& line : lines()) {
                if (line.find(text) != std::string::npos) {
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    std::mutex mLinesMutex;
    std::vector<std::string> mLines;
};

TEST_F(OperatorViewTest, AccessAndRefusalLinesCarryTheirFieldsAndNoSecret) {
    Player player = signup("quietly");
    ASSERT_EQ(login(player).result(), 0);
    get(path("api/gamers/getcounter/", {"1"}), player.cookie);
    EXPECT_EQ(get(path("api/rankings/push/", {"600", "500", "3", "3", text("10")}), player.cookie).result(),
              -12);
    provokeFrontRefusals();

    const std::string token = player.cookie.substr(player.cookie.find('=') + 1);
    const std::string secrets[] = {player.uuid,       token,
                                   player.name,       text(player.name),
                                   text(player.uuid), std::to_string(player.gamerNumber)};
    int accesses = 0;
    std::vector<std::string> reasons;
    bool isPushLogged = false;
    for (const std::string& line : lines()) {
        for (const std::string& secret : secrets) {
            EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
        }
        if (line.find(" event=access ") != std::string::npos) {
            ++accesses;
            for (const char* field :
                 {"time=", " level=info ", " request_id=", " client=127.0.0.1 ", " method=GET ",
                  " route=/orvanesystem/ ", " status=200 ", " operation=api/", " result=", " duration_ms="}) {
                EXPECT_NE(line.find(field), std::string::npos) << field << " missing from " << line;
            }
            isPushLogged = isPushLogged || line.find("operation=api/rankings/push/ result=-12 rule=hero") !=
                                               std::string::npos;
        } else if (line.find(" level=warn event=refused client=127.0.0.1 reason=") != std::string::npos) {
            reasons.push_back(line.substr(line.find("reason=") + 7));
        }
    }
    EXPECT_EQ(accesses, 4);
    EXPECT_TRUE(isPushLogged);
    EXPECT_EQ(reasons, (std::vector<std::string>{"target_too_long", "headers_too_large", "body_too_large",
                                                 "bad_request", "slow_request"}));
}

TEST_F(OperatorViewTest, JsonLinesAreObjectsWithTheSameFields) {
    mConfig.logFormat = "json";
    startServer();
    Player player = signup("jsonly");
    std::vector<std::string> seen = lines();
    ASSERT_FALSE(seen.empty());
    rapidjson::Document line;
    line.Parse(seen.back().c_str());
    ASSERT_TRUE(line.IsObject()) << seen.back();
    for (const char* key :
         {"time", "level", "event", "request_id", "client", "operation", "result", "duration_ms"}) {
        EXPECT_TRUE(line.HasMember(key)) << key << " missing from " << seen.back();
    }
    EXPECT_STREQ(line["event"].GetString(), "access");
    EXPECT_TRUE(line["duration_ms"].IsNumber());
    EXPECT_EQ(seen.back().find(player.uuid), std::string::npos);
}

TEST_F(OperatorViewTest, EachNewMetricAppearsAndMovesWithItsEvent) {
    const std::string before = get("/metrics").body;
    const std::string info = std::string("brindlemoor_build_info{version=\"") + Server::BuildInfo::version() +
                             "\",commit=\"" + Server::BuildInfo::commit() + "\"}";
    EXPECT_EQ(sample(before, info), 1) << before;
    const double started = sample(before, "process_start_time_seconds");
    EXPECT_GT(started, 1.7e9);
    // The kernel counts from a boot time in whole seconds: up to one late.
    EXPECT_LE(started, static_cast<double>(std::time(nullptr)) + 1);
    EXPECT_GT(sample(before, "process_resident_memory_bytes"), 1e6);
    EXPECT_GT(sample(before, "process_max_fds"), 0);
    EXPECT_GE(sample(before, "process_cpu_seconds_total"), 0);
    EXPECT_EQ(sample(before, "brindlemoor_ranking_entries{type=\"1\"}"), 0);
    EXPECT_EQ(sample(before, "brindlemoor_push_refusals_total{rule=\"hero\"}"), 0);
    const int poolSize = mConfig.postgres.empty() ? 17 : mConfig.storeConnections;
    EXPECT_EQ(sample(before, "brindlemoor_store_connections{state=\"in_use\"}") +
                  sample(before, "brindlemoor_store_connections{state=\"idle\"}"),
              poolSize);
    EXPECT_EQ(sample(before, "brindlemoor_store_queued_writes"), 0);
    for (int type = 1; type <= 3; ++type) {
        EXPECT_EQ(sample(before, "brindlemoor_ranking_ready{type=\"" + std::to_string(type) + "\"}"), 1)
            << type;
        EXPECT_EQ(sample(before, "brindlemoor_ranking_rebuilding{type=\"" + std::to_string(type) + "\"}"), 0);
    }

    Player player = signup("counted");
    advanceSeconds(300);
    EXPECT_EQ(get(path("api/rankings/push/", {"600", "500", "3", "3", text("10")}), player.cookie).result(),
              -12);
    EXPECT_EQ(get(path("api/rankings/push/", {"600", "500", "3", "3", text("1")}), player.cookie).result(),
              0);
    provokeFrontRefusals();
    std::vector<std::unique_ptr<Raw>> held;
    for (int i = 0; i < 10; ++i) {
        held.push_back(std::make_unique<Raw>(mpServer->getPort()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string during = get("/metrics").body;
    // Each held connection is two descriptors of this process: the server's and ours.
    EXPECT_GE(sample(during, "process_open_fds"), sample(before, "process_open_fds") + 20);
    EXPECT_EQ(sample(during, "brindlemoor_push_refusals_total{rule=\"hero\"}"), 1) << during;
    EXPECT_EQ(sample(during, "brindlemoor_push_refusals_total{rule=\"time\"}"), 0);
    EXPECT_EQ(sample(during, "brindlemoor_ranking_entries{type=\"1\"}"), 1);
    for (const char* reason :
         {"target_too_long", "headers_too_large", "body_too_large", "bad_request", "slow_request"}) {
        EXPECT_EQ(sample(before, "brindlemoor_http_refusals_total{reason=\"" + std::string(reason) + "\"}"),
                  0);
        EXPECT_EQ(sample(during, "brindlemoor_http_refusals_total{reason=\"" + std::string(reason) + "\"}"),
                  1)
            << reason;
    }
    EXPECT_EQ(sample(during, "brindlemoor_connections_closed_at_limit_total"), 0);
    held.clear();

    // At the limit, both connections in the middle of a request (none waits
    // for one that could make room): the next closed at once.
    mConfig.maxConnections = 2;
    startServer();
    Raw first(mpServer->getPort());
    Raw second(mpServer->getPort());
    first.send("GET /ping HTTP/1.1\r\n");
    second.send("GET /ping HTTP/1.1\r\n");
    // Long enough for the front to read both, well within --request-seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Raw third(mpServer->getPort());
    third.awaitClose();
    first.awaitClose();
    second.awaitClose();
    EXPECT_EQ(sample(get("/metrics").body, "brindlemoor_connections_closed_at_limit_total"), 1);
    bool isLogged = false;
    for (const std::string& line : lines()) {
        isLogged = isLogged ||
                   line.find("event=refused client=127.0.0.1 reason=connection_limit") != std::string::npos;
    }
    EXPECT_TRUE(isLogged);
}

TEST_F(OperatorViewTest, AnAnswerLeftUnreadIsDroppedAsSlowAndAFileIsLoggedByItsPath) {
    const std::string web = mDir + "/web";
    std::filesystem::create_directories(web);
    std::ofstream(web + "/index.html") << "<!doctype html>\n";
    // Far more than the socket buffers on both sides hold.
    std::ofstream(web + "/large.bin") << std::string(16 << 20, 'x');
    mConfig.webDir = web;
    startServer();
    EXPECT_EQ(get("/index.html").status, 200);
    EXPECT_TRUE(isLogged(" event=access ")) << "no access line";
    EXPECT_TRUE(isLogged(" route=/ file=/index.html status=200 "));

    Raw reader(mpServer->getPort(), 4096);
    reader.send("GET /large.bin HTTP/1.1\r\nHost: x\r\n\r\n");
    // Never read: the answer stalls and is dropped after --request-seconds.
    const std::string series = "brindlemoor_http_refusals_total{reason=\"slow_answer\"}";
    const std::string after =
        awaitMetrics([&](const std::string& body) { return sample(body, series) >= 1; });
    EXPECT_EQ(sample(after, series), 1) << after;
    EXPECT_TRUE(isLogged(" level=warn event=refused client=127.0.0.1 reason=slow_answer"));
}

// Writes wait behind a transaction of another connection that holds the
// tables they write: on SQLite the counters wait for the writer, on
// PostgreSQL the pushes wait for their group while the connections of the
// groups being written stay lent.
TEST_F(OperatorViewTest, StoreGaugesShowWritesHeldBehindALock) {
    const bool isPostgres = !mConfig.postgres.empty();
    if (isPostgres) {
        // Beyond the four groups written at once, so that a fifth push still reads its history.
        mConfig.storeConnections = 8;
        mConfig.threads = 12;
        startServer();
    }
    std::vector<Player> players;
    for (int i = 0; i < 8; ++i) {
        players.push_back(signup("held" + std::to_string(i)));
    }
    advanceSeconds(300);
    const std::string before = get("/metrics").body;
    EXPECT_EQ(sample(before, "brindlemoor_store_queued_writes"), 0);

    sqlite3* pSqlite = nullptr;
    PGconn* pPostgres = nullptr;
    if (isPostgres) {
        pPostgres = PQconnectdb(mConfig.postgres.c_str());
        ASSERT_EQ(PQstatus(pPostgres), CONNECTION_OK) << PQerrorMessage(pPostgres);
        PGresult* locked = PQexec(pPostgres, "BEGIN; LOCK TABLE runs IN EXCLUSIVE MODE");
        ASSERT_EQ(PQresultStatus(locked), PGRES_COMMAND_OK) << PQerrorMessage(pPostgres);
        PQclear(locked);
    } else {
        // The store's writer waits up to 5 s for a lock: released well before.
        ASSERT_EQ(sqlite3_open(mConfig.dbPath.c_str(), &pSqlite), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(pSqlite, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const std::string queued = "brindlemoor_store_queued_writes";
    std::vector<int> results(players.size(), 99);
    std::vector<std::thread> pushes;
    std::string during;
    // One write at a time until one waits: the first ones are already with
    // the writer (or in the groups being written), the next one queues. The
    // in-process rankings take one push at a time: counters on SQLite.
    const std::string write = isPostgres ? path("api/rankings/push/", {"600", "500", "3", "3", text("1")})
                                         : path("api/gamers/setcounter/", {"1", "7"});
    for (size_t i = 0; i < players.size(); ++i) {
        pushes.emplace_back([this, &players, &results, &write, i] {
            httplib::Client client(mpServer->getUrl().substr(0, mpServer->getUrl().size() - 1));
            client.set_read_timeout(60, 0);
            httplib::Headers headers = {{"Cookie", players[i].cookie}};
            auto answer = client.Get(write, headers);
            if (answer) {
                rapidjson::Document json;
                json.Parse(answer->body.c_str());
                results[i] = json.IsObject() && json.HasMember("result") ? json["result"].GetInt() : 98;
            }
        });
        during = awaitMetrics([&](const std::string& body) { return sample(body, queued) >= 1; }, 20);
        if (sample(during, queued) >= 1) {
            break;
        }
    }
    EXPECT_GE(sample(during, queued), 1) << during;
    if (isPostgres) {
        EXPECT_GE(sample(during, "brindlemoor_store_connections{state=\"in_use\"}"), 1) << during;
        PQclear(PQexec(pPostgres, "COMMIT"));
        PQfinish(pPostgres);
    } else {
        sqlite3_exec(pSqlite, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(pSqlite);
    }
    for (std::thread& push : pushes) {
        push.join();
    }
    for (size_t i = 0; i < pushes.size(); ++i) {
        EXPECT_EQ(results[i], 0) << i;
    }
    const std::string idle = "brindlemoor_store_connections{state=\"in_use\"}";
    const std::string after = awaitMetrics(
        [&](const std::string& body) { return sample(body, queued) == 0 && sample(body, idle) == 0; });
    EXPECT_EQ(sample(after, queued), 0) << after;
    EXPECT_EQ(sample(after, idle), 0) << after;
}

// Redis lost its data while another instance holds the claim to build each
// set again: every type answers -3 and shows rebuilding until the claims go.
TEST_F(OperatorViewTest, RankingGaugesFollowARebuildAfterRedisCameBackEmpty) {
    if (mConfig.redis.empty()) {
        GTEST_SKIP() << "runs with Redis rankings";
    }
    Player viewer = signup("watcher");
    Server::Storage::RedisClient redis;
    std::string error;
    ASSERT_TRUE(redis.open(mConfig.redis, 1, error)) << error;
    std::vector<Server::Storage::RedisClient::Command> emptied = {{"MULTI"}, {"FLUSHALL"}};
    for (int type = 1; type <= 3; ++type) {
        emptied.push_back({"SET", Server::RedisRankings::key(type, "building"), "elsewhere", "PX", "60000"});
    }
    emptied.push_back({"EXEC"});
    ASSERT_EQ(redis.pipeline(emptied).size(), emptied.size());

    auto isEach = [](const std::string& body, const char* name, double value) {
        for (int type = 1; type <= 3; ++type) {
            if (sample(body, std::string(name) + "{type=\"" + std::to_string(type) + "\"}") != value) {
                return false;
            }
        }
        return true;
    };
    const std::string during = awaitMetrics([&](const std::string& body) {
        return isEach(body, "brindlemoor_ranking_ready", 0) &&
               isEach(body, "brindlemoor_ranking_rebuilding", 1);
    });
    EXPECT_TRUE(isEach(during, "brindlemoor_ranking_ready", 0)) << during;
    EXPECT_TRUE(isEach(during, "brindlemoor_ranking_rebuilding", 1)) << during;
    EXPECT_EQ(get(path("api/rankings/get/", {"1", "0", "10"}), viewer.cookie).result(), -3);

    for (int type = 1; type <= 3; ++type) {
        redis.command({"DEL", Server::RedisRankings::key(type, "building")});
    }
    const std::string after = awaitMetrics([&](const std::string& body) {
        return isEach(body, "brindlemoor_ranking_ready", 1) &&
               isEach(body, "brindlemoor_ranking_rebuilding", 0);
    });
    EXPECT_TRUE(isEach(after, "brindlemoor_ranking_ready", 1)) << after;
    EXPECT_TRUE(isEach(after, "brindlemoor_ranking_rebuilding", 0)) << after;
    EXPECT_EQ(get(path("api/rankings/get/", {"1", "0", "10"}), viewer.cookie).result(), 0);
}

// The front's refusals of shares and framing: each a warning line naming the
// client and a count under its reason, as the others.
TEST_F(OperatorViewTest, EachShareAndFramingRefusalIsLoggedAndCounted) {
    struct Case {
        const char* reason;
        std::function<void(Server::Config&)> configure;
        std::function<void(int port)> provoke;
    };
    const Case cases[] = {
        {"transfer_coding", [](Server::Config&) {},
         [](int port) {
             Raw raw(port);
             raw.send(
                 "POST /ping HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: xchunked\r\nContent-Length: "
                 "2\r\n\r\nok");
             raw.awaitClose();
         }},
        {"first_request_late", [](Server::Config& config) { config.firstRequestSeconds = 1; },
         [](int port) {
             Raw silent(port);
             silent.awaitClose();
         }},
        {"address_share", [](Server::Config& config) { config.connectionsPerAddress = 2; },
         [](int port) {
             Raw first(port);
             Raw second(port);
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
             Raw third(port);
             third.awaitClose();
         }},
        {"idle_closed", [](Server::Config& config) { config.maxConnections = 1; },
         [](int port) {
             Raw waiting(port);
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
             Raw newcomer(port);
             waiting.awaitClose();
         }},
        {"proxy_line", [](Server::Config& config) { config.balancers = "127.0.0.1"; },
         [](int port) {
             Raw raw(port);
             raw.send("PROXY TCP4 203.0.113.7\r\n");
             raw.awaitClose();
         }},
    };
    const Server::Config base = mConfig;
    for (const Case& refusal : cases) {
        mConfig = base;
        refusal.configure(mConfig);
        startServer();
        refusal.provoke(mpServer->getPort());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string metrics = get("/metrics").body;
        EXPECT_EQ(sample(metrics,
                         "brindlemoor_http_refusals_total{reason=\"" + std::string(refusal.reason) + "\"}"),
                  1)
            << refusal.reason;
        bool isLogged = false;
        for (const std::string& line : lines()) {
            isLogged = isLogged || line.find(" level=warn event=refused client=127.0.0.1 reason=" +
                                             std::string(refusal.reason)) != std::string::npos;
        }
        EXPECT_TRUE(isLogged) << refusal.reason;
    }
}

}  // namespace

}  // namespace ServerTest
