#pragma once

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Server/Base/Mutex.h"
#include "Server/Storage/ConnectionPool.h"
#include "Server/Storage/Store.h"

struct pg_conn;
struct pg_result;

namespace Server {
namespace Storage {

// The store on a PostgreSQL server, shared by any number of server
// instances: a small pool of connections, each with every statement
// prepared; each operation is one transaction with bound parameters, except
// that the pushes waiting at one moment commit together in one. A
// connection that the database dropped (a restart) is made again on its next
// use, so service returns by itself once the database is back. A best only
// ever moves up: a push whose value does not beat the stored best leaves it,
// whatever improvedTypes says, so servers pushing for one player at once
// cannot lower it.
class PostgresStore : public Store {
public:
    PostgresStore();
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    // Connects with a libpq connection string, then creates or migrates the
    // schema (one server at a time, under an advisory lock).
    bool open(const std::string& conninfo, int connections, std::string& error);
    void close();

    // The schema version this server creates and reads.
    static int schemaVersion();

    // The pool's connections, and the pushes waiting for their group.
    Occupancy occupancy() const override;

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
    Status findSession(const std::string& tokenDigest, int64_t nowMs, int64_t& gamerId) override;
    Status deleteExpiredSessions(int64_t nowMs) override;
    Status endOldestSessions(int64_t gamerId, const std::string& keptDigest, int64_t keep) override;

    Status addRun(int64_t gamerId, const Run& run, const int64_t (&values)[RANKING_TYPE_COUNT],
                  unsigned improvedTypes, int64_t& runId) override;
    Status getBest(int type, int64_t gamerId, Best& best) override;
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

    Status loadPlayers(size_t count, const std::function<void(size_t, LoadedPlayer&)>& make,
                       std::vector<int64_t>& gamerIds) override;

    struct Connection;
    class Params;
    class Query;

private:
    class Lease;
    struct PendingRun;

    bool connect(Connection& connection, bool isPrepared, std::string& error);
    bool migrate(Connection& connection, std::string& error);
    // One statement outside a transaction of its own.
    Status write(int id, const Params& params);
    // A group of pushes of distinct players in one statement.
    Status writeRuns(const std::vector<PendingRun*>& group);
    // The six columns of a run from column first on.
    static void takeRun(const Query& query, int row, int first, Run& run);
    static void takeRankedRun(const Query& query, int row, RankedRun& ranked);
    static void takeAccount(const Query& query, Account& account);
    // Streams the bests of a type, with their runs when withRuns.
    Status visitBests(int type, const int64_t* since, bool withRuns,
                      const std::function<void(pg_result* row, const Best&)>& visit);
    // Runs a read on a leased connection; once more on a fresh connection
    // when the first one had been dropped by the database (a read changes
    // nothing, so repeating it is safe; a write is never repeated).
    template <typename Read>
    Status read(const Read& body);
    template <typename Body>
    Status transaction(const Body& body);
    // A read of one row: NOT_FOUND without one, take reads it otherwise.
    template <typename Take>
    Status readRow(int id, const Params& params, const Take& take);

    std::string mConninfo;
    mutable ConnectionPool<Connection> mPool;

    // A plain mutex for the condition variables: this store serves worker threads,
    // whose waits block the thread, never a coroutine.
    mutable std::mutex mRunsMutex;
    std::list<PendingRun*> mPendingRuns;
    std::unordered_set<int64_t> mWritingPlayers;
    int mWritingGroups = 0;

    struct KnownSession {
        int64_t gamerId;
        int64_t expiresAtMs;
    };
    static constexpr size_t SESSION_CACHE_SIZE = 100000;
    Mutex mSessionsMutex;
    std::unordered_map<std::string, KnownSession> mSessions;
};

}  // namespace Storage
}  // namespace Server
