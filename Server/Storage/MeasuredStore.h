/*
 * Declares a store that stands in front of another one and can be used wherever a Store is
 * expected. Calls that answer with a Status are timed and reported to an observer, while the
 * shared read pair and the occupancy go straight to the inner store unreported. It keeps no data
 * of its own beyond the reference to that store and the observer, neither of which is replaced
 * after construction.
 */
#pragma once

#include <functional>

#include "Server/Storage/Store.h"

namespace Server {
namespace Storage {

// Any store with the time of each call reported, by operation and outcome,
// so that every backend shows its latency the same way.
class MeasuredStore : public Store {
public:
    using Observer = std::function<void(const char* operation, double seconds, bool isOk)>;

    // The inner store is borrowed, not owned, so it must outlive this object. The observer has to
    // hold a function: calling an empty one throws after the inner call has already been made.
    MeasuredStore(Store& inner, Observer observer) : mInner(inner), mObserver(std::move(observer)) {}

    // The inner store's number is returned as it is, so the value later given to endSharedReads is
    // one that the inner store itself handed out.
    uint64_t beginSharedReads() override { return mInner.beginSharedReads(); }
    void endSharedReads(uint64_t shared) override { mInner.endSharedReads(shared); }

    // A new timed operation needs its declaration here and a forwarding body that goes through
    // measure. The override keyword makes the compiler refuse a signature that no longer matches
    // the one in Store.
    Status createAccount(const std::string& name, int64_t gamerNumber, const std::string& uuidDigest,
                         Account& account) override;
    Status findAccountByUuid(const std::string& uuidDigest, Account& account) override;
    Status findAccountByName(const std::string& name, Account& account) override;
    Status findAccountById(int64_t gamerId, Account& account) override;
    Status getReplay(int64_t runId, std::string& replay) override;
    Status banAccount(int64_t gamerId) override;

    Status getCounter(int64_t owner, int index, int64_t& value) override;
    Status setCounter(int64_t owner, int index, int64_t value) override;
    Status getMessage(int64_t owner, int index, std::string& text) override;
    Status setMessage(int64_t owner, int index, const std::string& text) override;

    Status changePoints(int64_t gamerId, int64_t delta, int64_t limit, const std::string& reason, int64_t at,
                        int64_t& balance) override;

    Status createSession(const std::string& tokenDigest, int64_t gamerId, int64_t expiresAtMs) override;
    Status endOldestSessions(int64_t gamerId, const std::string& keptDigest, int64_t keep) override;
    Status findSession(const std::string& tokenDigest, int64_t nowMs, int64_t& gamerId) override;
    Status deleteExpiredSessions(int64_t nowMs) override;

    Status addRun(int64_t gamerId, const Run& run, const int64_t (&values)[RANKING_TYPE_COUNT],
                  unsigned improvedTypes, int64_t& runId) override;
    Status getBest(int type, int64_t gamerId, Best& best) override;
    Status getBests(int64_t gamerId, Best (&bests)[RANKING_TYPE_COUNT],
                    bool (&isFound)[RANKING_TYPE_COUNT]) override;
    Status getRankedRun(int64_t runId, RankedRun& ranked) override;
    Status getBestRun(int type, int64_t gamerId, Best& best, RankedRun& ranked) override;
    Status getRankedRuns(const std::vector<int64_t>& runIds, std::vector<RankedRun>& rankeds) override;
    Status forEachBest(int type, const std::function<void(const Best&)>& visit) override;
    Status forEachBestSince(int type, int64_t since, const std::function<void(const Best&)>& visit) override;
    Status forEachBestRun(int type, const int64_t* since,
                          const std::function<void(const Best&, const RankedRun&)>& visit) override;
    Status getRuns(int64_t gamerId, int64_t limit, std::vector<RankedRun>& runs) override;

    Status startPushWindow(int64_t gamerId, int64_t atMs) override;
    Status getPushHistory(int64_t gamerId, PushHistory& history) override;
    Status addRefusedPush(int64_t gamerId, const Run& run, const std::string& rule) override;
    Status getRefusedPushes(int64_t gamerId, int64_t limit, std::vector<RefusedPush>& refused) override;

    Status removeRuns(int64_t gamerId, int64_t& removedRuns) override;
    Status getRemovalsAfter(int64_t seq, std::vector<Removal>& removals) override;
    Status getLastRemoval(int64_t& seq) override;

    // Forwarded directly because measure fits neither its const nor its result, which is not a
    // Status.
    Occupancy occupancy() const override { return mInner.occupancy(); }
    Status loadPlayers(size_t count, const std::function<void(size_t, LoadedPlayer&)>& make,
                       std::vector<int64_t>& gamerIds) override;

private:
    // Only the source file can use this template, as its body is there and not in the header.
    template <typename Call>
    Status measure(const char* operation, const Call& call);

    Store& mInner;
    // Called without a lock, so if several threads use the store at once the observer must cope
    // with running on them together. The operation names it gets are string literals, so it may
    // keep the pointers.
    Observer mObserver;
};

}  // namespace Storage
}  // namespace Server
