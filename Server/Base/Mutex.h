#pragma once

#include <mutex>
#include <shared_mutex>

namespace Server {

// The server's locks: std::mutex and std::shared_mutex that also count, per
// thread, the locks the thread holds, so that a coroutine which suspends
// while it holds one is caught at its wait (Coroutine::await aborts) instead
// of deadlocking the next coroutine on that thread, or unlocking on another
// thread. They meet Lockable (and SharedLockable), so std::lock_guard,
// std::unique_lock, std::shared_lock and std::condition_variable_any take
// them. The count is kept in every build: it is one thread-local add.
class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

    // The locks of either kind the calling thread holds now.
    static int heldByThisThread();

private:
    std::mutex mMutex;
};

class SharedMutex {
public:
    SharedMutex() = default;
    SharedMutex(const SharedMutex&) = delete;
    SharedMutex& operator=(const SharedMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();
    void lock_shared();
    bool try_lock_shared();
    void unlock_shared();

private:
    std::shared_mutex mMutex;
};

}  // namespace Server
