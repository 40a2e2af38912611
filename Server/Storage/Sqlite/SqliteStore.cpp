#include "Server/Storage/Sqlite/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>

#include "Server/Base/Coroutine.h"

namespace Server {
namespace Storage {

namespace {

const char* const SCHEMA = R"SQL(
CREATE TABLE IF NOT EXISTS gamers(
  id INTEGER PRIMARY KEY,
  gamer_number INTEGER NOT NULL UNIQUE,
  name TEXT NOT NULL UNIQUE,
  uuid_digest BLOB NOT NULL UNIQUE,
  points INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS counters(
  owner INTEGER NOT NULL, idx INTEGER NOT NULL, value INTEGER NOT NULL,
  PRIMARY KEY(owner, idx)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS messages(
  owner INTEGER NOT NULL, idx INTEGER NOT NULL, value TEXT NOT NULL,
  PRIMARY KEY(owner, idx)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS point_log(
  id INTEGER PRIMARY KEY, gamer_id INTEGER NOT NULL, delta INTEGER NOT NULL,
  reason TEXT NOT NULL, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  token_digest BLOB PRIMARY KEY, gamer_id INTEGER NOT NULL, expires INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sessions_expires ON sessions(expires);
CREATE TABLE IF NOT EXISTS runs(
  id INTEGER PRIMARY KEY AUTOINCREMENT, gamer_id INTEGER NOT NULL,
  score1 INTEGER NOT NULL, score2 INTEGER NOT NULL, score3 INTEGER NOT NULL, score4 INTEGER NOT NULL,
  score5 TEXT NOT NULL, modified INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ranking_bests(
  type INTEGER NOT NULL, gamer_id INTEGER NOT NULL, run_id INTEGER NOT NULL, value INTEGER NOT NULL,
  PRIMARY KEY(type, gamer_id)) WITHOUT ROWID;
)SQL";

// Version 2: the push rules' state and audit, bans, and the log of bests an
// operator removed (a running server reads it to patch its index).
// push_since 1 for accounts from before: their window is not known.
const char* const MIGRATE_2 = R"SQL(
ALTER TABLE gamers ADD COLUMN banned INTEGER NOT NULL DEFAULT 0;
ALTER TABLE gamers ADD COLUMN push_since INTEGER NOT NULL DEFAULT 0;
UPDATE gamers SET push_since = 1;
CREATE INDEX IF NOT EXISTS runs_gamer ON runs(gamer_id, id);
CREATE TABLE IF NOT EXISTS refused_pushes(
  id INTEGER PRIMARY KEY, gamer_id INTEGER NOT NULL, rule TEXT NOT NULL,
  score1 INTEGER NOT NULL, score2 INTEGER NOT NULL, score3 INTEGER NOT NULL, score4 INTEGER NOT NULL,
  score5 TEXT NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS refused_pushes_gamer ON refused_pushes(gamer_id, id);
CREATE TABLE IF NOT EXISTS ranking_removals(
  seq INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER NOT NULL, run_id INTEGER NOT NULL,
  value INTEGER NOT NULL);
PRAGMA user_version = 2;
)SQL";

// Version 3: a player's bests of every type side by side, so that a push
// rewrites one page of them instead of one page per type.
const char* const MIGRATE_3 = R"SQL(
CREATE TABLE ranking_bests_by_player(
  type INTEGER NOT NULL, gamer_id INTEGER NOT NULL, run_id INTEGER NOT NULL, value INTEGER NOT NULL,
  PRIMARY KEY(gamer_id, type)) WITHOUT ROWID;
INSERT INTO ranking_bests_by_player(type, gamer_id, run_id, value)
  SELECT type, gamer_id, run_id, value FROM ranking_bests ORDER BY gamer_id, type;
DROP TABLE ranking_bests;
ALTER TABLE ranking_bests_by_player RENAME TO ranking_bests;
PRAGMA user_version = 3;
)SQL";

// Each step brings a file from the version before it to its own.
const struct {
    int version;
    const char* sql;
} MIGRATIONS[] = {{2, MIGRATE_2}, {3, MIGRATE_3}};

// A ranking page is one query: up to this many run ids, unused places NULL.
constexpr int PAGE_IDS = 100;

std::string makePageSql() {
    std::string sql =
        "SELECT r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified, r.id "
        "FROM runs r JOIN gamers g ON g.id = r.gamer_id WHERE r.id IN (?1";
    for (int i = 2; i <= PAGE_IDS; ++i) {
        sql += ", ?" + std::to_string(i);
    }
    return sql + ")";
}

const std::string PAGE_SQL = makePageSql();

// Run ids grow with time (AUTOINCREMENT never reuses one), so the smaller run
// id of two equal bests is the one reached first.
const char* const STATEMENTS[] = {
    "SELECT 1 FROM gamers WHERE name = ?1",
    "SELECT 1 FROM gamers WHERE gamer_number = ?1",
    "INSERT INTO gamers(gamer_number, name, uuid_digest) VALUES(?1, ?2, ?3)",
    "SELECT id, gamer_number, name, banned FROM gamers WHERE uuid_digest = ?1",
    "SELECT value FROM counters WHERE owner = ?1 AND idx = ?2",
    "INSERT INTO counters(owner, idx, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(owner, idx) DO UPDATE SET value = excluded.value",
    "SELECT value FROM messages WHERE owner = ?1 AND idx = ?2",
    "INSERT INTO messages(owner, idx, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(owner, idx) DO UPDATE SET value = excluded.value",
    "SELECT points FROM gamers WHERE id = ?1",
    "UPDATE gamers SET points = ?2 WHERE id = ?1",
    "INSERT INTO point_log(gamer_id, delta, reason, at) VALUES(?1, ?2, ?3, ?4)",
    "INSERT INTO sessions(token_digest, gamer_id, expires) VALUES(?1, ?2, ?3)",
    "SELECT gamer_id, expires FROM sessions WHERE token_digest = ?1",
    "DELETE FROM sessions WHERE expires <= ?1",
    "INSERT INTO runs(gamer_id, score1, score2, score3, score4, score5, modified) VALUES(?1, ?2, ?3, ?4, ?5, "
    "?6, ?7)",
    "INSERT INTO ranking_bests(type, gamer_id, run_id, value) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(type, gamer_id) DO UPDATE SET run_id = excluded.run_id, value = excluded.value",
    "SELECT run_id, value FROM ranking_bests WHERE type = ?1 AND gamer_id = ?2",
    "SELECT r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified "
    "FROM runs r JOIN gamers g ON g.id = r.gamer_id WHERE r.id = ?1",
    "SELECT run_id, value, gamer_id FROM ranking_bests WHERE type = ?1",
    "SELECT id, gamer_number, name, banned FROM gamers WHERE name = ?1",
    "UPDATE gamers SET banned = 1 WHERE id = ?1",
    "SELECT r.id, r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified "
    "FROM runs r JOIN gamers g ON g.id = r.gamer_id WHERE r.gamer_id = ?1 ORDER BY r.id DESC LIMIT ?2",
    "UPDATE gamers SET push_since = ?2 WHERE id = ?1 AND push_since = 0",
    "UPDATE gamers SET push_since = ?2 WHERE id = ?1",
    "SELECT banned, push_since FROM gamers WHERE id = ?1",
    "INSERT INTO refused_pushes(gamer_id, rule, score1, score2, score3, score4, score5, at) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
    "SELECT p.id, p.gamer_id, g.name, p.rule, p.score1, p.score2, p.score3, p.score4, p.score5, p.at "
    "FROM refused_pushes p JOIN gamers g ON g.id = p.gamer_id ORDER BY p.id DESC LIMIT ?1",
    "SELECT p.id, p.gamer_id, g.name, p.rule, p.score1, p.score2, p.score3, p.score4, p.score5, p.at "
    "FROM refused_pushes p JOIN gamers g ON g.id = p.gamer_id WHERE p.gamer_id = ?2 ORDER BY p.id DESC "
    "LIMIT ?1",
    "INSERT INTO ranking_removals(type, run_id, value) "
    "SELECT type, run_id, value FROM ranking_bests WHERE gamer_id = ?1 ORDER BY type",
    "DELETE FROM ranking_bests WHERE gamer_id = ?1",
    "DELETE FROM runs WHERE gamer_id = ?1",
    "SELECT seq, type, run_id, value FROM ranking_removals WHERE seq > ?1 ORDER BY seq",
    "SELECT COALESCE(MAX(seq), 0) FROM ranking_removals",
    PAGE_SQL.c_str(),
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT one_write",
    "RELEASE one_write",
    "ROLLBACK TO one_write",
};

void bindInt(sqlite3_stmt* s, int index, int64_t value) { sqlite3_bind_int64(s, index, value); }

void bindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void bindBlob(sqlite3_stmt* s, int index, const std::string& bytes) {
    sqlite3_bind_blob(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    int length = sqlite3_column_bytes(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length))
                : std::string();
}

// A run's numbers, hero and time sit in six columns or parameters in a row,
// from the given one on, in every statement that carries one.
void bindRun(sqlite3_stmt* s, int first, const Run& run) {
    bindInt(s, first, run.score1);
    bindInt(s, first + 1, run.score2);
    bindInt(s, first + 2, run.score3);
    bindInt(s, first + 3, run.score4);
    bindText(s, first + 4, run.score5);
    bindInt(s, first + 5, run.modified);
}

void takeRun(sqlite3_stmt* s, int first, Run& run) {
    run.score1 = sqlite3_column_int64(s, first);
    run.score2 = sqlite3_column_int64(s, first + 1);
    run.score3 = sqlite3_column_int64(s, first + 2);
    run.score4 = sqlite3_column_int64(s, first + 3);
    run.score5 = columnText(s, first + 4);
    run.modified = sqlite3_column_int64(s, first + 5);
}

}  // namespace

// What a reader prepares: every read of the requests.
const SqliteStore::StatementId SqliteStore::READ_STATEMENTS[] = {
    GET_COUNTER,      GET_MESSAGE,    FIND_SESSION, GET_BEST,        GET_RANKED_RUN,
    GET_PUSH_HISTORY, REMOVALS_AFTER, LAST_REMOVAL, GET_RANKED_RUNS, FIND_BY_UUID,
};

// Prepared before the schema is brought up to date, which they take part in.
const SqliteStore::StatementId SqliteStore::TRANSACTION_STATEMENTS[] = {
    BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE, ROLLBACK_TO,
};

SqliteStore::Transaction::Transaction(SqliteStore& store, Kind kind) : mStore(store), mKind(kind) {
    mIsOpen = mStore.runStatement(kind == Kind::WHOLE ? BEGIN : SAVEPOINT);
}

SqliteStore::Transaction::~Transaction() {
    if (!mIsOpen) {
        return;
    }
    if (mKind == Kind::WHOLE) {
        mStore.runStatement(ROLLBACK);
    } else {
        // Undoes the part, then ends the savepoint; the whole goes on.
        mStore.runStatement(ROLLBACK_TO);
        mStore.runStatement(RELEASE);
    }
}

bool SqliteStore::Transaction::commit() {
    if (mIsOpen && mStore.runStatement(mKind == Kind::WHOLE ? COMMIT : RELEASE)) {
        mIsOpen = false;
        return true;
    }
    return false;
}

SqliteStore::~SqliteStore() { close(); }

bool SqliteStore::open(const std::string& path, std::string& error) {
    // The library's count of its memory takes one lock shared by every
    // connection at each allocation; nothing here reads it. Too late once the
    // library has started, which changes nothing but the speed.
    static const int MEMORY_COUNT_OFF = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)MEMORY_COUNT_OFF;
    std::lock_guard<Server::Mutex> lock(mMutex);
    static_assert(sizeof(STATEMENTS) / sizeof(STATEMENTS[0]) == STATEMENT_COUNT, "one text per statement id");
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &mpDatabase, flags, nullptr) != SQLITE_OK) {
        error = "cannot open the database " + path + ": " +
                (mpDatabase ? sqlite3_errmsg(mpDatabase) : "out of memory");
        sqlite3_close(mpDatabase);
        mpDatabase = nullptr;
        return false;
    }
    sqlite3_busy_timeout(mpDatabase, 5000);
    bool isReady = execute(
                       "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA mmap_size = 0; "
                       "PRAGMA cache_size = -65536;",
                       error) &&
                   execute(SCHEMA, error);
    for (StatementId id : TRANSACTION_STATEMENTS) {
        isReady = isReady && prepare(id, error);
    }
    isReady = isReady && migrate(error);
    for (int i = 0; isReady && i < STATEMENT_COUNT; ++i) {
        isReady = mStatements[i] || prepare(static_cast<StatementId>(i), error);
    }
    isReady = isReady && openReaders(path, error);
    if (!isReady) {
        error = "cannot set up the database " + path + ": " + error;
        for (auto& statement : mStatements) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
        sqlite3_close(mpDatabase);
        mpDatabase = nullptr;
        return false;
    }
    mIsOpen = true;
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

int SqliteStore::onWalCommit(void* store, sqlite3*, const char*, int frames) {
    auto* self = static_cast<SqliteStore*>(store);
    self->mWalFrames = frames;
    // As often as SQLite's own automatic checkpoint would run.
    if (frames >= WAL_CHECKPOINT_FRAMES) {
        std::lock_guard<std::mutex> lock(self->mCheckpointMutex);
        self->mIsCheckpointDue = true;
        self->mCheckpointWanted.notify_one();
    }
    return SQLITE_OK;
}

void SqliteStore::checkpointLoop() {
    std::unique_lock<std::mutex> lock(mCheckpointMutex);
    while (true) {
        mCheckpointWanted.wait(
            lock, [this] { return (mIsCheckpointDue && !mIsFinishWanted) || mIsCheckpointEnding; });
        if (mIsCheckpointEnding) {
            return;
        }
        mIsCheckpointDue = false;
        lock.unlock();
        // Passive: copies what no reader still needs, and never blocks a writer.
        sqlite3_wal_checkpoint_v2(mpCheckpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        // Right after a pass only the frames written during it are left: the
        // writer copies those few itself, and the WAL starts again.
        if (mWalFrames >= WAL_LONG_FRAMES) {
            mIsFinishWanted = true;
        }
    }
}

bool SqliteStore::prepare(StatementId id, std::string& error) {
    if (sqlite3_prepare_v3(mpDatabase, STATEMENTS[id], -1, SQLITE_PREPARE_PERSISTENT, &mStatements[id],
                           nullptr) != SQLITE_OK) {
        error = std::string("cannot prepare a statement: ") + sqlite3_errmsg(mpDatabase);
        return false;
    }
    return true;
}

Status SqliteStore::write(const std::function<Status()>& work) {
    WriteJob job;
    job.work = &work;
    Coroutine::await([this, &job](Coroutine::Resume resume) {
        job.resume = std::move(resume);
        if (!mIsOpen || !mQueue.push(&job)) {
            std::function<void()> now = std::move(job.resume);
            now();
        }
    });
    return job.status;
}

void SqliteStore::writeLoop() {
    std::vector<WriteJob*> batch;
    // Everything waiting at one moment shares one commit.
    while (mQueue.takeAll(batch)) {
        commitBatch(batch);
        // A few callers are woken at once (with the event loop awake, a
        // wake-up is a quick hand-over); many are left to the answerer, so
        // the next batch does not wait for them.
        if (batch.size() <= ANSWERED_BY_WRITER) {
            answer(batch);
        } else {
            mAnswers.pushAll(batch.begin(), batch.end());
        }
        finishLongWal();
    }
}

void SqliteStore::answerLoop() {
    std::vector<WriteJob*> answers;
    while (mAnswers.takeAll(answers)) {
        answer(answers);
    }
}

void SqliteStore::answer(const std::vector<WriteJob*>& jobs) {
    for (WriteJob* job : jobs) {
        // The job is gone once its caller runs on: the wake-up is taken out first.
        std::function<void()> resume = std::move(job->resume);
        resume();
    }
}

void SqliteStore::commitBatch(std::vector<WriteJob*>& batch) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    Transaction whole(*this, Transaction::Kind::WHOLE);
    if (!whole.isOpen()) {
        return;
    }
    for (WriteJob* job : batch) {
        Transaction part(*this, Transaction::Kind::PART);
        Status status = part.isOpen() ? (*job->work)() : Status::FAILED;
        if (status != Status::FAILED && part.commit()) {
            job->status = status;
        }
    }
    if (!whole.commit()) {
        for (WriteJob* job : batch) {
            job->status = Status::FAILED;
        }
    }
}

void SqliteStore::finishLongWal() {
    if (!mIsFinishWanted.load(std::memory_order_acquire)) {
        return;
    }
    {
        // No write comes in meanwhile, so this checkpoint reaches the end.
        std::lock_guard<Server::Mutex> lock(mMutex);
        sqlite3_wal_checkpoint_v2(mpDatabase, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        mWalFrames = 0;
    }
    std::lock_guard<std::mutex> lock(mCheckpointMutex);
    mIsFinishWanted = false;
    mCheckpointWanted.notify_all();
}

bool SqliteStore::migrate(std::string& error) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(mpDatabase, "PRAGMA user_version", -1, &s, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(mpDatabase);
        return false;
    }
    int version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    if (version < 0) {
        error = "cannot read the schema version";
        return false;
    }
    for (const auto& migration : MIGRATIONS) {
        if (version >= migration.version) {
            continue;
        }
        // All of a step or nothing, so a failed start leaves the file as it was.
        Transaction step(*this, Transaction::Kind::WHOLE);
        if (!step.isOpen()) {
            error = sqlite3_errmsg(mpDatabase);
            return false;
        }
        if (!execute(migration.sql, error)) {
            return false;
        }
        if (!step.commit()) {
            error = sqlite3_errmsg(mpDatabase);
            return false;
        }
        version = migration.version;
    }
    return true;
}

bool SqliteStore::openReaders(const std::string& path, std::string& error) {
    // A memory database is private to its connection: no readers beside it.
    if (path.empty() || path == ":memory:" || path.compare(0, 5, "file:") == 0) {
        return true;
    }
    for (int i = 0; i < READER_COUNT; ++i) {
        auto reader = std::make_unique<Reader>();
        int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
        bool isOpen = sqlite3_open_v2(path.c_str(), &reader->mpDatabase, flags, nullptr) == SQLITE_OK;
        if (isOpen) {
            sqlite3_busy_timeout(reader->mpDatabase, 5000);
            isOpen = sqlite3_exec(reader->mpDatabase, "PRAGMA mmap_size = 0; PRAGMA cache_size = -8192;",
                                  nullptr, nullptr, nullptr) == SQLITE_OK;
            for (StatementId id : READ_STATEMENTS) {
                isOpen = isOpen &&
                         sqlite3_prepare_v3(reader->mpDatabase, STATEMENTS[id], -1, SQLITE_PREPARE_PERSISTENT,
                                            &reader->mStatements[id], nullptr) == SQLITE_OK;
            }
        }
        if (!isOpen) {
            error = "cannot open a reader of the database " + path + ": " +
                    (reader->mpDatabase ? sqlite3_errmsg(reader->mpDatabase) : "out of memory");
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
        sqlite3_close(reader->mpDatabase);
    }
    mReaders.clear();
}

SqliteStore::Reader* SqliteStore::lockReader() {
    unsigned first = mNextReader.fetch_add(1);
    for (size_t k = 0; k < mReaders.size(); ++k) {
        Reader* reader = mReaders[(first + k) % mReaders.size()].get();
        if (reader->mMutex.try_lock()) {
            return reader;
        }
    }
    Reader* reader = mReaders[first % mReaders.size()].get();
    reader->mMutex.lock();
    return reader;
}

template <typename Use>
int SqliteStore::useReadStatement(StatementId id, const Use& use) {
    if (!mIsOpen) {
        return SQLITE_MISUSE;
    }
    // The readers stay the same from open to close. A statement that they do
    // not prepare, and every read of a memory database, runs on the writer's
    // connection and so waits for its lock.
    std::unique_lock<Server::Mutex> lock(mMutex, std::defer_lock);
    sqlite3_stmt* s = mStatements[id];
    Reader* reader = nullptr;
    if (!mReaders.empty() && mReaders.front()->mStatements[id]) {
        reader = lockReader();
        s = reader->mStatements[id];
    } else {
        lock.lock();
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    int code = use(s);
    sqlite3_reset(s);
    if (reader) {
        reader->mMutex.unlock();
    }
    return code;
}

template <typename Bind, typename Take>
int SqliteStore::readRow(StatementId id, const Bind& bind, const Take& take) {
    return useReadStatement(id, [&](sqlite3_stmt* s) {
        bind(s);
        int code = sqlite3_step(s);
        if (code == SQLITE_ROW) {
            take(s);
        }
        return code;
    });
}

template <typename Bind, typename Take>
Status SqliteStore::readRows(StatementId id, const Bind& bind, const Take& take) {
    int code = useReadStatement(id, [&](sqlite3_stmt* s) {
        bind(s);
        int step;
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
            take(s);
        }
        return step;
    });
    return code == SQLITE_DONE ? Status::OK : Status::FAILED;
}

template <typename Bind>
Status SqliteStore::writeRow(StatementId id, const Bind& bind) {
    return write([&] {
        bind(statement(id));
        return runStatement(id) ? Status::OK : Status::FAILED;
    });
}

void SqliteStore::close() {
    // The writes already waiting are committed, and answered, before the
    // writer and the answerer end.
    mQueue.close();
    if (mWriter.joinable()) {
        mWriter.join();
    }
    mAnswers.close();
    if (mAnswerer.joinable()) {
        mAnswerer.join();
    }
    if (mCheckpointThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mCheckpointMutex);
            mIsCheckpointEnding = true;
            mCheckpointWanted.notify_all();
        }
        mCheckpointThread.join();
    }
    sqlite3_close(mpCheckpointer);
    mpCheckpointer = nullptr;
    mIsOpen = false;
    std::lock_guard<Server::Mutex> lock(mMutex);
    closeReaders();
    for (auto& s : mStatements) {
        sqlite3_finalize(s);
        s = nullptr;
    }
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

sqlite3_stmt* SqliteStore::statement(StatementId id) {
    sqlite3_stmt* s = mStatements[id];
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return s;
}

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

Status SqliteStore::createAccount(const std::string& name, int64_t gamerNumber, const std::string& uuidDigest,
                                  Account& account) {
    return write([&] {
        bindText(statement(NAME_EXISTS), 1, name);
        if (exists(NAME_EXISTS)) {
            return Status::NAME_TAKEN;
        }
        bindInt(statement(NUMBER_EXISTS), 1, gamerNumber);
        if (exists(NUMBER_EXISTS)) {
            return Status::NUMBER_TAKEN;
        }
        sqlite3_stmt* s = statement(INSERT_ACCOUNT);
        bindInt(s, 1, gamerNumber);
        bindText(s, 2, name);
        bindBlob(s, 3, uuidDigest);
        if (!runStatement(INSERT_ACCOUNT)) {
            return Status::FAILED;
        }
        account.id = sqlite3_last_insert_rowid(mpDatabase);
        account.gamerNumber = gamerNumber;
        account.name = name;
        return Status::OK;
    });
}

Status SqliteStore::findAccountByUuid(const std::string& uuidDigest, Account& account) {
    int code = readRow(
        FIND_BY_UUID, [&](sqlite3_stmt* s) { bindBlob(s, 1, uuidDigest); },
        [&](sqlite3_stmt* s) {
            account.id = sqlite3_column_int64(s, 0);
            account.gamerNumber = sqlite3_column_int64(s, 1);
            account.name = columnText(s, 2);
            account.isBanned = sqlite3_column_int64(s, 3) != 0;
        });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

Status SqliteStore::findAccountByName(const std::string& name, Account& account) {
    bool isFound = false;
    Status status = readRows(
        FIND_BY_NAME, [&](sqlite3_stmt* s) { bindText(s, 1, name); },
        [&](sqlite3_stmt* s) {
            isFound = true;
            account.id = sqlite3_column_int64(s, 0);
            account.gamerNumber = sqlite3_column_int64(s, 1);
            account.name = columnText(s, 2);
            account.isBanned = sqlite3_column_int64(s, 3) != 0;
        });
    return status != Status::OK ? status : isFound ? Status::OK : Status::NOT_FOUND;
}

Status SqliteStore::banAccount(int64_t gamerId) {
    return writeRow(BAN_ACCOUNT, [&](sqlite3_stmt* s) { bindInt(s, 1, gamerId); });
}

Status SqliteStore::getCounter(int64_t owner, int index, int64_t& value) {
    int code = readRow(
        GET_COUNTER,
        [&](sqlite3_stmt* s) {
            bindInt(s, 1, owner);
            bindInt(s, 2, index);
        },
        [&](sqlite3_stmt* s) { value = sqlite3_column_int64(s, 0); });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

Status SqliteStore::setCounter(int64_t owner, int index, int64_t value) {
    return writeRow(SET_COUNTER, [&](sqlite3_stmt* s) {
        bindInt(s, 1, owner);
        bindInt(s, 2, index);
        bindInt(s, 3, value);
    });
}

Status SqliteStore::getMessage(int64_t owner, int index, std::string& text) {
    int code = readRow(
        GET_MESSAGE,
        [&](sqlite3_stmt* s) {
            bindInt(s, 1, owner);
            bindInt(s, 2, index);
        },
        [&](sqlite3_stmt* s) { text = columnText(s, 0); });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

Status SqliteStore::setMessage(int64_t owner, int index, const std::string& text) {
    return writeRow(SET_MESSAGE, [&](sqlite3_stmt* s) {
        bindInt(s, 1, owner);
        bindInt(s, 2, index);
        bindText(s, 3, text);
    });
}

Status SqliteStore::changePoints(int64_t gamerId, int64_t delta, int64_t limit, const std::string& reason,
                                 int64_t at, int64_t& balance) {
    return write([&] {
        sqlite3_stmt* s = statement(GET_POINTS);
        bindInt(s, 1, gamerId);
        int code = sqlite3_step(s);
        int64_t current = code == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        if (code != SQLITE_ROW) {
            return code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
        }
        // Both operands stay within [0, limit] and |delta| <= limit, so no overflow.
        int64_t next = current + delta;
        if (next < 0 || next > limit) {
            return Status::NOT_FOUND;
        }
        s = statement(SET_POINTS);
        bindInt(s, 1, gamerId);
        bindInt(s, 2, next);
        bool isDone = runStatement(SET_POINTS);
        s = statement(LOG_POINTS);
        bindInt(s, 1, gamerId);
        bindInt(s, 2, delta);
        bindText(s, 3, reason);
        bindInt(s, 4, at);
        if (!isDone || !runStatement(LOG_POINTS)) {
            return Status::FAILED;
        }
        balance = next;
        return Status::OK;
    });
}

Status SqliteStore::createSession(const std::string& tokenDigest, int64_t gamerId, int64_t expiresAtMs) {
    return writeRow(INSERT_SESSION, [&](sqlite3_stmt* s) {
        bindBlob(s, 1, tokenDigest);
        bindInt(s, 2, gamerId);
        bindInt(s, 3, expiresAtMs);
    });
}

Status SqliteStore::findSession(const std::string& tokenDigest, int64_t nowMs, int64_t& gamerId) {
    bool isLive = false;
    int code = readRow(
        FIND_SESSION, [&](sqlite3_stmt* s) { bindBlob(s, 1, tokenDigest); },
        [&](sqlite3_stmt* s) {
            gamerId = sqlite3_column_int64(s, 0);
            isLive = sqlite3_column_int64(s, 1) > nowMs;
        });
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        return Status::FAILED;
    }
    return isLive ? Status::OK : Status::NOT_FOUND;
}

Status SqliteStore::deleteExpiredSessions(int64_t nowMs) {
    return writeRow(DELETE_EXPIRED, [&](sqlite3_stmt* s) { bindInt(s, 1, nowMs); });
}

Status SqliteStore::addRun(int64_t gamerId, const Run& run, const int64_t (&values)[RANKING_TYPE_COUNT],
                           unsigned improvedTypes, int64_t& runId) {
    return write([&] {
        sqlite3_stmt* s = statement(INSERT_RUN);
        bindInt(s, 1, gamerId);
        bindRun(s, 2, run);
        bool isDone = runStatement(INSERT_RUN);
        int64_t id = sqlite3_last_insert_rowid(mpDatabase);
        for (int type = 1; isDone && type <= RANKING_TYPE_COUNT; ++type) {
            if ((improvedTypes & (1u << (type - 1))) == 0) {
                continue;
            }
            s = statement(SET_BEST);
            bindInt(s, 1, type);
            bindInt(s, 2, gamerId);
            bindInt(s, 3, id);
            bindInt(s, 4, values[type - 1]);
            isDone = runStatement(SET_BEST);
        }
        if (isDone) {
            s = statement(SET_PUSH_WINDOW);
            bindInt(s, 1, gamerId);
            bindInt(s, 2, run.modified * 1000);
            isDone = runStatement(SET_PUSH_WINDOW);
        }
        if (!isDone) {
            return Status::FAILED;
        }
        runId = id;
        return Status::OK;
    });
}

Status SqliteStore::getBest(int type, int64_t gamerId, Best& best) {
    int code = readRow(
        GET_BEST,
        [&](sqlite3_stmt* s) {
            bindInt(s, 1, type);
            bindInt(s, 2, gamerId);
        },
        [&](sqlite3_stmt* s) {
            best.runId = sqlite3_column_int64(s, 0);
            best.value = sqlite3_column_int64(s, 1);
        });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

void SqliteStore::takeRankedRun(sqlite3_stmt* s, int64_t runId, RankedRun& ranked) {
    ranked.runId = runId;
    ranked.gamerId = sqlite3_column_int64(s, 0);
    ranked.name = columnText(s, 1);
    takeRun(s, 2, ranked.run);
}

Status SqliteStore::getRankedRun(int64_t runId, RankedRun& ranked) {
    int code = readRow(
        GET_RANKED_RUN, [&](sqlite3_stmt* s) { bindInt(s, 1, runId); },
        [&](sqlite3_stmt* s) { takeRankedRun(s, runId, ranked); });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

Status SqliteStore::getRankedRuns(const std::vector<int64_t>& runIds, std::vector<RankedRun>& rankeds) {
    rankeds.assign(runIds.size(), RankedRun());
    std::vector<bool> isFound(runIds.size(), false);
    // One query per hundred ids (a page is at most that), its rows in any order.
    for (size_t first = 0; first < runIds.size(); first += PAGE_IDS) {
        size_t end = std::min(runIds.size(), first + PAGE_IDS);
        Status status = readRows(
            GET_RANKED_RUNS,
            [&](sqlite3_stmt* s) {
                for (size_t i = first; i < end; ++i) {
                    bindInt(s, static_cast<int>(i - first + 1), runIds[i]);
                }
            },
            [&](sqlite3_stmt* s) {
                int64_t runId = sqlite3_column_int64(s, 8);
                for (size_t i = first; i < end; ++i) {
                    if (runIds[i] == runId) {
                        takeRankedRun(s, runId, rankeds[i]);
                        isFound[i] = true;
                    }
                }
            });
        if (status != Status::OK) {
            rankeds.clear();
            return status;
        }
    }
    for (bool found : isFound) {
        if (!found) {
            rankeds.clear();
            return Status::NOT_FOUND;
        }
    }
    return Status::OK;
}

Status SqliteStore::forEachBest(int type, const std::function<void(const Best&)>& visit) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    if (!mpDatabase) {
        return Status::FAILED;
    }
    sqlite3_stmt* s = statement(EACH_BEST);
    bindInt(s, 1, type);
    int code;
    while ((code = sqlite3_step(s)) == SQLITE_ROW) {
        visit(Best{sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2)});
    }
    sqlite3_reset(s);
    return code == SQLITE_DONE ? Status::OK : Status::FAILED;
}

Status SqliteStore::getRuns(int64_t gamerId, int64_t limit, std::vector<RankedRun>& runs) {
    runs.clear();
    return readRows(
        LIST_RUNS,
        [&](sqlite3_stmt* s) {
            bindInt(s, 1, gamerId);
            bindInt(s, 2, limit);
        },
        [&](sqlite3_stmt* s) {
            RankedRun ranked;
            ranked.runId = sqlite3_column_int64(s, 0);
            ranked.gamerId = sqlite3_column_int64(s, 1);
            ranked.name = columnText(s, 2);
            takeRun(s, 3, ranked.run);
            runs.push_back(std::move(ranked));
        });
}

Status SqliteStore::startPushWindow(int64_t gamerId, int64_t atMs) {
    return writeRow(START_PUSH_WINDOW, [&](sqlite3_stmt* s) {
        bindInt(s, 1, gamerId);
        bindInt(s, 2, atMs);
    });
}

Status SqliteStore::getPushHistory(int64_t gamerId, PushHistory& history) {
    int code = readRow(
        GET_PUSH_HISTORY, [&](sqlite3_stmt* s) { bindInt(s, 1, gamerId); },
        [&](sqlite3_stmt* s) {
            history.isBanned = sqlite3_column_int64(s, 0) != 0;
            history.windowStartMs = sqlite3_column_int64(s, 1);
        });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

Status SqliteStore::addRefusedPush(int64_t gamerId, const Run& run, const std::string& rule) {
    return writeRow(INSERT_REFUSED, [&](sqlite3_stmt* s) {
        bindInt(s, 1, gamerId);
        bindText(s, 2, rule);
        bindRun(s, 3, run);
    });
}

Status SqliteStore::getRefusedPushes(int64_t gamerId, int64_t limit, std::vector<RefusedPush>& refused) {
    refused.clear();
    return readRows(
        gamerId == 0 ? LIST_REFUSED : LIST_REFUSED_OF,
        [&](sqlite3_stmt* s) {
            bindInt(s, 1, limit);
            if (gamerId != 0) {
                bindInt(s, 2, gamerId);
            }
        },
        [&](sqlite3_stmt* s) {
            RefusedPush push;
            push.id = sqlite3_column_int64(s, 0);
            push.gamerId = sqlite3_column_int64(s, 1);
            push.name = columnText(s, 2);
            push.rule = columnText(s, 3);
            takeRun(s, 4, push.run);
            refused.push_back(std::move(push));
        });
}

Status SqliteStore::removeRuns(int64_t gamerId, int64_t& removedRuns) {
    return write([&] {
        for (StatementId id : {LOG_REMOVALS, DELETE_BESTS, DELETE_RUNS}) {
            bindInt(statement(id), 1, gamerId);
            if (!runStatement(id)) {
                return Status::FAILED;
            }
        }
        removedRuns = sqlite3_changes(mpDatabase);
        return Status::OK;
    });
}

Status SqliteStore::getRemovalsAfter(int64_t seq, std::vector<Removal>& removals) {
    removals.clear();
    // One row per step on a reader: the common answer is no row at all.
    int code = SQLITE_ROW;
    int64_t after = seq;
    while (code == SQLITE_ROW) {
        Removal removal;
        code = readRow(
            REMOVALS_AFTER, [&](sqlite3_stmt* s) { bindInt(s, 1, after); },
            [&](sqlite3_stmt* s) {
                removal.seq = sqlite3_column_int64(s, 0);
                removal.type = static_cast<int>(sqlite3_column_int64(s, 1));
                removal.runId = sqlite3_column_int64(s, 2);
                removal.value = sqlite3_column_int64(s, 3);
            });
        if (code == SQLITE_ROW) {
            after = removal.seq;
            removals.push_back(removal);
        }
    }
    return code == SQLITE_DONE ? Status::OK : Status::FAILED;
}

Status SqliteStore::getLastRemoval(int64_t& seq) {
    int code = readRow(
        LAST_REMOVAL, [](sqlite3_stmt*) {}, [&](sqlite3_stmt* s) { seq = sqlite3_column_int64(s, 0); });
    return code == SQLITE_ROW ? Status::OK : Status::FAILED;
}

}  // namespace Storage
}  // namespace Server
