#include "Server/Base/RateLimit.h"

#include <algorithm>
#include <mutex>

namespace Server {

namespace {

constexpr int64_t HOUR_MS = 3600 * 1000;

}  // namespace

// A generic cell rate: each use moves the key's time of use forward by one
// interval from now at the earliest; a key may go on while that time stays
// within an hour of now.
bool RateLimit::take(const std::string& key, int64_t nowMs) {
    if (mPerHour <= 0) {
        return false;
    }
    const int64_t interval = std::max<int64_t>(1, HOUR_MS / mPerHour);
    std::lock_guard<Mutex> lock(mMutex);
    if (mShares.size() >= mKeysAtMost) {
        forgetRested(nowMs);
    }
    Share& share = mShares[key];
    int64_t next = std::max(share.usedUntilMs, nowMs) + interval;
    if (next - nowMs > HOUR_MS) {
        return false;
    }
    share.usedUntilMs = next;
    return true;
}

void RateLimit::forgetRested(int64_t nowMs) {
    for (auto share = mShares.begin(); share != mShares.end();) {
        share = share->second.usedUntilMs <= nowMs ? mShares.erase(share) : std::next(share);
    }
    // Past the bound even so (a flood from ever new addresses): start afresh
    // rather than grow without end.
    if (mShares.size() >= mKeysAtMost) {
        mShares.clear();
    }
}

}  // namespace Server
