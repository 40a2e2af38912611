// The rankings shared through Redis, driven by hand beside a store of their
// own: the order of equal values, the repair of a best that reached the
// store but not Redis, a Redis that lost everything, and two servers pushing
// for one player at once.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "Server/Rankings/RedisRankings.h"
#include "Server/Storage/MeasuredStore.h"
#include "Server/Storage/Postgres/PostgresStore.h"
#include "Support/ServerBackend.h"
#include "Support/TempDir.h"

namespace ServerTest {

using Server::RedisRankings;
using Server::Storage::Status;

TEST(RedisMemberTest, EqualValuesRankTheEarlierRunFirstInRedisOrder) {
    // ZREVRANGE gives equal scores in descending member order.
    const int64_t ids[] = {1, 2, 9, 10, 4096, 4097, int64_t(1) << 40, INT64_MAX - 1};
    for (size_t i = 0; i < sizeof(ids) / sizeof(ids[0]); ++i) {
        int64_t back = 0;
        ASSERT_TRUE(RedisRankings::runIdOf(RedisRankings::member(ids[i]), back));
        EXPECT_EQ(back, ids[i]);
        if (i > 0) {
            EXPECT_GT(RedisRankings::member(ids[i - 1]), RedisRankings::member(ids[i])) << ids[i];
        }
    }
    int64_t ignored = 0;
    for (const char* bad : {"", "7ffffffffffffffe0", "7fffffffffffffxe", "8000000000000000"}) {
        EXPECT_FALSE(RedisRankings::runIdOf(bad, ignored)) << bad;
    }
}

class RedisRankingsTest : public ::testing::Test {
protected:
    // One server's view: its own connections to the shared store and Redis.
    struct Instance {
        Server::Storage::PostgresStore store;
        // What the rankings asked the store, to see which reads reach it.
        std::mutex mutex;
        std::vector<std::string> calls;
        Server::Storage::MeasuredStore measured{store, [this](const char* operation, double, bool) {
                                                    std::lock_guard<std::mutex> lock(mutex);
                                                    calls.push_back(operation);
                                                }};
        Server::Storage::RedisClient redis;
        // Read from when opened with a replica; counts the reads it answered.
        Server::Storage::RedisClient replica;
        std::atomic<int> replicaReads{0};
        // The scripts the primary ran for it (pages and ranks among them).
        std::atomic<int> primaryScripts{0};
        std::unique_ptr<RedisRankings> rankings;

        std::vector<std::string> takeCalls() {
            std::lock_guard<std::mutex> lock(mutex);
            return std::move(calls);
        }
    };

    void SetUp() override {
        if (!TestSupport::ServerBackend::isPostgres()) {
            GTEST_SKIP() << "runs with the PostgreSQL and Redis backend";
        }
        ASSERT_FALSE(mTemp.path().empty());
        mDir = mTemp.path();
        std::string error;
        ASSERT_TRUE(mBackend.start(mDir, error)) << error;
        mFirst = open();
        ASSERT_TRUE(mFirst->rankings->maintain());
    }

    void TearDown() override {
        mFirst.reset();
        mBackend.stop();
    }

    std::unique_ptr<Instance> open(const std::string& replicaAddress = std::string()) {
        auto instance = std::make_unique<Instance>();
        std::string error;
        EXPECT_TRUE(instance->store.open(mBackend.getConninfo(), 2, error)) << error;
        EXPECT_TRUE(instance->redis.open(mBackend.getRedisAddress(), 2, error)) << error;
        std::atomic<int>& scripts = instance->primaryScripts;
        instance->redis.setObserver([&scripts](const std::string& command, double, bool) {
            if (command == "EVALSHA" || command == "EVAL") {
                ++scripts;
            }
        });
        std::vector<Server::Storage::RedisClient*> replicas;
        if (!replicaAddress.empty()) {
            EXPECT_TRUE(instance->replica.open(replicaAddress, 2, error)) << error;
            std::atomic<int>& reads = instance->replicaReads;
            instance->replica.setObserver([&reads](const std::string& command, double, bool) {
                if (command == "EVALSHA" || command == "EVAL") {
                    ++reads;
                }
            });
            replicas.push_back(&instance->replica);
        }
        instance->rankings = std::make_unique<RedisRankings>(
            instance->measured, instance->redis, [this] { return mNowSeconds * 1000; }, replicas);
        return instance;
    }

    int64_t player(const std::string& name) {
        Server::Storage::Account account;
        EXPECT_EQ(mFirst->store.createAccount(name, static_cast<int64_t>(mNames.size()) + 1000, "d-" + name,
                                              account),
                  Status::OK);
        mNames[account.id] = name;
        return account.id;
    }

    static Server::Storage::Run run(int64_t score) {
        Server::Storage::Run run;
        run.score1 = score;
        run.score2 = score;
        run.score3 = score;
        return run;
    }

    int64_t push(Instance& instance, int64_t gamerId, int64_t score) {
        Server::Storage::Run pushed = run(score);
        pushed.modified = mNowSeconds;
        int64_t runId = 0;
        EXPECT_EQ(instance.rankings->push(gamerId, pushed, runId), Status::OK);
        return runId;
    }

    // "name:value" of type 1 from the top; "failed" when the page fails.
    std::string page(Instance& instance) {
        std::vector<Server::Rankings::Entry> entries;
        if (instance.rankings->getPage(1, 0, 20, entries) != Status::OK) {
            return "failed";
        }
        std::string text;
        for (const auto& entry : entries) {
            text += (text.empty() ? "" : " ") + mNames[entry.ranked.gamerId] + ":" +
                    std::to_string(entry.ranked.run.score1);
        }
        return text;
    }

    // Every field a page entry and a rank show, for the page from the top
    // and each player's own entry of type 2.
    std::string shown(Instance& instance, const std::vector<int64_t>& gamers) {
        std::vector<Server::Rankings::Entry> entries;
        if (instance.rankings->getPage(2, 0, 20, entries) != Status::OK) {
            return "failed";
        }
        for (int64_t gamer : gamers) {
            Server::Rankings::Entry own;
            if (instance.rankings->getOwn(2, gamer, own) != Status::OK) {
                return "failed own";
            }
            entries.push_back(own);
        }
        std::string text;
        for (const auto& entry : entries) {
            const Server::Storage::RankedRun& r = entry.ranked;
            text += std::to_string(entry.rank) + " " + std::to_string(r.runId) + " " +
                    std::to_string(r.gamerId) + " " + r.name + " " + std::to_string(r.run.score1) + " " +
                    std::to_string(r.run.score2) + " " + std::to_string(r.run.score3) + " " +
                    std::to_string(r.run.score4) + " [" + r.run.score5 + "] " +
                    std::to_string(r.run.modified) + "\n";
        }
        return text;
    }

    // Players whose runs have every field distinct, the free text included.
    std::vector<int64_t> pushVaried() {
        std::vector<int64_t> gamers;
        const char* heroes[] = {"", "a,b,c", "7,8", "名前 \"q\"\n"};
        for (int i = 0; i < 4; ++i) {
            int64_t gamer = player("p" + std::to_string(i) + (i == 3 ? ",9" : ""));
            Server::Storage::Run pushed;
            pushed.score1 = 10 + i;
            pushed.score2 = 100 - i * 7;
            pushed.score3 = i;
            pushed.score4 = 1000 + i;
            pushed.score5 = heroes[i];
            pushed.modified = mNowSeconds + i;
            int64_t runId = 0;
            EXPECT_EQ(mFirst->rankings->push(gamer, pushed, runId), Status::OK);
            gamers.push_back(gamer);
        }
        return gamers;
    }

    static bool reads(const std::vector<std::string>& calls) {
        for (const std::string& call : calls) {
            if (call == "getRankedRuns" || call == "getBestRun") {
                return true;
            }
        }
        return false;
    }

    void dropCatchUpClaims() {
        for (int type = 1; type <= 3; ++type) {
            mFirst->redis.command({"DEL", RedisRankings::key(type, "catching-up")});
        }
    }

    TestSupport::TempDir mTemp{"brindlemoor-redis-rankings"};
    std::string mDir;
    TestSupport::ServerBackend mBackend;
    std::unique_ptr<Instance> mFirst;
    std::map<int64_t, std::string> mNames;
    int64_t mNowSeconds = 1798000000;
};

TEST_F(RedisRankingsTest, TiesGoToWhoReachedTheValueFirstAndAnEqualPushKeepsTheOldBest) {
    int64_t a = player("a");
    int64_t b = player("b");
    int64_t c = player("c");
    push(*mFirst, b, 50);
    push(*mFirst, a, 50);
    push(*mFirst, c, 70);
    push(*mFirst, b, 50);  // equal: b keeps the run that reached 50 first
    EXPECT_EQ(page(*mFirst), "c:70 b:50 a:50");
    Server::Rankings::Entry own;
    ASSERT_EQ(mFirst->rankings->getOwn(1, a, own), Status::OK);
    EXPECT_EQ(own.rank, 3);
}

TEST_F(RedisRankingsTest, ABestThatReachedOnlyTheStoreIsCaughtUp) {
    int64_t a = player("a");
    int64_t b = player("b");
    push(*mFirst, a, 100);
    // A server that died between its commit and Redis.
    Server::Storage::Run lost = run(200);
    lost.modified = mNowSeconds;
    int64_t values[3] = {200, 200, 200};
    int64_t runId = 0;
    ASSERT_EQ(mFirst->store.addRun(b, lost, values, 7, runId), Status::OK);
    EXPECT_EQ(page(*mFirst), "a:100");
    mNowSeconds += 3;
    dropCatchUpClaims();
    mFirst->rankings->maintain();
    EXPECT_EQ(page(*mFirst), "b:200 a:100");
}

TEST_F(RedisRankingsTest, ARankingMissingOrMarkedStaleIsRebuiltWithThePushesMadeMeanwhile) {
    int64_t a = player("a");
    int64_t b = player("b");
    int64_t c = player("c");
    push(*mFirst, a, 10);
    push(*mFirst, b, 30);
    // Redis comes back empty: the ranking fails until it is built again, and
    // a push made meanwhile is kept by the store.
    std::string error;
    mBackend.redis().stop();
    push(*mFirst, c, 20);
    ASSERT_TRUE(mBackend.redis().start(mDir, error)) << error;
    EXPECT_EQ(page(*mFirst), "failed");
    EXPECT_TRUE(mFirst->rankings->maintain());
    EXPECT_EQ(page(*mFirst), "b:30 c:20 a:10");
    // Marked stale by the operator: it keeps serving until the new set is in.
    ASSERT_TRUE(mFirst->rankings->markStale(1));
    EXPECT_EQ(page(*mFirst), "b:30 c:20 a:10");
    EXPECT_TRUE(mFirst->rankings->maintain());
    EXPECT_EQ(mFirst->redis.command({"EXISTS", RedisRankings::key(1, "stale")})->integer, 0);
    EXPECT_EQ(page(*mFirst), "b:30 c:20 a:10");
}

TEST_F(RedisRankingsTest, PagesAndRanksAfterRedisCameBackEmptyShowWhatTheStoreHoldsWithoutAskingIt) {
    std::vector<int64_t> gamers = pushVaried();
    // Answered by the store, which is the truth to compare with.
    mFirst->redis.command({"DEL", RedisRankings::key(2, "rows"), "brindlemoor:names"});
    std::string truth = shown(*mFirst, gamers);
    ASSERT_NE(truth.find("名前 \"q\"\n"), std::string::npos) << truth;
    std::string error;
    mBackend.redis().stop();
    ASSERT_TRUE(mBackend.redis().start(mDir, error)) << error;
    // The first rounds find the connections the old Redis closed.
    bool isReady = false;
    for (int round = 0; round < 4 && !isReady; ++round) {
        isReady = mFirst->rankings->maintain();
    }
    EXPECT_TRUE(isReady);
    mFirst->takeCalls();
    EXPECT_EQ(shown(*mFirst, gamers), truth);
    EXPECT_FALSE(reads(mFirst->takeCalls()));
    // A push after the rebuild shows at once, its name read once.
    int64_t late = player("late");
    push(*mFirst, late, 500);
    std::vector<Server::Rankings::Entry> top;
    ASSERT_EQ(mFirst->rankings->getPage(2, 0, 1, top), Status::OK);
    ASSERT_EQ(top.size(), size_t(1));
    EXPECT_EQ(top[0].ranked.name, "late");
    EXPECT_EQ(top[0].ranked.run.score2, 500);
    mFirst->takeCalls();
    ASSERT_EQ(mFirst->rankings->getPage(2, 0, 1, top), Status::OK);
    EXPECT_EQ(top[0].ranked.name, "late");
    EXPECT_FALSE(reads(mFirst->takeCalls()));
}

TEST_F(RedisRankingsTest, AMissingOrDamagedDisplayRowIsReadFromTheStoreAndFilledIn) {
    std::vector<int64_t> gamers = pushVaried();
    std::string truth = shown(*mFirst, gamers);
    mFirst->takeCalls();
    EXPECT_EQ(shown(*mFirst, gamers), truth);
    EXPECT_FALSE(reads(mFirst->takeCalls()));
    Server::Rankings::Entry own;
    ASSERT_EQ(mFirst->rankings->getOwn(2, gamers[1], own), Status::OK);
    std::string rows = RedisRankings::key(2, "rows");
    std::string member = RedisRankings::member(own.ranked.runId);
    const std::vector<std::vector<std::string>> damages = {
        {"HDEL", rows, member},
        {"HSET", rows, member, "12,x"},
        {"HDEL", "brindlemoor:names", std::to_string(gamers[1])},
    };
    for (const auto& damage : damages) {
        ASSERT_TRUE(mFirst->redis.command(damage)) << damage[0];
        EXPECT_EQ(shown(*mFirst, gamers), truth) << damage[0];
        EXPECT_TRUE(reads(mFirst->takeCalls())) << damage[0];
        EXPECT_EQ(shown(*mFirst, gamers), truth) << damage[0];
        EXPECT_FALSE(reads(mFirst->takeCalls())) << damage[0];
    }
}

TEST_F(RedisRankingsTest, TwoServersPushingForOnePlayerAtOnceKeepTheLargerBestOnce) {
    std::unique_ptr<Instance> second = open();
    int64_t a = player("a");
    for (int round = 0; round < 20; ++round) {
        int64_t low = 1000 + round * 10;
        std::thread first([&] { push(*mFirst, a, low); });
        std::thread other([&] { push(*second, a, low + 5); });
        first.join();
        other.join();
        EXPECT_EQ(page(*mFirst), "a:" + std::to_string(low + 5)) << round;
        Server::Storage::Best best;
        ASSERT_EQ(mFirst->store.getBest(1, a, best), Status::OK);
        EXPECT_EQ(best.value, low + 5);
    }
    EXPECT_EQ(mFirst->redis.command({"ZCARD", RedisRankings::key(1)})->integer, 1);
}

TEST_F(RedisRankingsTest, PushesFromManyThreadsAtOnceEachKeepTheirRunAndTheLargestBest) {
    // Pushes committed together: each keeps its own run and id, text that
    // means something in an array literal comes back as sent, and a player
    // pushing from every thread keeps the largest value.
    const int threads = 12;
    const int rounds = 15;
    const std::string hero = "a\"b\\c,{d} NULL";
    std::vector<int64_t> own;
    for (int t = 0; t < threads; ++t) {
        own.push_back(player("own" + std::to_string(t)));
    }
    int64_t shared = player("shared");
    std::vector<std::vector<int64_t>> runIds(threads);
    std::vector<std::thread> pushers;
    for (int t = 0; t < threads; ++t) {
        pushers.emplace_back([&, t] {
            for (int i = 1; i <= rounds; ++i) {
                for (int64_t gamer : {own[t], shared}) {
                    Server::Storage::Run pushed = run(t * 100 + i + (gamer == shared ? 50 : 0));
                    pushed.score5 = hero;
                    pushed.modified = mNowSeconds;
                    int64_t runId = 0;
                    EXPECT_EQ(mFirst->rankings->push(gamer, pushed, runId), Status::OK);
                    runIds[t].push_back(runId);
                }
            }
        });
    }
    for (std::thread& pusher : pushers) {
        pusher.join();
    }
    std::set<int64_t> distinct;
    for (const auto& ids : runIds) {
        distinct.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(distinct.size(), size_t(threads * rounds * 2));
    for (int t = 0; t < threads; ++t) {
        Server::Rankings::Entry entry;
        ASSERT_EQ(mFirst->rankings->getOwn(1, own[t], entry), Status::OK);
        EXPECT_EQ(entry.ranked.run.score1, t * 100 + rounds) << t;
        EXPECT_EQ(entry.ranked.run.score5, hero);
        std::vector<Server::Storage::RankedRun> runs;
        ASSERT_EQ(mFirst->store.getRuns(own[t], 100, runs), Status::OK);
        ASSERT_EQ(runs.size(), size_t(rounds));
        for (int i = 0; i < rounds; ++i) {
            // Newest first, each with the id its push answered.
            EXPECT_EQ(runs[i].runId, runIds[t][(rounds - 1 - i) * 2]) << t << " " << i;
            EXPECT_EQ(runs[i].run.score1, t * 100 + rounds - i);
        }
    }
    Server::Rankings::Entry top;
    ASSERT_EQ(mFirst->rankings->getOwn(1, shared, top), Status::OK);
    EXPECT_EQ(top.ranked.run.score1, (threads - 1) * 100 + rounds + 50);
    EXPECT_EQ(top.rank, 1);
}

// A replica of the test's Redis: pages and ranks are read from it while it
// is caught up, a player's rank right after his push is exact even while it
// lags, and reads go on from the primary without it.
TEST_F(RedisRankingsTest, ReadsGoToACaughtUpReplicaAndOwnRanksStayExactAfterOwnPushes) {
    // The primary sends its copy at once rather than after gathering replicas.
    mFirst->redis.command({"CONFIG", "SET", "repl-diskless-sync-delay", "0"});
    TestSupport::RedisProcess replicaProcess;
    std::string error;
    ASSERT_TRUE(replicaProcess.start(
        mDir, error, 0, {"--replicaof", "127.0.0.1", std::to_string(mBackend.redis().getPort())}))
        << error;
    std::unique_ptr<Instance> reading = open(replicaProcess.getAddress());
    // Rounds of upkeep until one finds the replica caught up.
    auto waitFresh = [&reading] {
        for (int round = 0; round < 100; ++round) {
            if (reading->rankings->checkReplicas()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    ASSERT_TRUE(waitFresh());
    int64_t a = player("a");
    int64_t b = player("b");
    push(*mFirst, a, 40);
    // Each push answers once the replica holds it (or it is read from no
    // more): the next rank read is the new one.
    for (int64_t score = 50; score < 90; score += 10) {
        push(*reading, b, score);
        Server::Rankings::Entry own;
        ASSERT_EQ(reading->rankings->getOwn(1, b, own), Status::OK);
        EXPECT_EQ(own.rank, 1);
        EXPECT_EQ(own.ranked.run.score1, score);
    }
    ASSERT_TRUE(waitFresh());
    int readsBefore = reading->replicaReads.load();
    EXPECT_EQ(page(*reading), "b:80 a:40");
    EXPECT_GT(reading->replicaReads.load(), readsBefore);

    // A replica that does not take a push in time (stopped) is read from
    // no more: the push's rank comes from the primary.
    ASSERT_EQ(::kill(replicaProcess.getPid(), SIGSTOP), 0);
    push(*reading, a, 100);
    readsBefore = reading->replicaReads.load();
    Server::Rankings::Entry own;
    ASSERT_EQ(reading->rankings->getOwn(1, a, own), Status::OK);
    EXPECT_EQ(own.rank, 1);
    EXPECT_EQ(own.ranked.run.score1, 100);
    EXPECT_EQ(page(*reading), "a:100 b:80");
    EXPECT_EQ(reading->replicaReads.load(), readsBefore);
    ASSERT_EQ(::kill(replicaProcess.getPid(), SIGCONT), 0);
    // Caught up again, it serves again.
    ASSERT_TRUE(waitFresh());
    EXPECT_EQ(page(*reading), "a:100 b:80");
    EXPECT_GT(reading->replicaReads.load(), readsBefore);

    // Gone: its check finds it so, and pages and pushes go on without it.
    replicaProcess.stop();
    EXPECT_FALSE(reading->rankings->checkReplicas());
    push(*reading, b, 120);
    EXPECT_EQ(page(*reading), "b:120 a:100");
}

TEST_F(RedisRankingsTest, ACachedPageIsAnsweredUntilItsTimeIsUpOrAPushThroughTheInstance) {
    std::unique_ptr<Instance> caching = open();
    caching->rankings->setPageCacheMs(1000);
    int64_t a = player("a");
    int64_t b = player("b");
    push(*mFirst, a, 10);
    EXPECT_EQ(page(*caching), "a:10");
    // Pushed through another instance: this one answers what it read, and
    // reads again once the time is up.
    push(*mFirst, b, 20);
    EXPECT_EQ(page(*caching), "a:10");
    EXPECT_EQ(page(*mFirst), "b:20 a:10");
    mNowSeconds += 1;
    EXPECT_EQ(page(*caching), "b:20 a:10");
    // Pushed through this instance: its pages are read again at once.
    push(*mFirst, a, 30);
    EXPECT_EQ(page(*caching), "b:20 a:10");
    int64_t c = player("c");
    push(*caching, c, 5);
    EXPECT_EQ(page(*caching), "a:30 b:20 c:5");
    // Another page of the same type is another entry.
    std::vector<Server::Rankings::Entry> second;
    ASSERT_EQ(caching->rankings->getPage(1, 1, 1, second), Status::OK);
    ASSERT_EQ(second.size(), size_t(1));
    EXPECT_EQ(second[0].rank, 2);
    EXPECT_EQ(second[0].ranked.gamerId, b);
}

// Kept until Redis tells of a change: a page pushed to through another
// instance is read again as soon as the notice comes, and meanwhile
// answered from memory without asking Redis, however long.
TEST_F(RedisRankingsTest, APageKeptUntilItsRankingChangesIsReadAgainWhenRedisTellsOfTheChange) {
    std::unique_ptr<Instance> caching = open();
    caching->rankings->setPageNotices({mBackend.getRedisAddress()});
    caching->rankings->start(std::chrono::seconds(3));
    for (int i = 0; i < 300 && !caching->rankings->isHearingChanges(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(caching->rankings->isHearingChanges());
    int64_t a = player("a");
    int64_t b = player("b");
    push(*mFirst, a, 10);
    // Answered from memory once no notice is still on its way.
    auto isKept = [&caching, this](const std::string& expected) {
        for (int i = 0; i < 200; ++i) {
            int before = caching->primaryScripts.load();
            bool isSame = page(*caching) == expected && page(*caching) == expected;
            if (isSame && caching->primaryScripts.load() == before) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    auto isShownSoon = [&caching, this](const std::string& expected) {
        for (int i = 0; i < 200; ++i) {
            if (page(*caching) == expected) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    EXPECT_TRUE(isKept("a:10"));
    push(*mFirst, b, 20);
    EXPECT_TRUE(isShownSoon("b:20 a:10"));
    EXPECT_TRUE(isKept("b:20 a:10"));
    // No time limit: the clock moving on changes nothing.
    mNowSeconds += 3600;
    EXPECT_TRUE(isKept("b:20 a:10"));
    push(*mFirst, a, 30);
    EXPECT_TRUE(isShownSoon("a:30 b:20"));
    caching->rankings->stop();
}

TEST(RedisNoticesTest, TheChannelOfAKeyOfARankingNamesItsType) {
    const struct {
        const char* channel;
        int type;
    } CASES[] = {
        {"__keyspace@0__:brindlemoor:ranking:1", 1},
        {"__keyspace@12__:brindlemoor:ranking:3:who", 3},
        {"__keyspace@0__:brindlemoor:ranking:", 0},
        {"__keyspace@0__:brindlemoor:ranking:2x", 0},
        {"__keyspace@0__:brindlemoor:names", 0},
        {"__keyevent@0__:zadd", 0},
        {"brindlemoor:ranking:1", 0},
    };
    for (const auto& one : CASES) {
        EXPECT_EQ(Server::RedisNotices::typeOf(one.channel, "brindlemoor:ranking:"), one.type) << one.channel;
    }
}

}  // namespace ServerTest
