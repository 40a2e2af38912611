#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "Server/Base/Mutex.h"

namespace Server {

// How often each key (a client address, an account) may do one thing: up to
// perHour at once, then one more each time a perHour-th of an hour passes.
// Keys that have their whole share again are forgotten, so that the table
// holds only the keys of late.
class RateLimit {
public:
    explicit RateLimit(int64_t perHour, size_t keysAtMost = 100000)
        : mPerHour(perHour), mKeysAtMost(keysAtMost) {}

    // True, and the use counted, when the key may go on at the time.
    bool take(const std::string& key, int64_t nowMs);

private:
    struct Share {
        // Each use takes one interval of time from here on; within an hour
        // of now, the key may go on.
        int64_t usedUntilMs = 0;
    };

    void forgetRested(int64_t nowMs);

    const int64_t mPerHour;
    const size_t mKeysAtMost;
    Mutex mMutex;
    std::unordered_map<std::string, Share> mShares;
};

}  // namespace Server
