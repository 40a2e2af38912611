/*
 * Brings the SQLite store up and down and lends out its connections. open() sets up the writer's
 * connection, the schema, the statements and the readers before it starts the threads; close()
 * ends the threads before it frees what they use. lockReader() hands out a locked reader, while
 * shared reads keep theirs in thread-local state until endShared() commits and unlocks it.
 * statement(), runStatement() and exists() work on the writer's connection, which its callers must
 * have to themselves.
 */
#include "Server/Storage/Sqlite/SqliteStore.h"

#include <sqlite3.h>

#include "Server/Base/Coroutine.h"
#include "Server/Storage/Sqlite/SqliteMutexes.h"

namespace Server {
namespace Storage {

using namespace Sqlite;

// What a reader prepares: every read of the requests.
const SqliteStore::StatementId SqliteStore::READ_STATEMENTS[] = {
    GET_COUNTER,    GET_MESSAGE,  FIND_SESSION,    GET_BEST,     GET_RANKED_RUN, GET_PUSH_HISTORY,
    REMOVALS_AFTER, LAST_REMOVAL, GET_RANKED_RUNS, FIND_BY_UUID, GET_BESTS,
};

// The threads have to be joined here at the latest: destroying a std::thread that is still
// joinable terminates the program.
SqliteStore::~SqliteStore() { close(); }

bool SqliteStore::open(const std::string& path, std::string& error) {
    // The library's count of its memory takes one lock shared by every
    // connection at each allocation; nothing here reads it. Too late once the
    // library has started, which changes nothing but the speed.
    static const int MEMORY_COUNT_OFF = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)MEMORY_COUNT_OFF;
    static const bool ARE_MUTEXES_SPINNING = useSpinningMutexes();
    (void)ARE_MUTEXES_SPINNING;
    std::lock_guard<Server::Mutex> lock(mMutex);
    if (!checkStatements(error)) {
        return false;
    }
    // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use it at
    // once; mMutex sees to that.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &mpDatabase, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed; it is null only when memory ran out. The message is read before the close frees
        // it.
        error = "cannot open the database " + path + ": " +
                (mpDatabase ? sqlite3_errmsg(mpDatabase) : "out of memory");
        sqlite3_close(mpDatabase);
        mpDatabase = nullptr;
        return false;
    }
    sqlite3_busy_timeout(mpDatabase, 5000);
    // A negative cache size counts KiB, so -65536 is 64 MiB. The schema has to be there before the
    // loop below, since preparing a statement fails when its table is missing.
    bool isReady = execute(
                       "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA mmap_size = 0; "
                       "PRAGMA cache_size = -65536;",
                       error) &&
                   layOutSchema(error);
    for (int i = 0; isReady && i < STATEMENT_COUNT; ++i) {
        // A statement that already has a handle is kept; preparing it again would overwrite the
        // handle and leak it.
        isReady = mStatements[i] || prepare(static_cast<StatementId>(i), error);
    }
    isReady = isReady && openReaders(path, error);
    if (!isReady) {
        error = "cannot set up the database " + path + ": " + error;
        // sqlite3_close refuses a connection that still has statements, so these go first;
        // finalizing a null one does nothing. No readers are left here, as openReaders() closes
        // its own when it fails.
        for (auto& statement : mStatements) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
        sqlite3_close(mpDatabase);
        mpDatabase = nullptr;
        return false;
    }
    mIsOpen = true;
    // The checkpointer is optional: if it does not open, the writer's connection keeps SQLite's
    // automatic checkpoints, which are turned off only inside this block.
    if (!mReaders.empty() &&
        sqlite3_open_v2(path.c_str(), &mpCheckpointer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(mpCheckpointer, 5000);
        // A connection takes part in the WAL only once it has read the file:
        // until then a checkpoint through it does nothing at all.
        sqlite3_exec(mpCheckpointer, "PRAGMA wal_autocheckpoint = 0; SELECT count(*) FROM sqlite_master;",
                     nullptr, nullptr, nullptr);
        std::string ignored;
        execute("PRAGMA wal_autocheckpoint = 0", ignored);
        sqlite3_wal_hook(mpDatabase, &SqliteStore::onWalCommit, this);
        // An earlier close() leaves this flag true, which would end the new thread at once, so it
        // is cleared before the thread starts.
        mIsCheckpointEnding = false;
        mIsFinishWanted = false;
        mCheckpointThread = std::thread([this] { checkpointLoop(); });
    }
    mQueue.open();
    mAnswers.open();
    mAnswerer = std::thread([this] { answerLoop(); });
    mWriter = std::thread([this] { writeLoop(); });
    return true;
}

bool SqliteStore::prepare(StatementId id, std::string& error) {
    if (sqlite3_prepare_v3(mpDatabase, statementText(id), -1, SQLITE_PREPARE_PERSISTENT, &mStatements[id],
                           nullptr) != SQLITE_OK) {
        error = std::string("cannot prepare a statement: ") + sqlite3_errmsg(mpDatabase);
        return false;
    }
    return true;
}

bool SqliteStore::openReaders(const std::string& path, std::string& error) {
    // A memory database is private to its connection: no readers beside it.
    if (path.empty() || path == ":memory:" || path.compare(0, 5, "file:") == 0) {
        // With mReaders empty, reads use the writer's connection and open() starts no checkpoint
        // thread.
        return true;
    }
    for (int i = 0; i < READER_COUNT; ++i) {
        auto reader = std::make_unique<Reader>();
        int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
        bool isOpen = sqlite3_open_v2(path.c_str(), &reader->mpDatabase, flags, nullptr) == SQLITE_OK;
        if (isOpen) {
            sqlite3_busy_timeout(reader->mpDatabase, 5000);
            // 8 MiB of cache for each reader, so up to 128 MiB for all 16.
            isOpen = sqlite3_exec(reader->mpDatabase, "PRAGMA mmap_size = 0; PRAGMA cache_size = -8192;",
                                  nullptr, nullptr, nullptr) == SQLITE_OK;
            for (StatementId id : READ_STATEMENTS) {
                // After the first failure nothing more is prepared, so sqlite3_errmsg below still
                // tells of that failure.
                isOpen = isOpen && sqlite3_prepare_v3(reader->mpDatabase, statementText(id), -1,
                                                      SQLITE_PREPARE_PERSISTENT, &reader->mStatements[id],
                                                      nullptr) == SQLITE_OK;
            }
            // A plain BEGIN, not the table's BEGIN IMMEDIATE, which asks for the write lock. Its
            // snapshot is taken by the first read after it.
            isOpen = isOpen &&
                     sqlite3_prepare_v3(reader->mpDatabase, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT,
                                        &reader->mpBegin, nullptr) == SQLITE_OK &&
                     sqlite3_prepare_v3(reader->mpDatabase, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT,
                                        &reader->mpCommit, nullptr) == SQLITE_OK;
        }
        if (!isOpen) {
            error = "cannot open a reader of the database " + path + ": " +
                    (reader->mpDatabase ? sqlite3_errmsg(reader->mpDatabase) : "out of memory");
            // The failed reader joins the list so that closeReaders() frees it along with the
            // earlier ones.
            mReaders.push_back(std::move(reader));
            closeReaders();
            return false;
        }
        mReaders.push_back(std::move(reader));
    }
    return true;
}

void SqliteStore::closeReaders() {
    for (auto& reader : mReaders) {
        std::lock_guard<Server::Mutex> lock(reader->mMutex);
        for (sqlite3_stmt*& statement : reader->mStatements) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
        sqlite3_finalize(reader->mpBegin);
        sqlite3_finalize(reader->mpCommit);
        sqlite3_close(reader->mpDatabase);
    }
    mReaders.clear();
}

// Returns a reader locked and counted in mReadersInUse; whoever is done with it must undo both.
// Needs at least one reader, because of the modulo. With 16 readers, thread number 18 tries 2, 3
// and on to 15, then 0 and 1, and if all are busy waits for 2.
SqliteStore::Reader* SqliteStore::lockReader() {
    // Each thread starts at a reader of its own, which stays in its core's
    // caches and which the other threads seldom try.
    static std::atomic<unsigned> lastThread{0};
    thread_local const unsigned OWN_READER = lastThread.fetch_add(1, std::memory_order_relaxed);
    unsigned first = OWN_READER;
    for (size_t k = 0; k < mReaders.size(); ++k) {
        Reader* reader = mReaders[(first + k) % mReaders.size()].get();
        if (reader->mMutex.try_lock()) {
            mReadersInUse.fetch_add(1, std::memory_order_relaxed);
            return reader;
        }
    }
    Reader* reader = mReaders[first % mReaders.size()].get();
    reader->mMutex.lock();
    mReadersInUse.fetch_add(1, std::memory_order_relaxed);
    return reader;
}

thread_local SqliteStore::SharedReading SqliteStore::tShared;

// Returns 0 when it starts nothing: without readers, or when this thread is sharing already.
// Numbers begin at 1, so ending an inner call's 0 leaves the outer sharing alone. No reader is
// locked yet.
uint64_t SqliteStore::beginSharedReads() {
    if (mReaders.empty() || tShared.store) {
        return 0;
    }
    static std::atomic<uint64_t> lastNumber{0};
    tShared.store = this;
    tShared.reader = nullptr;
    tShared.number = lastNumber.fetch_add(1, std::memory_order_relaxed) + 1;
    // A write or a wait ends the sharing: the reads after a write see it,
    // and no reader stays locked while the coroutine is away.
    Coroutine::holdUntilWait(&SqliteStore::endShared, nullptr);
    return tShared.number;
}

void SqliteStore::endSharedReads(uint64_t shared) {
    // The sharing may have ended at a write or a wait, and another may have begun on this thread
    // since; its number differs, so a late call does not end it.
    if (tShared.store == this && tShared.number == shared) {
        Coroutine::endHold();
    }
}

void SqliteStore::endShared(void*) {
    Reader* reader = tShared.reader;
    SqliteStore* store = tShared.store;
    // Cleared before the unlock, so this thread no longer refers to a reader that another may
    // take. The commit also comes first, so that the next user finds no transaction open.
    tShared = SharedReading();
    if (reader) {
        sqlite3_step(reader->mpCommit);
        sqlite3_reset(reader->mpCommit);
        store->mReadersInUse.fetch_sub(1, std::memory_order_relaxed);
        reader->mMutex.unlock();
    }
}

Store::Occupancy SqliteStore::occupancy() const {
    Occupancy occupancy;
    // The one added is the writer's connection; the checkpointer is not counted, so 16 readers
    // give 17.
    occupancy.connections = static_cast<int64_t>(mReaders.size()) + 1;
    occupancy.connectionsInUse = mReadersInUse.load(std::memory_order_relaxed);
    occupancy.queuedWrites = static_cast<int64_t>(mQueue.size());
    return occupancy;
}

void SqliteStore::close() {
    // The writes already waiting are committed, and answered, before the
    // writer and the answerer end.
    mQueue.close();
    if (mWriter.joinable()) {
        mWriter.join();
    }
    // Only after the writer has ended, since it hands large batches to the answerer until then.
    mAnswers.close();
    if (mAnswerer.joinable()) {
        mAnswerer.join();
    }
    if (mCheckpointThread.joinable()) {
        {
            // Set under the mutex, so the thread cannot miss the wake-up between its test and its
            // wait. The block releases the mutex before the join, as the thread needs it to wake.
            std::lock_guard<std::mutex> lock(mCheckpointMutex);
            mIsCheckpointEnding = true;
            mCheckpointWanted.notify_all();
        }
        mCheckpointThread.join();
    }
    sqlite3_close(mpCheckpointer);
    mpCheckpointer = nullptr;
    mIsOpen = false;
    // Not taken before the joins: the writer holds this mutex for each batch and could then never
    // finish.
    std::lock_guard<Server::Mutex> lock(mMutex);
    closeReaders();
    for (auto& s : mStatements) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    // Closed after the readers and the checkpointer: the last connection to leave copies the rest
    // of the WAL into the file, which a read-only one cannot do.
    if (mpDatabase) {
        sqlite3_close(mpDatabase);
        mpDatabase = nullptr;
    }
}

bool SqliteStore::execute(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(mpDatabase, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "unknown error";
        sqlite3_free(message);
        return false;
    }
    return true;
}

// The reset comes first because SQLite refuses to bind a statement that is still being stepped.
// Cleared parameters read as NULL instead of keeping the previous call's values.
sqlite3_stmt* SqliteStore::statement(StatementId id) {
    sqlite3_stmt* s = mStatements[id];
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return s;
}

// Expects the parameters bound after statement(). True means it ran to its end, so an UPDATE that
// matches no row also succeeds. The reset ends the statement, which could otherwise hold its
// transaction open.
bool SqliteStore::runStatement(StatementId id) {
    int code = sqlite3_step(mStatements[id]);
    sqlite3_reset(mStatements[id]);
    return code == SQLITE_DONE;
}

bool SqliteStore::exists(StatementId id) {
    bool isFound = sqlite3_step(mStatements[id]) == SQLITE_ROW;
    sqlite3_reset(mStatements[id]);
    return isFound;
}

}  // namespace Storage
}  // namespace Server
