#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Server {

// Hears from Redis servers (a primary and its replicas) of each change to
// the rankings' sets, through keyspace notifications, on a thread of its
// own: an instance then keeps a page until its ranking changes. It turns on
// the notices it needs in each server's configuration (keeping the others)
// and subscribes again after a lost connection; while any server is not
// heard from, isHearing() is false and the caller may not rely on notices.
class RedisNotices {
public:
    // Called on the listening thread with the ranking type that changed, or
    // 0 when a server may have changed anything unheard (a new subscription).
    using Changed = std::function<void(int type)>;

    RedisNotices() = default;
    ~RedisNotices() { stop(); }
    RedisNotices(const RedisNotices&) = delete;
    RedisNotices& operator=(const RedisNotices&) = delete;

    // Addresses as RedisClient takes them; the set keys are "PREFIX<type>".
    void start(std::vector<std::string> addresses, std::string prefix, Changed changed);
    void stop();
    bool isHearing() const { return mIsHearing.load(std::memory_order_acquire); }

    // The ranking type a notice's channel names, 0 for none: the channel of
    // a key "PREFIX<type>" or "PREFIX<type>:<part>" in any database.
    static int typeOf(const std::string& channel, const std::string& prefix);

private:
    void listen();

    std::vector<std::string> mAddresses;
    std::string mPrefix;
    Changed mChanged;
    std::thread mThread;
    int mStopFd = -1;
    std::atomic<bool> mIsHearing{false};
};

}  // namespace Server
