#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Server/Base/Mutex.h"
#include "Server/Storage/BatchQueue.h"
#include "Server/Storage/Sqlite/SqliteStatements.h"
#include "Server/Storage/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Server {
namespace Storage {

// The store on one SQLite file. Writes go to one writer thread, which
// commits all the writes waiting at that moment in one transaction (each in
// a savepoint of its own, so one failing leaves the others alone) and only
// then lets their callers go on: an answered write is in the file. Reads go
// through read-only connections beside it and never wait for a commit.
// Every statement is prepared once with bound parameters.
class SqliteStore : public Store {
public:
    SqliteStore() = default;
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens or creates the file and its tables.
    // Refuses a file of a newer schema than this server's.
    bool open(const std::string& path, std::string& error);
    void close();

    // The schema version this server creates and reads.
    static int schemaVersion();

    // The read connections and the writer's; writes waiting for the writer.
    Occupancy occupancy() const override;

    uint64_t beginSharedReads() override;
    void endSharedReads(uint64_t shared) override;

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
    Status getBests(int64_t gamerId, Best (&bests)[RANKING_TYPE_COUNT],
                    bool (&isFound)[RANKING_TYPE_COUNT]) override;
    Status getRankedRun(int64_t runId, RankedRun& ranked) override;
    Status getRankedRuns(const std::vector<int64_t>& runIds, std::vector<RankedRun>& rankeds) override;
    Status forEachBest(int type, const std::function<void(const Best&)>& visit) override;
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

private:
    using StatementId = Sqlite::StatementId;

    // A transaction, or a savepoint within one, on the writer's connection;
    // rolled back when it ends without commit(). The one place that begins,
    // commits or rolls back.
    class Transaction {
    public:
        enum class Kind { WHOLE, PART };
        Transaction(SqliteStore& store, Kind kind);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool isOpen() const { return mIsOpen; }
        bool commit();

    private:
        SqliteStore& mStore;
        Kind mKind;
        bool mIsOpen = false;
    };

    struct WriteJob {
        const std::function<Status()>* work;
        Status status = Status::FAILED;
        // Ends its caller's wait once the batch is through.
        std::function<void()> resume;
    };

    // Runs the work on the writer thread within the next batch; returns its
    // status once the batch is committed (FAILED if the commit failed). In a
    // coroutine only the coroutine waits, not its thread: suspends the
    // calling coroutine, as does every write of the Store interface.
    Status write(const std::function<Status()>& work);
    void writeLoop();
    void commitBatch(std::vector<WriteJob*>& batch);
    // Wakes the callers of large committed batches, so that the writer goes
    // on with the next batch instead of waking them one by one; the writer
    // wakes those of a small batch itself.
    void answerLoop();
    static void answer(const std::vector<WriteJob*>& jobs);
    static constexpr size_t ANSWERED_BY_WRITER = 8;
    bool prepare(StatementId id, std::string& error);

    bool execute(const char* sql, std::string& error);
    sqlite3_stmt* statement(StatementId id);
    bool runStatement(StatementId id);
    bool exists(StatementId id);
    static void takeRankedRun(sqlite3_stmt* pStatement, int64_t runId, RankedRun& ranked);
    // Creates the tables of a new file and brings an older one up to date.
    bool layOutSchema(std::string& error);
    bool migrate(std::string& error);
    // Gives the accounts of a file from before look-alike keys theirs.
    bool fillNameKeys(std::string& error);
    // The file's schema version (PRAGMA user_version), -1 when unreadable.
    int readVersion();
    // Steps a read statement through its rows.
    template <typename Bind, typename Take>
    Status readRows(StatementId id, const Bind& bind, const Take& take);

    // Reads of one row and ranking pages go through connections of their
    // own, so that they run side by side (WAL lets readers share the file
    // with the writer, and each read sees every write committed before it).
    struct Reader {
        sqlite3* mpDatabase = nullptr;
        // Only the read statements are prepared here.
        sqlite3_stmt* mStatements[Sqlite::STATEMENT_COUNT] = {};
        // Around the reads shared by one request.
        sqlite3_stmt* mpBegin = nullptr;
        sqlite3_stmt* mpCommit = nullptr;
        Mutex mMutex;
    };
    // The calling thread's shared reads: the store they are of, and the
    // reader they hold once the first of them ran (locked, in a transaction).
    struct SharedReading {
        SqliteStore* store = nullptr;
        Reader* reader = nullptr;
        uint64_t number = 0;
    };
    static thread_local SharedReading tShared;
    static void endShared(void*);
    static constexpr int READER_COUNT = 16;
    static const StatementId READ_STATEMENTS[11];
    static const StatementId TRANSACTION_STATEMENTS[6];

    bool openReaders(const std::string& path, std::string& error);
    void closeReaders();
    Reader* lockReader();
    // Hands the read statement, reset and unbound, to use (on a reader when
    // there is one for it) and returns what use returns.
    template <typename Use>
    int useReadStatement(StatementId id, const Use& use);
    // Steps the read statement once (on a reader when there are readers);
    // bind sets its parameters, take reads a row. The SQLite step code.
    template <typename Bind, typename Take>
    int readRow(StatementId id, const Bind& bind, const Take& take);
    // One write statement in the next batch: bind, then step to done.
    template <typename Bind>
    Status writeRow(StatementId id, const Bind& bind);

    sqlite3* mpDatabase = nullptr;
    sqlite3_stmt* mStatements[Sqlite::STATEMENT_COUNT] = {};
    // Guards the writer's connection: held by the writer thread for a batch,
    // and by the few reads that use that connection (all of them for a
    // memory database, which has no readers).
    Mutex mMutex;
    std::atomic<bool> mIsOpen{false};

    // Checkpoints: the copying of the WAL into the file and its disk syncs
    // run on a connection and thread of their own, so commits do not wait
    // for them. A checkpoint running beside steady writes never catches up
    // with the end, and only a finished one lets the WAL start again from
    // its beginning: once the WAL has grown long, the checkpoint thread
    // stops after a pass and the writer, between two batches, copies the
    // frames written during that pass.
    void checkpointLoop();
    void finishLongWal();
    static constexpr int WAL_CHECKPOINT_FRAMES = 1000;
    static constexpr int WAL_LONG_FRAMES = 30000;
    static int onWalCommit(void* store, sqlite3* database, const char* name, int frames);
    sqlite3* mpCheckpointer = nullptr;
    std::thread mCheckpointThread;
    // Taken by the writer and checkpoint threads only, never in a coroutine.
    std::mutex mCheckpointMutex;
    std::condition_variable mCheckpointWanted;
    bool mIsCheckpointDue = false;
    // Set by the checkpoint thread, under its mutex, for the writer.
    std::atomic<bool> mIsFinishWanted{false};
    bool mIsCheckpointEnding = false;
    std::atomic<int> mWalFrames{0};

    std::thread mWriter;
    std::thread mAnswerer;
    BatchQueue<WriteJob*> mQueue;
    BatchQueue<WriteJob*> mAnswers;
    std::vector<std::unique_ptr<Reader>> mReaders;
    std::atomic<int64_t> mReadersInUse{0};
};

}  // namespace Storage
}  // namespace Server
