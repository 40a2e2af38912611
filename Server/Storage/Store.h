#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Server {
namespace Storage {

enum class Status {
    OK,
    NOT_FOUND,
    NAME_TAKEN,
    NUMBER_TAKEN,
    FAILED,
};

struct Account {
    int64_t id = 0;
    int64_t gamerNumber = 0;
    std::string name;
    bool isBanned = false;
};

// One finished run as pushed by a player.
struct Run {
    int64_t score1 = 0;
    int64_t score2 = 0;
    int64_t score3 = 0;
    int64_t score4 = 0;
    std::string score5;
    int64_t modified = 0;  // seconds since the epoch
    // The run's replay in the game's wire text; empty when the push had none.
    // Written with the run, read back only by getReplay.
    std::string replay;
};

// A run as a ranking shows it, with the name of its player.
struct RankedRun {
    int64_t runId = 0;
    int64_t gamerId = 0;
    std::string name;
    Run run;
};

// A player's best of one ranking type.
struct Best {
    int64_t runId = 0;
    int64_t value = 0;
    int64_t gamerId = 0;  // filled by forEachBest and forEachBestSince
};

// What the push rules need to know of a player before a push.
struct PushHistory {
    bool isBanned = false;
    // Since when the player may have been running: his last accepted push,
    // else his first session. 0 when not known (then no time is assumed).
    int64_t windowStartMs = 0;
};

// A push that the rules refused, kept for the operator with the rule it broke.
struct RefusedPush {
    int64_t id = 0;
    int64_t gamerId = 0;
    std::string name;
    std::string rule;
    Run run;  // run.modified: when it was refused
};

// A best taken out of a ranking by an operator; seq grows with each one, so
// a running server patches its index with those after the last it saw.
struct Removal {
    int64_t seq = 0;
    int type = 0;
    int64_t runId = 0;
    int64_t value = 0;
};

// Counters and messages belong either to a player or to the application.
constexpr int64_t APPLICATION_OWNER = 0;

// Ranking types are numbered 1 to this on the wire and here.
constexpr int RANKING_TYPE_COUNT = 3;

// A player written by a bulk load: his account and one run, which is his
// best of every type with values[t-1].
struct LoadedPlayer {
    int64_t gamerNumber = 0;
    std::string name;
    std::string uuidDigest;
    Run run;
    int64_t values[RANKING_TYPE_COUNT] = {};
};

// Everything the server keeps. Secrets arrive here only as digests. Each call
// is atomic and safe from several threads; an implementation on another
// database server can take this one's place without the request handling
// noticing. A write may suspend the calling coroutine until it is committed
// (Server/Base/Coroutine.h), so no server lock may be held across one.
class Store {
public:
    virtual ~Store() = default;

    // Lets the reads the calling thread makes from now share one read
    // transaction, until endSharedReads, its next write or its next wait:
    // one snapshot and one start of a transaction for a request's reads.
    // A store without such transactions ignores it. Returns a number for
    // endSharedReads, 0 when reads were already shared.
    virtual uint64_t beginSharedReads() { return 0; }
    virtual void endSharedReads(uint64_t /*shared*/) {}

    // Shares the reads of a scope.
    class SharedReads {
    public:
        explicit SharedReads(Store& store) : mStore(store), mShared(store.beginSharedReads()) {}
        ~SharedReads() {
            if (mShared) {
                mStore.endSharedReads(mShared);
            }
        }
        SharedReads(const SharedReads&) = delete;
        SharedReads& operator=(const SharedReads&) = delete;

    private:
        Store& mStore;
        uint64_t mShared;
    };

    // Accounts. Account ids are positive.
    // Suspends the calling coroutine.
    virtual Status createAccount(const std::string& name, int64_t gamerNumber, const std::string& uuidDigest,
                                 Account& account) = 0;
    virtual Status findAccountByUuid(const std::string& uuidDigest, Account& account) = 0;
    virtual Status findAccountByName(const std::string& name, Account& account) = 0;
    virtual Status findAccountById(int64_t gamerId, Account& account) = 0;
    // Pushes of a banned account are refused; the account (and so its name) stays.
    // Suspends the calling coroutine.
    virtual Status banAccount(int64_t gamerId) = 0;

    // Counters and messages that were never set read as NOT_FOUND.
    virtual Status getCounter(int64_t owner, int index, int64_t& value) = 0;
    // Suspends the calling coroutine.
    virtual Status setCounter(int64_t owner, int index, int64_t value) = 0;
    virtual Status getMessage(int64_t owner, int index, std::string& text) = 0;
    // Suspends the calling coroutine.
    virtual Status setMessage(int64_t owner, int index, const std::string& text) = 0;

    // Points: the balance moves by delta unless it would leave [0, limit];
    // then NOT_FOUND and nothing changes.
    // Suspends the calling coroutine.
    virtual Status changePoints(int64_t gamerId, int64_t delta, int64_t limit, const std::string& reason,
                                int64_t at, int64_t& balance) = 0;

    // Sessions, keyed by the digest of the cookie's token.
    // Suspends the calling coroutine.
    virtual Status createSession(const std::string& tokenDigest, int64_t gamerId, int64_t expiresAtMs) = 0;
    virtual Status findSession(const std::string& tokenDigest, int64_t nowMs, int64_t& gamerId) = 0;
    // Suspends the calling coroutine.
    virtual Status deleteExpiredSessions(int64_t nowMs) = 0;
    // Ends the account's sessions but the one kept and the keep - 1 others
    // latest to expire.
    // Suspends the calling coroutine.
    virtual Status endOldestSessions(int64_t gamerId, const std::string& keptDigest, int64_t keep) = 0;

    // Rankings: a run is recorded and, in the same transaction, becomes the
    // player's best of each type whose bit is set in improvedTypes (bit t-1
    // for type t) with values[t-1]; the player's push window starts again
    // at run.modified.
    // Suspends the calling coroutine.
    virtual Status addRun(int64_t gamerId, const Run& run, const int64_t (&values)[RANKING_TYPE_COUNT],
                          unsigned improvedTypes, int64_t& runId) = 0;
    virtual Status getBest(int type, int64_t gamerId, Best& best) = 0;
    // A player's bests of every type (isFound false for a type he has none
    // of), read together: a push reads them all.
    virtual Status getBests(int64_t gamerId, Best (&bests)[RANKING_TYPE_COUNT],
                            bool (&isFound)[RANKING_TYPE_COUNT]) {
        for (int type = 1; type <= RANKING_TYPE_COUNT; ++type) {
            Status status = getBest(type, gamerId, bests[type - 1]);
            if (status == Status::FAILED) {
                return status;
            }
            isFound[type - 1] = status == Status::OK;
        }
        return Status::OK;
    }
    virtual Status getRankedRun(int64_t runId, RankedRun& ranked) = 0;
    // The replay pushed with a run (empty for a run pushed without one).
    virtual Status getReplay(int64_t runId, std::string& replay) = 0;
    // A player's best of a type with its run (his own rank); NOT_FOUND before
    // any push. A store on a database server reads both in one round trip.
    virtual Status getBestRun(int type, int64_t gamerId, Best& best, RankedRun& ranked) {
        Status status = getBest(type, gamerId, best);
        return status == Status::OK ? getRankedRun(best.runId, ranked) : status;
    }
    // Several runs in the order of the ids, read together (a ranking page);
    // NOT_FOUND when one is missing.
    virtual Status getRankedRuns(const std::vector<int64_t>& runIds, std::vector<RankedRun>& rankeds) = 0;
    // Every best of a type, in no particular order, to rebuild the index.
    virtual Status forEachBest(int type, const std::function<void(const Best&)>& visit) = 0;
    // The bests of a type whose run was pushed at or after the time (seconds,
    // as Run::modified), so that a ranking kept outside the store can catch
    // up with writes it missed; a store without a faster way visits them all.
    virtual Status forEachBestSince(int type, int64_t since, const std::function<void(const Best&)>& visit) {
        (void)since;
        return forEachBest(type, visit);
    }
    // The bests of a type (pushed at or after *since when given) each with
    // its run, for a ranking kept outside the store that shows its entries
    // without asking the store. A store without a join of its own reads the
    // runs after the bests.
    virtual Status forEachBestRun(int type, const int64_t* since,
                                  const std::function<void(const Best&, const RankedRun&)>& visit) {
        std::vector<Best> bests;
        auto keep = [&](const Best& best) { bests.push_back(best); };
        Status status = since ? forEachBestSince(type, *since, keep) : forEachBest(type, keep);
        for (size_t i = 0; status == Status::OK && i < bests.size(); ++i) {
            RankedRun ranked;
            status = getRankedRun(bests[i].runId, ranked);
            if (status == Status::OK) {
                visit(bests[i], ranked);
            } else if (status == Status::NOT_FOUND) {
                // Removed meanwhile.
                status = Status::OK;
            }
        }
        return status;
    }
    // A player's runs, newest first, at most limit.
    virtual Status getRuns(int64_t gamerId, int64_t limit, std::vector<RankedRun>& runs) = 0;

    // Push rules. A session opening starts the push window of an account that has none.
    // Suspends the calling coroutine.
    virtual Status startPushWindow(int64_t gamerId, int64_t atMs) = 0;
    virtual Status getPushHistory(int64_t gamerId, PushHistory& history) = 0;
    // Suspends the calling coroutine.
    virtual Status addRefusedPush(int64_t gamerId, const Run& run, const std::string& rule) = 0;
    // Newest first, at most limit; gamerId 0 for every player.
    virtual Status getRefusedPushes(int64_t gamerId, int64_t limit, std::vector<RefusedPush>& refused) = 0;

    // Operator: every run and best of the player leave the store, and each
    // best removed is logged as a Removal in the same transaction.
    // Suspends the calling coroutine.
    virtual Status removeRuns(int64_t gamerId, int64_t& removedRuns) = 0;
    // Removals with a seq above the given one, in seq order.
    virtual Status getRemovalsAfter(int64_t seq, std::vector<Removal>& removals) = 0;
    virtual Status getLastRemoval(int64_t& seq) = 0;

    // Bulk load, to fill a database for the load benchmark: count players,
    // player i made by make(i, player) (perhaps on a thread of the store's),
    // written in one transaction with the store's own statements, far faster
    // than signing each up and pushing. Their push windows are not known, as
    // for accounts from before they were kept. gamerIds gets their account
    // ids in order. All or nothing: a name or number taken fails the load.
    // Suspends the calling coroutine.
    virtual Status loadPlayers(size_t count, const std::function<void(size_t, LoadedPlayer&)>& make,
                               std::vector<int64_t>& gamerIds) = 0;

    // How busy the store's connections and its writer are now, for the
    // metrics; never waits on a database.
    struct Occupancy {
        int64_t connections = 0;
        int64_t connectionsInUse = 0;
        // Writes waiting for the writer or for their group's commit.
        int64_t queuedWrites = 0;
    };
    virtual Occupancy occupancy() const { return {}; }
};

}  // namespace Storage
}  // namespace Server
