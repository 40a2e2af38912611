/*
 * Declares a Store kept in one SQLite file. An object holds nothing until open has given it a
 * connection; from then on the Store calls work through prepared statements, picked by StatementId
 * from a single array. Outcomes come back as a Status, with data in reference parameters.
 */
#pragma once

#include "Server/Storage/Store.h"

#include <mutex>
#include <string>

// Only pointers to these types appear below, so naming them is enough and includers need not pull
// in SQLite's own header.
struct sqlite3;
struct sqlite3_stmt;

namespace Server {
namespace Storage {

// The store on one SQLite file: one connection, serialised by a mutex, every
// statement prepared once with bound parameters.
class SqliteStore : public Store {
public:
    SqliteStore() = default;
    ~SqliteStore() override;
    // A copy would hold the same connection and statement pointers as its source, leaving two
    // owners for one set of handles.
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens or creates the file and its tables.
    bool open(const std::string& path, std::string& error);
    void close();

    Status createAccount(const std::string& name, int64_t gamerNumber, const std::string& uuidDigest,
                         Account& account) override;
    Status findAccountByUuid(const std::string& uuidDigest, Account& account) override;

    Status getCounter(int64_t owner, int index, int64_t& value) override;
    Status setCounter(int64_t owner, int index, int64_t value) override;
    Status getMessage(int64_t owner, int index, std::string& text) override;
    Status setMessage(int64_t owner, int index, const std::string& text) override;

    // By Store's contract a balance of 30 with delta -50 stays at 30 and the call gives NOT_FOUND.
    Status changePoints(int64_t gamerId, int64_t delta, int64_t limit, const std::string& reason, int64_t at,
                        int64_t& balance) override;

    Status createSession(const std::string& tokenDigest, int64_t gamerId, int64_t expiresAtMs) override;
    Status findSession(const std::string& tokenDigest, int64_t nowMs, int64_t& gamerId) override;
    Status deleteExpiredSessions(int64_t nowMs) override;

    // An improvedTypes of 5 (binary 101) selects types 1 and 3, whose values are values[0] and
    // values[2].
    Status addRun(int64_t gamerId, const Run& run, const int64_t (&values)[RANKING_TYPE_COUNT],
                  unsigned improvedTypes, int64_t& runId) override;
    Status getBest(int type, int64_t gamerId, Best& best) override;
    Status getRankedRun(int64_t runId, RankedRun& ranked) override;
    Status forEachBest(int type, const std::function<void(const Best&)>& visit) override;

private:
    enum StatementId {
        NAME_EXISTS,
        NUMBER_EXISTS,
        INSERT_ACCOUNT,
        FIND_BY_UUID,
        GET_COUNTER,
        SET_COUNTER,
        GET_MESSAGE,
        SET_MESSAGE,
        GET_POINTS,
        SET_POINTS,
        LOG_POINTS,
        INSERT_SESSION,
        FIND_SESSION,
        DELETE_EXPIRED,
        INSERT_RUN,
        SET_BEST,
        GET_BEST,
        GET_RANKED_RUN,
        EACH_BEST,
        BEGIN,
        COMMIT,
        ROLLBACK,
        // Must stay last: its value is the number of ids before it and sizes mStatements.
        STATEMENT_COUNT,
    };

    bool execute(const char* sql, std::string& error);
    sqlite3_stmt* statement(StatementId id);
    bool runStatement(StatementId id);
    bool exists(StatementId id);

    sqlite3* mpDatabase = nullptr;
    sqlite3_stmt* mStatements[STATEMENT_COUNT] = {};
    // Not recursive: a method that holds it must not call another that locks it.
    std::mutex mMutex;
};

} // namespace Storage
} // namespace Server
