#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Server/Rankings/Rankings.h"
#include "Server/Rankings/RedisClient.h"
#include "Server/Rankings/RedisNotices.h"
#include "Server/Storage/Store.h"

namespace Server {

// The rankings shared by every server instance: one Redis sorted set per
// type holding each player's best, beside the store, which stays the truth.
// A push commits to the store first, then updates the set. A set that is
// missing (Redis lost its data) or marked stale is built again from the
// store, one type at a time and by one instance at a time, while the other
// types keep serving; bests that reached the store but not Redis (a server
// that died between the two) are caught up from the store's recent bests.
//
// Keys, for type T: "brindlemoor:ranking:T" (the set), ":T:who" (player ->
// member), ":T:ready" (the set is complete), ":T:stale" (set by an operator
// to have it rebuilt while it keeps serving), ":T:building", ":T:next" and
// ":T:next:who" (a rebuild under way), ":T:synced" (the time up to which the
// set holds every best of the store), ":T:removed" (the last removal by an
// operator taken out of the set), ":T:rows" and ":T:next:rows" (member ->
// what its entry shows but the name, so that a page or a rank needs neither
// the store nor a second round trip), and "brindlemoor:names" (player ->
// name; a name never changes once taken). A row or name that Redis lacks is
// read from the store.
//
// With replicas, pages and ranks are read from them in turn, each only
// while its last check (every round of upkeep) found it linked and caught
// up with the primary; a push answers once every replica read from holds
// it (WAIT), so a player's rank right after his push is exact wherever he
// asks. A replica that did not take a push in time is read from no more
// until it has caught up again.
class RedisRankings : public Rankings {
public:
    RedisRankings(Storage::Store& store, Storage::RedisClient& redis, std::function<int64_t()> nowMs,
                  std::vector<Storage::RedisClient*> replicas = {});
    ~RedisRankings() override;
    RedisRankings(const RedisRankings&) = delete;
    RedisRankings& operator=(const RedisRankings&) = delete;

    // Builds what needs it and keeps watching, on a thread of its own;
    // waits at most the given time for the first round.
    void start(std::chrono::milliseconds wait);
    void stop();

    Storage::Status push(int64_t gamerId, const Storage::Run& run, int64_t& runId) override;
    Storage::Status getOwn(int type, int64_t gamerId, Entry& entry) override;
    Storage::Status getPage(int type, int64_t offset, int64_t count, std::vector<Entry>& entries) override;
    // As the last round of upkeep saw it (once a second).
    Shape shape(int type) const override;

    // One round of upkeep: rebuilds each type that is missing or stale,
    // catches the others up with the store. True when every type is ready.
    bool maintain();

    // Takes out of the sets the bests an operator removed from the store.
    void applyRemovals();
    // Has the type rebuilt by whichever server comes first, while it keeps serving.
    bool markStale(int type);
    // Finds which replicas are linked and caught up; true when all are.
    bool checkReplicas();
    // Keeps each page read for this long and answers it again from memory
    // (0: never); a push through this instance drops them. Before start.
    void setPageCacheMs(int64_t ms) { mPageCacheMs = ms; }
    // Keeps each page read until Redis tells of a change to its ranking,
    // heard from the primary and each replica at these addresses (keyspace
    // notices); while one of them is not heard from, only the time above
    // keeps a page. Before start.
    void setPageNotices(std::vector<std::string> addresses) { mNoticeAddresses = std::move(addresses); }
    // Whether every server given there is heard from now.
    bool isHearingChanges() const { return mNotices.isHearing(); }

    static std::string key(int type, const char* part = nullptr);
    // Members sort, among equal values, with the smaller run id last in
    // Redis's own order, so that a reverse range puts it first.
    static std::string member(int64_t runId);
    static bool runIdOf(const std::string& member, int64_t& runId);

private:
    // A best with what its entry shows.
    struct Shown {
        Storage::Best best;
        std::string row;
        std::string name;
    };
    static Shown shown(const Storage::Best& best, const Storage::RankedRun& ranked);
    static std::vector<std::string> applyKeys(int type);

    bool rebuild(int type);
    bool catchUp(int type);
    // Sends bests to the apply script; "live" for the served set, "next"
    // for a rebuild holding the token.
    bool apply(int type, const char* mode, const std::string& token, const std::vector<Shown>& bests);
    // Gives Redis the display rows and names it lacked, read from the store.
    void fill(int type, const std::vector<const Storage::RankedRun*>& rankeds);
    bool isReady(int type);
    // A page as Redis (or the store, for what Redis lacks) holds it now.
    Storage::Status readFromRedis(int type, int64_t offset, int64_t count, std::vector<Entry>& entries);
    // The next caught-up replica in turn, or the primary; the index read
    // from, -1 for the primary.
    Storage::RedisClient& reader(int& index);
    int freshReplicas() const;
    int64_t nowSeconds() const { return mNowMs() / 1000; }

    Storage::Store& mStore;
    Storage::RedisClient& mRedis;
    std::function<int64_t()> mNowMs;
    std::vector<Storage::RedisClient*> mReplicas;
    std::unique_ptr<std::atomic<bool>[]> mIsFresh;
    std::atomic<unsigned> mNextReplica{0};
    struct CachedPage {
        int64_t expiresMs = 0;
        // The changes of its ranking heard before it was read, when none
        // was heard while it was read; else -1.
        int64_t changes = -1;
        std::vector<Entry> entries;
    };
    int64_t mPageCacheMs = 0;
    std::vector<std::string> mNoticeAddresses;
    RedisNotices mNotices;
    // The changes heard of each ranking.
    std::atomic<int64_t> mChanges[Storage::RANKING_TYPE_COUNT] = {};
    std::mutex mPageMutex;
    std::unordered_map<uint64_t, CachedPage> mPages;
    std::thread mThread;
    // Taken by start, stop and the maintenance thread, never by a request.
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mIsStopping = false;
    bool mIsFirstRoundDone = false;
    // Each type's shape, from the upkeep thread for the metrics.
    struct SeenShape {
        std::atomic<int64_t> entries{0};
        std::atomic<bool> isReady{false};
        std::atomic<bool> isRebuilding{false};
    };
    SeenShape mShapes[Storage::RANKING_TYPE_COUNT];
};

}  // namespace Server
