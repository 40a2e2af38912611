/*
 * Keeps each ranking type as an in-memory index of (value, run id) keys over the store, which
 * holds the lasting data. rebuild() fills the indexes; after that push() commits to the store
 * first and then updates them, and catchUp() takes in removals recorded in the store. getOwn() and
 * getPage() find positions in the indexes and take the rows from a sharded cache, or from the
 * store on a miss. mMutex guards the indexes, each shard has its own lock, and PlayerGate lets one
 * push per player through at a time.
 */
#include "Server/Rankings/InProcessRankings.h"

#include <chrono>
#include <mutex>

#include "Server/Base/Coroutine.h"

namespace Server {

using Storage::Status;

InProcessRankings::InProcessRankings(Storage::Store& store) : mStore(store) {}

// The exclusive lock is held over all types, so readers never see some rankings rebuilt and others
// not yet. Types count from 1 and the index array from 0, hence type - 1 throughout.
bool InProcessRankings::rebuild(std::string& error) {
    std::unique_lock<SharedMutex> lock(mMutex);
    // The mark before the bests: a removal in between is then applied twice,
    // which changes nothing.
    int64_t seen = 0;
    if (mStore.getLastRemoval(seen) != Status::OK) {
        error = "cannot read the ranking removals";
        return false;
    }
    mSeenRemoval = seen;
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        std::vector<RankKey> keys;
        Status status = mStore.forEachBest(type, [&keys](const Storage::Best& best) {
            keys.push_back(RankKey{best.value, best.runId});
        });
        if (status != Status::OK) {
            error = "cannot read ranking " + std::to_string(type);
            return false;
        }
        mIndexes[type - 1].build(std::move(keys));
    }
    return true;
}

void InProcessRankings::catchUp() {
    // One look at the store per millisecond at most, in nanoseconds. With the last look at
    // 5000000, a call at 5400000 returns and one at 6200000 goes on.
    const int64_t LOOK_NS = 1000000;
    int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
    int64_t looked = mLookedAt.load(std::memory_order_relaxed);
    // Of several threads that find the time has come, the exchange lets one through; the others
    // carry on with the indexes as they are.
    if (now - looked < LOOK_NS || !mLookedAt.compare_exchange_strong(looked, now)) {
        return;
    }
    std::vector<Storage::Removal> removals;
    // After a failed read mSeenRemoval has not moved, so a later look asks for the same removals
    // again.
    if (mStore.getRemovalsAfter(mSeenRemoval, removals) != Status::OK || removals.empty()) {
        return;
    }
    std::unique_lock<SharedMutex> lock(mMutex);
    for (const Storage::Removal& removal : removals) {
        // Another thread may have applied these between the read and the lock. The mark follows
        // each seq, so the list must come in ascending order or a removal would be skipped.
        if (removal.seq <= mSeenRemoval) {
            continue;
        }
        if (removal.type >= 1 && removal.type <= Storage::RANKING_TYPE_COUNT) {
            mIndexes[removal.type - 1].erase(RankKey{removal.value, removal.runId});
        }
        mSeenRemoval = removal.seq;
    }
    lock.unlock();
    // A run still best of another type is read again when shown.
    for (const Storage::Removal& removal : removals) {
        forgetRow(removal.runId);
    }
}

// All or nothing: one missing row empties entries and returns false, and the caller reads
// everything from the store. An empty id list returns true with no entries.
bool InProcessRankings::keptRows(const std::vector<int64_t>& runIds, int64_t offset,
                                 std::vector<Entry>& entries) const {
    entries.clear();
    entries.reserve(runIds.size());
    for (int64_t runId : runIds) {
        RowShard& shard = rowShard(runId);
        std::lock_guard<Mutex> lock(shard.mutex);
        auto kept = shard.rows.find(runId);
        if (kept == shard.rows.end()) {
            entries.clear();
            return false;
        }
        Entry entry;
        // Ranks count from 1: with offset 20, the third row finds two entries before it and gets
        // 20 + 2 + 1 = 23.
        entry.rank = offset + static_cast<int64_t>(entries.size()) + 1;
        entry.ranked = kept->second;
        entries.push_back(std::move(entry));
    }
    return true;
}

void InProcessRankings::keepRows(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        RowShard& shard = rowShard(entry.ranked.runId);
        std::lock_guard<Mutex> lock(shard.mutex);
        // emplace leaves a row that another reader has already kept untouched.
        shard.rows.emplace(entry.ranked.runId, entry.ranked);
    }
}

void InProcessRankings::forgetRow(int64_t runId) {
    RowShard& shard = rowShard(runId);
    std::lock_guard<Mutex> lock(shard.mutex);
    shard.rows.erase(runId);
}

Status InProcessRankings::push(int64_t gamerId, const Storage::Run& run, int64_t& runId) {
    catchUp();
    // One push of a player at a time, from the read of the old bests to the
    // index update, so two of them cannot both replace the same best; other
    // players' pushes go on meanwhile and share the commits.
    PlayerGate::Pass pass(mGate, gamerId);
    int64_t values[Storage::RANKING_TYPE_COUNT];
    Storage::Best olds[Storage::RANKING_TYPE_COUNT];
    bool hasOld[Storage::RANKING_TYPE_COUNT] = {};
    // One bit per type, type 1 being the lowest: better in types 1 and 2 gives binary 11, or 3.
    unsigned improved = 0;
    // Only FAILED stops the push. For any other status hasOld tells which types have a best, and a
    // type without one counts as improved.
    if (mStore.getBests(gamerId, olds, hasOld) == Status::FAILED) {
        return Status::FAILED;
    }
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        values[type - 1] = valueOf(type, run);
        // An equal value keeps the older best: it was reached first.
        if (!hasOld[type - 1] || values[type - 1] > olds[type - 1].value) {
            improved |= 1u << (type - 1);
        }
    }
    // Called even when nothing improved. If it does not return OK, the indexes stay untouched and
    // still match the store.
    Status status = mStore.addRun(gamerId, run, values, improved, runId);
    if (status != Status::OK) {
        return status;
    }
    // Committed: the index follows under a short lock of its own.
    std::unique_lock<SharedMutex> lock(mMutex);
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        if ((improved & (1u << (type - 1))) == 0) {
            continue;
        }
        RankIndex& index = mIndexes[type - 1];
        if (hasOld[type - 1]) {
            // The old key goes before the new one comes in, or the player would hold two places in
            // this ranking.
            index.erase(RankKey{olds[type - 1].value, olds[type - 1].runId});
        }
        index.insert(RankKey{values[type - 1], runId});
    }
    lock.unlock();
    // A replaced best's row goes once no type holds its run any more.
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        if ((improved & (1u << (type - 1))) == 0 || !hasOld[type - 1]) {
            continue;
        }
        // Looks for a type this push did not improve whose best is the same run. If run 7 was best
        // in types 1 and 2 and only type 1 improved, type 2 still shows run 7 and its row stays.
        bool isStillBest = false;
        for (int other = 1; other <= Storage::RANKING_TYPE_COUNT; ++other) {
            isStillBest = isStillBest || (hasOld[other - 1] && (improved & (1u << (other - 1))) == 0 &&
                                          olds[other - 1].runId == olds[type - 1].runId);
        }
        if (!isStillBest) {
            forgetRow(olds[type - 1].runId);
        }
    }
    return Status::OK;
}

// A player's entry in mTaken means the gate is taken, and its queue holds those waiting. If the
// emplace adds the entry, the caller has the gate without waiting.
void InProcessRankings::PlayerGate::enter(int64_t gamerId) {
    {
        std::lock_guard<Mutex> lock(mMutex);
        if (mTaken.emplace(gamerId, std::deque<std::function<void()>>()).second) {
            return;
        }
    }
    Coroutine::await([this, gamerId](Coroutine::Resume resume) {
        // The lock was released after the first try, so the holder may have left since. Without
        // this second look the caller could queue behind nobody and never be woken.
        std::unique_lock<Mutex> lock(mMutex);
        auto taken = mTaken.find(gamerId);
        if (taken == mTaken.end()) {
            mTaken.emplace(gamerId, std::deque<std::function<void()>>());
            lock.unlock();
            resume();
        } else {
            // leave() hands the gate over with the wake-up.
            taken->second.push_back(std::move(resume));
        }
    });
}

// With someone waiting, the entry stays in the map while the first in the queue is woken, so a
// newcomer cannot slip in between. With nobody waiting, it is erased and the gate is free.
void InProcessRankings::PlayerGate::leave(int64_t gamerId) {
    std::unique_lock<Mutex> lock(mMutex);
    auto taken = mTaken.find(gamerId);
    if (taken == mTaken.end()) {
        return;
    }
    if (taken->second.empty()) {
        mTaken.erase(taken);
        return;
    }
    std::function<void()> next = std::move(taken->second.front());
    taken->second.pop_front();
    // Unlocked before the wake-up, because the resumed code may come back to this gate and need
    // the same mutex.
    lock.unlock();
    next();
}

// getOwn() relies on 0 meaning that the key is not in the index; real ranks start at 1.
int64_t InProcessRankings::rankOf(int type, const Storage::Best& best) const {
    std::shared_lock<SharedMutex> lock(mMutex);
    return mIndexes[type - 1].rankOf(RankKey{best.value, best.runId});
}

Status InProcessRankings::getOwn(int type, int64_t gamerId, Entry& entry) {
    catchUp();
    Storage::Best best;
    Status status = mStore.getBest(type, gamerId, best);
    if (status != Status::OK) {
        return status;
    }
    entry.rank = rankOf(type, best);
    if (entry.rank == 0) {
        // A push of the player is between its commit and the index: once it
        // is through, the best and the index agree again.
        PlayerGate::Pass pass(mGate, gamerId);
        status = mStore.getBest(type, gamerId, best);
        if (status != Status::OK) {
            return status;
        }
        entry.rank = rankOf(type, best);
    }
    // Still absent with the player's pushes held off, so this is reported as a failure and not as
    // rank 0.
    if (entry.rank == 0) {
        return Status::FAILED;
    }
    std::vector<Entry> kept;
    // keptRows() adds 1 to the offset, so rank 5 is passed as 4. Only the row is taken from the
    // result.
    if (keptRows({best.runId}, entry.rank - 1, kept)) {
        entry.ranked = std::move(kept[0].ranked);
        return Status::OK;
    }
    status = mStore.getRankedRun(best.runId, entry.ranked);
    if (status == Status::OK) {
        keepRows({entry});
    }
    return status;
}

// offset counts from 0: offset 20 with count 10 covers positions 20 to 29, shown as ranks 21 to
// 30.
Status InProcessRankings::getPage(int type, int64_t offset, int64_t count, std::vector<Entry>& entries) {
    catchUp();
    entries.clear();
    std::vector<int64_t> runIds;
    {
        // Runs are only added while the server runs, so the rows of these
        // ids are there after the lock too.
        std::shared_lock<SharedMutex> lock(mMutex);
        const RankIndex& index = mIndexes[type - 1];
        for (int64_t position = offset; position < offset + count; ++position) {
            RankKey key;
            // Past the end of the ranking the page simply comes out shorter, or empty, with status
            // OK.
            if (!index.at(position, key)) {
                break;
            }
            runIds.push_back(key.runId);
        }
    }
    if (keptRows(runIds, offset, entries)) {
        return Status::OK;
    }
    // The index lock is already released here, so a slow read does not hold up pushes.
    Status status = readPage(mStore, runIds, offset, entries);
    if (status == Status::OK) {
        keepRows(entries);
    }
    return status;
}

// type must lie between 1 and RANKING_TYPE_COUNT, as in the other queries, since it picks the
// index without a check.
int64_t InProcessRankings::size(int type) const {
    std::shared_lock<SharedMutex> lock(mMutex);
    return mIndexes[type - 1].size();
}

}  // namespace Server
