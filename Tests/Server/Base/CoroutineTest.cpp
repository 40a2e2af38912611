// Coroutines of request handlers: a wait suspends the handler, not its
// thread. The fixture is one event-loop thread (the test's own), so a wait
// that held the thread would show as writes done one after the other, or as
// a hang.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Server/Base/Coroutine.h"
#include "Server/Rankings/InProcessRankings.h"
#include "Server/Storage/Sqlite/SqliteStore.h"
#include "Support/TempDir.h"

namespace ServerTest {

namespace Coroutine = Server::Coroutine;
using Server::Storage::Status;

// Steps posted from any thread, run one at a time on the thread that calls run().
class Loop {
public:
    Coroutine::Schedule schedule() {
        return [this](std::function<void()> step) {
            std::lock_guard<std::mutex> lock(mMutex);
            mSteps.push_back(std::move(step));
            mPosted.notify_one();
        };
    }

    void post(std::function<void()> step) { schedule()(std::move(step)); }

    // Coroutines 0 to count - 1, each started by a step of its own on this loop.
    void startEach(int count, const std::function<void(int)>& body) {
        for (int i = 0; i < count; ++i) {
            post([this, &body, i] { Coroutine::start([&body, i] { body(i); }, schedule()); });
        }
    }

    // Runs steps until done() holds after one; false when none came for 10 s.
    bool runUntil(const std::function<bool()>& done) {
        while (!done()) {
            std::unique_lock<std::mutex> lock(mMutex);
            if (!mPosted.wait_for(lock, std::chrono::seconds(10), [this] { return !mSteps.empty(); })) {
                return false;
            }
            std::function<void()> step = std::move(mSteps.front());
            mSteps.pop_front();
            lock.unlock();
            step();
        }
        return true;
    }

private:
    std::mutex mMutex;
    std::condition_variable mPosted;
    std::deque<std::function<void()>> mSteps;
};

TEST(CoroutineTest, AWaitFreesTheThreadAndGoesOnWhereItStopped) {
    Loop loop;
    std::vector<std::string> events;
    Coroutine::Resume wake;
    bool isFinished = false;
    Coroutine::start(
        [&] {
            int local = 41;
            events.push_back("a waits");
            Coroutine::await([&](Coroutine::Resume resume) { wake = std::move(resume); });
            events.push_back("a goes on with " + std::to_string(local + 1));
            isFinished = true;
        },
        loop.schedule());
    // Back on the thread at once, the coroutine suspended.
    events.push_back("thread free");
    EXPECT_TRUE(Coroutine::isInside() == false);
    std::thread other([&wake] { wake(); });
    other.join();
    ASSERT_TRUE(loop.runUntil([&] { return isFinished; }));
    EXPECT_EQ(events, (std::vector<std::string>{"a waits", "thread free", "a goes on with 42"}));
}

TEST(CoroutineTest, ManySuspendedAtOnceKeepTheirOwnStacksAndAFailureEndsOnlyItsOwn) {
    Loop loop;
    const int count = 300;
    std::vector<Coroutine::Resume> wakes(count);
    std::vector<int> seen(count, -1);
    int finished = 0;
    for (int i = 0; i < count; ++i) {
        Coroutine::start(
            [&, i] {
                std::string mine(200, static_cast<char>('a' + i % 26));
                Coroutine::await([&wakes, i](Coroutine::Resume resume) { wakes[i] = std::move(resume); });
                ++finished;
                if (i % 7 == 0) {
                    throw std::runtime_error("a handler's failure");
                }
                seen[i] = mine == std::string(200, static_cast<char>('a' + i % 26)) ? i : -2;
            },
            loop.schedule());
    }
    // Woken from other threads in the reverse order.
    std::thread waker([&wakes] {
        for (int i = count - 1; i >= 0; --i) {
            wakes[i]();
        }
    });
    waker.join();
    ASSERT_TRUE(loop.runUntil([&] { return finished == count; }));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(seen[i], i % 7 == 0 ? -1 : i) << i;
    }
}

TEST(CoroutineTest, AwaitOutsideACoroutineWaitsInPlace) {
    std::atomic<bool> isWoken{false};
    std::thread waker;
    Coroutine::await([&](Coroutine::Resume resume) {
        waker = std::thread([&isWoken, resume = std::move(resume)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            isWoken = true;
            resume();
        });
    });
    EXPECT_TRUE(isWoken);
    waker.join();
}

class CoroutineStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(mTemp.path().empty());
        mDir = mTemp.path();
        std::string error;
        ASSERT_TRUE(mStore.open(mDir + "/store.db", error)) << error;
    }

    void TearDown() override { mStore.close(); }

    TestSupport::TempDir mTemp{"brindlemoor-coroutine-test"};
    std::string mDir;
    Server::Storage::SqliteStore mStore;
};

TEST_F(CoroutineStoreTest, WritesOfOneThreadsCoroutinesShareCommits) {
    Loop loop;
    const int count = 64;
    int started = 0;
    int startedAtFirstAnswer = 0;
    int answered = 0;
    std::vector<Status> statuses(count, Status::FAILED);
    std::function<void(int)> write = [&](int i) {
        ++started;
        statuses[i] = mStore.setCounter(1000 + i, 1, i);
        if (answered++ == 0) {
            startedAtFirstAnswer = started;
        }
    };
    loop.startEach(count, write);
    ASSERT_TRUE(loop.runUntil([&] { return answered == count; }));
    // A write that held the thread would be answered before the next one started.
    EXPECT_GT(startedAtFirstAnswer, 1);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(statuses[i], Status::OK);
        int64_t value = -1;
        EXPECT_EQ(mStore.getCounter(1000 + i, 1, value), Status::OK);
        EXPECT_EQ(value, i);
    }
}

TEST_F(CoroutineStoreTest, PushesOfOnePlayerWaitTheirTurnWithoutHoldingTheThread) {
    Server::InProcessRankings board(mStore);
    std::string error;
    ASSERT_TRUE(board.rebuild(error)) << error;
    Server::Storage::Account account;
    ASSERT_EQ(mStore.createAccount("twice", 100000002, "digest", account), Status::OK);
    Loop loop;
    const int count = 8;
    int answered = 0;
    std::vector<Status> statuses(count, Status::FAILED);
    std::function<void(int)> push = [&](int i) {
        Server::Storage::Run run;
        run.score1 = 100 * (i + 1);
        run.score2 = 10;
        run.score3 = 1;
        run.score4 = 1;
        run.score5 = "1";
        run.modified = 1000 + i;
        int64_t runId = 0;
        statuses[i] = board.push(account.id, run, runId);
        ++answered;
    };
    loop.startEach(count, push);
    // With one thread, a push that blocked it at its player's gate would never let the one ahead finish.
    ASSERT_TRUE(loop.runUntil([&] { return answered == count; }));
    for (Status status : statuses) {
        EXPECT_EQ(status, Status::OK);
    }
    Server::Storage::Best best;
    ASSERT_EQ(mStore.getBest(1, account.id, best), Status::OK);
    EXPECT_EQ(best.value, 100 * count);
    EXPECT_EQ(board.size(1), 1);
}

TEST_F(CoroutineStoreTest, ReadsSharedByARequestSeeOneSnapshotUntilItsOwnWriteOrItsEnd) {
    ASSERT_EQ(mStore.setCounter(1, 1, 10), Status::OK);
    int64_t value = 0;
    {
        Server::Storage::Store::SharedReads shared(mStore);
        ASSERT_EQ(mStore.getCounter(1, 1, value), Status::OK);
        // Committed by another thread meanwhile: not in this snapshot.
        std::thread([this] { EXPECT_EQ(mStore.setCounter(1, 1, 11), Status::OK); }).join();
        EXPECT_EQ(mStore.getCounter(1, 1, value), Status::OK);
        EXPECT_EQ(value, 10);
        // The reads after the request's own write see it, and the one before.
        ASSERT_EQ(mStore.setCounter(2, 1, 20), Status::OK);
        EXPECT_EQ(mStore.getCounter(1, 1, value), Status::OK);
        EXPECT_EQ(value, 11);
        EXPECT_EQ(mStore.getCounter(2, 1, value), Status::OK);
        EXPECT_EQ(value, 20);
    }
    // Coroutines of one thread, each sharing its reads and suspending at its
    // write: the sharing ends at the wait, so no reader stays locked (a lock
    // held there would abort) and each sees its own write after it.
    Loop loop;
    const int count = 16;
    int answered = 0;
    std::vector<int64_t> seen(count, -1);
    std::function<void(int)> request = [&](int i) {
        Server::Storage::Store::SharedReads shared(mStore);
        int64_t before = 0;
        mStore.getCounter(1, 1, before);
        mStore.setCounter(100 + i, 1, i);
        mStore.getCounter(100 + i, 1, seen[i]);
        ++answered;
    };
    loop.startEach(count, request);
    ASSERT_TRUE(loop.runUntil([&] { return answered == count; }));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(seen[i], i);
    }
    EXPECT_EQ(mStore.occupancy().connectionsInUse, 0);
}

}  // namespace ServerTest
