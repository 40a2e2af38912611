// The rule that no server lock is held across a wait: a coroutine that
// suspends while it holds one ends the process at the wait, one that let its
// locks go before waiting goes on, and the counts behind the check stay right
// on each thread a coroutine passes through.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <shared_mutex>
#include <string>
#include <thread>

#include "Server/Base/Coroutine.h"
#include "Server/Base/Mutex.h"
#include "Server/Storage/Sqlite/SqliteStore.h"

namespace ServerTest {

namespace Coroutine = Server::Coroutine;

const char* const HELD_ACROSS_A_WAIT =
    "suspends while it holds 1 server lock.*no mutex may be held across a wait";

// A coroutine whose steps after a wait run at once on the thread that wakes it.
void runInline(std::function<void()> body) {
    Coroutine::start(std::move(body), [](std::function<void()> step) { step(); });
}

// Never woken: these coroutines are not meant to get past their wait.
void waitForever() {
    Coroutine::await([](Coroutine::Resume) {});
}

struct HeldLock {
    const char* name;
    std::function<void()> body;
};

void PrintTo(const HeldLock& held, std::ostream* out) { *out << held.name; }

class CoroutineLockDeathTest : public ::testing::TestWithParam<HeldLock> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(CoroutineLockDeathTest, ASuspendUnderAHeldLockEndsTheProcessNamingTheRule) {
    EXPECT_DEATH(runInline(GetParam().body), HELD_ACROSS_A_WAIT);
}

Server::Mutex gMutex;
Server::SharedMutex gSharedMutex;

INSTANTIATE_TEST_SUITE_P(
    Coroutine, CoroutineLockDeathTest,
    ::testing::Values(HeldLock{"Mutex",
                               [] {
                                   std::lock_guard<Server::Mutex> lock(gMutex);
                                   waitForever();
                               }},
                      HeldLock{"MutexTakenByTryLock",
                               [] {
                                   std::unique_lock<Server::Mutex> lock(gMutex, std::try_to_lock);
                                   waitForever();
                               }},
                      HeldLock{"SharedMutexWhole",
                               [] {
                                   std::unique_lock<Server::SharedMutex> lock(gSharedMutex);
                                   waitForever();
                               }},
                      HeldLock{"SharedMutexShared",
                               [] {
                                   std::shared_lock<Server::SharedMutex> lock(gSharedMutex);
                                   waitForever();
                               }},
                      // The wait hidden in an ordinary store call: a write
                      // suspends its caller until the batch is committed.
                      HeldLock{"StoreWrite",
                               [] {
                                   Server::Storage::SqliteStore store;
                                   std::string error;
                                   ASSERT_TRUE(store.open(":memory:", error)) << error;
                                   std::lock_guard<Server::Mutex> lock(gMutex);
                                   store.setCounter(1, 0, 5);
                               }}),
    [](const ::testing::TestParamInfo<HeldLock>& one) { return std::string(one.param.name); });

TEST(CoroutineLockTest, LocksLetGoBeforeTheWaitAndTakenAfterItOnAnotherThreadAreFine) {
    Coroutine::Resume wake;
    bool isFinished = false;
    int heldInside = -1;
    runInline([&] {
        {
            std::lock_guard<Server::Mutex> lock(gMutex);
            std::shared_lock<Server::SharedMutex> shared(gSharedMutex);
        }
        std::unique_lock<Server::Mutex> later(gMutex, std::defer_lock);
        Coroutine::await([&](Coroutine::Resume resume) { wake = std::move(resume); });
        later.lock();
        heldInside = Server::Mutex::heldByThisThread();
        later.unlock();
        // A second wait on the waking thread, with nothing held.
        Coroutine::await([](Coroutine::Resume resume) { resume(); });
        isFinished = true;
    });
    EXPECT_EQ(Server::Mutex::heldByThisThread(), 0);
    int heldOnWaker = -1;
    std::thread waker([&] {
        wake();
        heldOnWaker = Server::Mutex::heldByThisThread();
    });
    waker.join();
    EXPECT_TRUE(isFinished);
    EXPECT_EQ(heldInside, 1);
    EXPECT_EQ(heldOnWaker, 0);
    EXPECT_EQ(Server::Mutex::heldByThisThread(), 0);
}

TEST(CoroutineLockTest, ALockTheThreadHeldBeforeTheStepIsNotTheCoroutines) {
    Coroutine::Resume wake;
    bool isFinished = false;
    {
        std::lock_guard<Server::Mutex> lock(gMutex);
        runInline([&] {
            Coroutine::await([&](Coroutine::Resume resume) { wake = std::move(resume); });
            isFinished = true;
        });
        EXPECT_EQ(Server::Mutex::heldByThisThread(), 1);
    }
    wake();
    EXPECT_TRUE(isFinished);
}

TEST(CoroutineLockTest, AConditionVariableLetsTheLockGoWhileItWaits) {
    Server::Mutex mutex;
    std::condition_variable_any changed;
    bool isSet = false;
    int heldBySetter = -1;
    std::thread setter([&] {
        std::lock_guard<Server::Mutex> lock(mutex);
        heldBySetter = Server::Mutex::heldByThisThread();
        isSet = true;
        changed.notify_one();
    });
    {
        std::unique_lock<Server::Mutex> lock(mutex);
        changed.wait(lock, [&] { return isSet; });
        EXPECT_EQ(Server::Mutex::heldByThisThread(), 1);
    }
    setter.join();
    EXPECT_EQ(heldBySetter, 1);
    EXPECT_EQ(Server::Mutex::heldByThisThread(), 0);
}

}  // namespace ServerTest
