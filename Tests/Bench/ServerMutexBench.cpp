// What the server's counting locks cost over the standard ones they wrap: an
// uncontended lock and unlock, whole and shared, and a condition variable
// that takes any lock against the one tied to std::mutex (notified with no
// waiter, as a queue push mostly is).
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <shared_mutex>

#include "Server/Base/Mutex.h"

namespace {

template <typename Lock>
void lockAndUnlock(benchmark::State& state) {
    Lock mutex;
    int guarded = 0;
    for (auto _ : state) {
        std::lock_guard<Lock> lock(mutex);
        benchmark::DoNotOptimize(++guarded);
    }
}

template <typename Lock>
void lockShared(benchmark::State& state) {
    Lock mutex;
    int guarded = 0;
    for (auto _ : state) {
        std::shared_lock<Lock> lock(mutex);
        benchmark::DoNotOptimize(guarded);
    }
}

template <typename Lock, typename Condition>
void notifyUnderLock(benchmark::State& state) {
    Lock mutex;
    Condition changed;
    int guarded = 0;
    for (auto _ : state) {
        std::lock_guard<Lock> lock(mutex);
        benchmark::DoNotOptimize(++guarded);
        changed.notify_one();
    }
}

}  // namespace

BENCHMARK_TEMPLATE(lockAndUnlock, std::mutex);
BENCHMARK_TEMPLATE(lockAndUnlock, Server::Mutex);
BENCHMARK_TEMPLATE(lockAndUnlock, std::shared_mutex);
BENCHMARK_TEMPLATE(lockAndUnlock, Server::SharedMutex);
BENCHMARK_TEMPLATE(lockShared, std::shared_mutex);
BENCHMARK_TEMPLATE(lockShared, Server::SharedMutex);
BENCHMARK_TEMPLATE(notifyUnderLock, std::mutex, std::condition_variable);
BENCHMARK_TEMPLATE(notifyUnderLock, Server::Mutex, std::condition_variable_any);

BENCHMARK_MAIN();
