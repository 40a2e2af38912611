#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Server/Base/Mutex.h"
#include "Server/Rankings/RankIndex.h"
#include "Server/Rankings/Rankings.h"
#include "Server/Storage/Store.h"

namespace Server {

// The online rankings of one server: each player's best per type in the
// store, and beside it one order-statistic index per type in this process,
// so that a rank or a page at any offset costs O(log n) whatever the size of
// the ranking. The display rows of the bests read so far are kept beside the
// indexes, so that a page or a rank reads the store once per best, not once
// per request (runs never change once pushed, nor names once taken).
class InProcessRankings : public Rankings {
public:
    explicit InProcessRankings(Storage::Store& store);

    // Reads every best from the store into the indexes.
    bool rebuild(std::string& error);

    Storage::Status push(int64_t gamerId, const Storage::Run& run, int64_t& runId) override;
    Storage::Status getOwn(int type, int64_t gamerId, Entry& entry) override;
    Storage::Status getPage(int type, int64_t offset, int64_t count, std::vector<Entry>& entries) override;

    int64_t size(int type) const;
    Shape shape(int type) const override { return {size(type), true, false}; }

private:
    // Takes out of the indexes the bests that an operator removed from the
    // store since the last look, so ranks and pages agree with it within a
    // millisecond. One look a millisecond at most, by one thread: a look is
    // a read of the store, and a read for every request made the threads
    // queue for the database file's locks.
    void catchUp();
    int64_t rankOf(int type, const Storage::Best& best) const;
    // The kept rows of the ids, in order; false when one is not kept.
    bool keptRows(const std::vector<int64_t>& runIds, int64_t offset, std::vector<Entry>& entries) const;
    void keepRows(const std::vector<Entry>& entries);
    void forgetRow(int64_t runId);

    // One push of a player at a time. A push that finds its player's gate
    // taken waits its turn; in a coroutine the coroutine waits, not the
    // thread, since the push ahead holds the gate across its commit.
    class PlayerGate {
    public:
        class Pass {
        public:
            Pass(PlayerGate& gate, int64_t gamerId) : mGate(gate), mGamerId(gamerId) { mGate.enter(gamerId); }
            ~Pass() { mGate.leave(mGamerId); }
            Pass(const Pass&) = delete;
            Pass& operator=(const Pass&) = delete;

        private:
            PlayerGate& mGate;
            int64_t mGamerId;
        };

    private:
        // Suspends the calling coroutine while another push of the player runs.
        void enter(int64_t gamerId);
        void leave(int64_t gamerId);

        Mutex mMutex;
        // The players whose gate is taken, each with the waiters in line.
        std::unordered_map<int64_t, std::deque<std::function<void()>>> mTaken;
    };

    Storage::Store& mStore;
    std::atomic<int64_t> mSeenRemoval{0};
    // When the last look began, steady-clock nanoseconds.
    std::atomic<int64_t> mLookedAt{INT64_MIN / 2};
    RankIndex mIndexes[Storage::RANKING_TYPE_COUNT];
    // Guards the indexes only, never across a database call.
    mutable SharedMutex mMutex;
    PlayerGate mGate;
    // The kept rows in shards by run id, each under a lock of its own never
    // held across a store call: a page's rows being kept does not hold up
    // the pages read beside it.
    struct RowShard {
        Mutex mutex;
        std::unordered_map<int64_t, Storage::RankedRun> rows;
    };
    static constexpr size_t ROW_SHARD_COUNT = 64;
    RowShard& rowShard(int64_t runId) const {
        return mRowShards[static_cast<uint64_t>(runId) % ROW_SHARD_COUNT];
    }
    mutable RowShard mRowShards[ROW_SHARD_COUNT];
};

}  // namespace Server
