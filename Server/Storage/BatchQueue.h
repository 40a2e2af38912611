#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace Server {
namespace Storage {

// A queue that one consumer thread takes whole, for batches. The consumer
// watches it awake for a moment before it sleeps: on a virtual machine waking
// a sleeping thread costs far more than that moment, and under load the next
// item comes within it.
template <typename T>
class BatchQueue {
public:
    static constexpr std::chrono::microseconds AWAKE{500};

    // Takes items again after a close.
    void open() {
        std::lock_guard<std::mutex> lock(mMutex);
        mIsClosed = false;
        mIsClosedSeen.store(false, std::memory_order_release);
    }

    // False once closed: the item was not taken.
    bool push(T item) {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mIsClosed) {
            return false;
        }
        mItems.push_back(std::move(item));
        mCount.store(mItems.size(), std::memory_order_release);
        if (mIsAsleep) {
            mArrived.notify_one();
        }
        return true;
    }

    template <typename Iterator>
    void pushAll(Iterator first, Iterator last) {
        std::lock_guard<std::mutex> lock(mMutex);
        mItems.insert(mItems.end(), first, last);
        mCount.store(mItems.size(), std::memory_order_release);
        if (mIsAsleep) {
            mArrived.notify_one();
        }
    }

    // Waits for items and moves them all into taken (emptied first). False
    // once the queue is closed and empty: what was pushed before the close
    // is still taken.
    bool takeAll(std::vector<T>& taken) {
        taken.clear();
        auto awakeUntil = std::chrono::steady_clock::now() + AWAKE;
        for (unsigned spin = 0;
             mCount.load(std::memory_order_acquire) == 0 && !mIsClosedSeen.load(std::memory_order_acquire);
             ++spin) {
            if (spin % 64 == 0 && std::chrono::steady_clock::now() >= awakeUntil) {
                break;
            }
            __builtin_ia32_pause();
        }
        std::unique_lock<std::mutex> lock(mMutex);
        mIsAsleep = true;
        mArrived.wait(lock, [this] { return !mItems.empty() || mIsClosed; });
        mIsAsleep = false;
        if (mItems.empty()) {
            return false;
        }
        taken.swap(mItems);
        mCount.store(0, std::memory_order_release);
        return true;
    }

    // Items pushed and not yet taken.
    size_t size() const { return mCount.load(std::memory_order_acquire); }

    void close() {
        std::lock_guard<std::mutex> lock(mMutex);
        mIsClosed = true;
        mIsClosedSeen.store(true, std::memory_order_release);
        mArrived.notify_one();
    }

private:
    // Never held by a coroutine: a write pushes from the begin of its await,
    // which runs once the coroutine is suspended, and the consumers are threads.
    std::mutex mMutex;
    std::condition_variable mArrived;
    std::vector<T> mItems;
    bool mIsClosed = false;
    bool mIsAsleep = false;
    // Read by the consumer while it is awake, without the lock.
    std::atomic<size_t> mCount{0};
    std::atomic<bool> mIsClosedSeen{false};
};

}  // namespace Storage
}  // namespace Server
