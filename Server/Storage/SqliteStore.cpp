/*
 * Keeps accounts, sessions, per-owner counters and messages, runs and ranking bests in one SQLite
 * database. Opening creates the tables, migrates older files and prepares the SQL once: all of it
 * on a writing connection, a subset on read-only ones. mMutex guards the writing connection and
 * its statements. A read through readRow holds it just long enough to lock a reader, then runs
 * beside later writes; with no readers it runs on the writing connection. Changes that touch
 * several tables run in one transaction, and their out parameters are set only after the commit.
 */
#include "Server/Storage/SqliteStore.h"

#include <sqlite3.h>

namespace Server {
namespace Storage {

namespace {

// Run at each open, so every statement must do nothing when its object exists. CREATE TABLE IF NOT
// EXISTS leaves an existing table as it is: a column added here would not reach older files, which
// is why gamers lacks banned and push_since even for a new file and gets them from MIGRATE_2. The
// (owner, idx) and (type, gamer_id) primary keys are what the ON CONFLICT clauses below rely on.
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
    "SELECT run_id, value FROM ranking_bests WHERE type = ?1",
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
    "BEGIN IMMEDIATE",
    "BEGIN",
    "COMMIT",
    "ROLLBACK",
};

// Parameters count from 1, while the columns read back with sqlite3_column_* count from 0.
void bindInt(sqlite3_stmt* s, int index, int64_t value) { sqlite3_bind_int64(s, index, value); }

// The length is passed in bytes, so text with a zero byte inside is bound whole, and an empty
// string is bound as empty text rather than NULL, which the NOT NULL columns would refuse.
void bindText(sqlite3_stmt* s, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the string need not live until the
    // statement is stepped.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Binds a blob, not text: SQLite never treats a blob and a text value as equal, so digests must be
// stored and looked up through the same function.
void bindBlob(sqlite3_stmt* s, int index, const std::string& bytes) {
    sqlite3_bind_blob(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// Copies the column out, because SQLite's pointer is valid only until the next step or reset of
// the statement. A NULL column becomes an empty string.
std::string columnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    // Asked for after the text: sqlite3_column_text may convert the value, and the byte count must
    // be that of the converted form.
    int length = sqlite3_column_bytes(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length))
                : std::string();
}

}  // namespace

// What a reader prepares: every one-row read and the page's transaction.
const SqliteStore::StatementId SqliteStore::READ_STATEMENTS[] = {
    GET_COUNTER,      GET_MESSAGE,    FIND_SESSION, GET_BEST,   GET_RANKED_RUN,
    GET_PUSH_HISTORY, REMOVALS_AFTER, LAST_REMOVAL, BEGIN_READ, COMMIT,
};

// close() may have run before; it leaves null pointers and no readers, so a second pass does
// nothing.
SqliteStore::~SqliteStore() { close(); }

// The order of the steps matters: the statements name columns that exist only after migrate(), and
// the read-only connections can neither create the file nor change its schema. Each failure undoes
// what was opened so far and leaves mpDatabase null, which the other methods take as "closed" and
// answer with FAILED.
bool SqliteStore::open(const std::string& path, std::string& error) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Checks the count only. The texts must also stand in the order of the StatementId values,
    // since the id is the index into both STATEMENTS and mStatements.
    static_assert(sizeof(STATEMENTS) / sizeof(STATEMENTS[0]) == STATEMENT_COUNT, "one text per statement id");
    // NOMUTEX turns off SQLite's own locking of the connection, so mMutex has to be held around
    // each use of it.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &mpDatabase, flags, nullptr) != SQLITE_OK) {
        error = "cannot open the database " + path + ": " +
                (mpDatabase ? sqlite3_errmsg(mpDatabase) : "out of memory");
        // SQLite may hand back a connection even when opening fails, so it is closed here too. The
        // message belongs to that connection and is therefore copied first; closing null does
        // nothing.
        sqlite3_close(mpDatabase);
        mpDatabase = nullptr;
        return false;
    }
    // Waits up to 5000 ms for a lock held by another connection, such as a second process on the
    // same file, before a statement fails as busy.
    sqlite3_busy_timeout(mpDatabase, 5000);
    // WAL lets readers work while a write is under way. With NORMAL, a power cut can lose the
    // latest commits but does not corrupt the file. A negative cache_size counts KiB: -65536 is 64
    // MiB.
    if (!execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA mmap_size = 1073741824; "
                 "PRAGMA cache_size = -65536;",
                 error) ||
        !execute(SCHEMA, error) || !migrate(error)) {
        error = "cannot set up the database " + path + ": " + error;
        sqlite3_close(mpDatabase);
        mpDatabase = nullptr;
        return false;
    }
    for (int i = 0; i < STATEMENT_COUNT; ++i) {
        if (sqlite3_prepare_v3(mpDatabase, STATEMENTS[i], -1, SQLITE_PREPARE_PERSISTENT, &mStatements[i],
                               nullptr) != SQLITE_OK) {
            error = std::string("cannot prepare a statement: ") + sqlite3_errmsg(mpDatabase);
            // Statements must be finalized before the close, or sqlite3_close refuses and the
            // connection stays open. Entries that were not prepared are null, which
            // sqlite3_finalize accepts.
            for (auto& s : mStatements) {
                sqlite3_finalize(s);
                s = nullptr;
            }
            sqlite3_close(mpDatabase);
            mpDatabase = nullptr;
            return false;
        }
    }
    if (!openReaders(path, error)) {
        for (auto& s : mStatements) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        sqlite3_close(mpDatabase);
        mpDatabase = nullptr;
        return false;
    }
    return true;
}

// Brings a file to version 2, going by the user_version number stored in the database itself. A
// new file starts at 0 and takes the same path as an old one; there the UPDATE in MIGRATE_2 simply
// finds no accounts.
bool SqliteStore::migrate(std::string& error) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(mpDatabase, "PRAGMA user_version", -1, &s, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(mpDatabase);
        return false;
    }
    // -1 cannot be confused with a new file's 0, so a failed read does not start a migration.
    int version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    // Finalized before the migration begins, so no read is still open on the connection.
    sqlite3_finalize(s);
    if (version < 0) {
        error = "cannot read the schema version";
        return false;
    }
    // Also accepts a file with a higher version and leaves it unchanged.
    if (version >= 2) {
        return true;
    }
    // All of a step or nothing, so a failed start leaves the file as it was.
    if (!execute("BEGIN IMMEDIATE", error)) {
        return false;
    }
    // MIGRATE_2 sets user_version inside the same transaction, so the number and the new columns
    // appear together or not at all. Its ALTER TABLE lines would fail if run twice, and this is
    // what prevents it.
    if (!execute(MIGRATE_2, error)) {
        // The rollback gets its own string so that the caller still sees why the migration failed.
        std::string ignored;
        execute("ROLLBACK", ignored);
        return false;
    }
    return execute("COMMIT", error);
}

// Opens all READER_COUNT connections or none. Leaving mReaders empty is a valid outcome: readRow
// and getRankedRuns then use the writing connection under mMutex.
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
            isOpen =
                sqlite3_exec(reader->mpDatabase, "PRAGMA mmap_size = 1073741824; PRAGMA cache_size = -16384;",
                             nullptr, nullptr, nullptr) == SQLITE_OK;
            // Only these ids are prepared on a reader. Once one step fails, isOpen stays false and
            // the rest are skipped, so the error message below is that of the first failure.
            for (StatementId id : READ_STATEMENTS) {
                isOpen = isOpen &&
                         sqlite3_prepare_v3(reader->mpDatabase, STATEMENTS[id], -1, SQLITE_PREPARE_PERSISTENT,
                                            &reader->mStatements[id], nullptr) == SQLITE_OK;
            }
        }
        if (!isOpen) {
            error = "cannot open a reader of the database " + path + ": " +
                    (reader->mpDatabase ? sqlite3_errmsg(reader->mpDatabase) : "out of memory");
            // The half-opened reader joins the list first, so closeReaders() frees it together
            // with the finished ones.
            mReaders.push_back(std::move(reader));
            closeReaders();
            return false;
        }
        mReaders.push_back(std::move(reader));
    }
    return true;
}

// Call with mMutex held: no new reader can then be chosen, and taking each reader's own mutex
// waits for a read still running on it. Both locks are taken in the same order as in lockReader(),
// so the two cannot deadlock.
void SqliteStore::closeReaders() {
    for (auto& reader : mReaders) {
        std::lock_guard<std::mutex> lock(reader->mMutex);
        for (sqlite3_stmt*& statement : reader->mStatements) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
        sqlite3_close(reader->mpDatabase);
    }
    mReaders.clear();
}

// Returns a reader with its mutex locked; the caller must unlock it. Needs mMutex held and at
// least one reader, since the index is taken modulo their number.
SqliteStore::Reader* SqliteStore::lockReader() {
    // The counter spreads callers over the readers. With four readers and a value of 6, the order
    // tried is 2, 3, 0, 1.
    unsigned first = mNextReader.fetch_add(1);
    for (size_t k = 0; k < mReaders.size(); ++k) {
        Reader* reader = mReaders[(first + k) % mReaders.size()].get();
        if (reader->mMutex.try_lock()) {
            return reader;
        }
    }
    // All are busy: wait for the one this call started at, which spreads the waiting callers as
    // well.
    Reader* reader = mReaders[first % mReaders.size()].get();
    reader->mMutex.lock();
    return reader;
}

// Runs a statement for at most one row and returns the raw SQLite code: SQLITE_ROW after take has
// run, SQLITE_DONE when nothing matched, anything else a failure. Callers turn these into OK,
// NOT_FOUND and FAILED. An id used here must be listed in READ_STATEMENTS, because a reader has no
// other statements.
template <typename Bind, typename Take>
int SqliteStore::readRow(StatementId id, const Bind& bind, const Take& take) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mpDatabase) {
        return SQLITE_MISUSE;
    }
    sqlite3_stmt* s = mStatements[id];
    Reader* reader = nullptr;
    if (!mReaders.empty()) {
        // The writer's lock only guards the choice; the reader has its own.
        reader = lockReader();
        // Released only after the reader is locked. The other way round, close() could free the
        // reader between the choice and its use.
        lock.unlock();
        s = reader->mStatements[id];
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    bind(s);
    int code = sqlite3_step(s);
    if (code == SQLITE_ROW) {
        take(s);
    }
    // Ends the read, and with it the statement's hold on its snapshot of the database. The row's
    // column pointers die here, so take has to copy what it keeps.
    sqlite3_reset(s);
    if (reader) {
        reader->mMutex.unlock();
    }
    return code;
}

// Calls take for every row, on the writing connection. mMutex is held throughout and is not
// recursive, so take must not call back into a method that locks it. OK says the rows came to an
// end, not that there were any; after FAILED, take may already have seen some.
template <typename Bind, typename Take>
Status SqliteStore::readRows(StatementId id, const Bind& bind, const Take& take) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mpDatabase) {
        return Status::FAILED;
    }
    sqlite3_stmt* s = statement(id);
    bind(s);
    int code;
    while ((code = sqlite3_step(s)) == SQLITE_ROW) {
        take(s);
    }
    sqlite3_reset(s);
    return code == SQLITE_DONE ? Status::OK : Status::FAILED;
}

// Runs one changing statement as its own transaction. OK means it ran, not that it changed a row:
// an UPDATE or DELETE that matches nothing also succeeds.
template <typename Bind>
Status SqliteStore::writeRow(StatementId id, const Bind& bind) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mpDatabase) {
        return Status::FAILED;
    }
    bind(statement(id));
    return runStatement(id) ? Status::OK : Status::FAILED;
}

// Readers go first, then the writer's statements, then its connection, because sqlite3_close
// refuses while statements remain. Later calls find mpDatabase null and fail instead of using a
// closed connection.
void SqliteStore::close() {
    std::lock_guard<std::mutex> lock(mMutex);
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

// Runs all statements in the text in order and stops at the first that fails; those before it stay
// in effect unless a transaction surrounds them. The message is allocated by SQLite and must go
// back through sqlite3_free.
bool SqliteStore::execute(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(mpDatabase, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "unknown error";
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Makes a statement of the writing connection ready for new values; the caller holds mMutex. A
// reset alone keeps the old bindings, so they are cleared separately, and a parameter left unbound
// is NULL rather than a value from an earlier call.
sqlite3_stmt* SqliteStore::statement(StatementId id) {
    sqlite3_stmt* s = mStatements[id];
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return s;
}

// For statements that return no rows: a row counts as failure here. The reset comes after the code
// is saved and leaves the statement ready for reuse.
bool SqliteStore::runStatement(StatementId id) {
    int code = sqlite3_step(mStatements[id]);
    sqlite3_reset(mStatements[id]);
    return code == SQLITE_DONE;
}

// Expects the parameters bound already. A database error also gives false, so createAccount still
// depends on its insert to fail.
bool SqliteStore::exists(StatementId id) {
    bool isFound = sqlite3_step(mStatements[id]) == SQLITE_ROW;
    sqlite3_reset(mStatements[id]);
    return isFound;
}

// The two lookups exist to tell the caller which value is taken. mMutex is held across them and
// the insert, so no other thread of this store gets in between. If another process does, or the
// digest is already present, the UNIQUE constraints make the insert fail and the result is FAILED.
Status SqliteStore::createAccount(const std::string& name, int64_t gamerNumber, const std::string& uuidDigest,
                                  Account& account) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mpDatabase) {
        return Status::FAILED;
    }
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
}

Status SqliteStore::findAccountByUuid(const std::string& uuidDigest, Account& account) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mpDatabase) {
        return Status::FAILED;
    }
    sqlite3_stmt* s = statement(FIND_BY_UUID);
    bindBlob(s, 1, uuidDigest);
    int code = sqlite3_step(s);
    if (code == SQLITE_ROW) {
        account.id = sqlite3_column_int64(s, 0);
        account.gamerNumber = sqlite3_column_int64(s, 1);
        account.name = columnText(s, 2);
        account.isBanned = sqlite3_column_int64(s, 3) != 0;
    }
    sqlite3_reset(s);
    // Uses the code saved before the reset; SQLITE_DONE on the first step means no account has
    // this digest.
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

Status SqliteStore::findAccountByName(const std::string& name, Account& account) {
    // readRows answers OK for zero rows too, so the callback records whether one came. The name is
    // UNIQUE, so there is at most one.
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

// Sets the flag only; runs and bests stay until removeRuns. An unknown id changes no row and still
// gives OK.
Status SqliteStore::banAccount(int64_t gamerId) {
    return writeRow(BAN_ACCOUNT, [&](sqlite3_stmt* s) { bindInt(s, 1, gamerId); });
}

// On NOT_FOUND or FAILED, value keeps what the caller put in it.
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

// Inserts the pair (owner, index) or overwrites its value, so no separate existence check is
// needed.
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

// Changes the balance and writes its log row in one transaction, so the log and the balance cannot
// drift apart. A result outside [0, limit] changes nothing and gives NOT_FOUND, the same status as
// an unknown account: with a balance of 30 and a limit of 100, both -50 (to -20) and +80 (to 110)
// are refused.
Status SqliteStore::changePoints(int64_t gamerId, int64_t delta, int64_t limit, const std::string& reason,
                                 int64_t at, int64_t& balance) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mpDatabase) {
        return Status::FAILED;
    }
    // Takes the write lock before the balance is read, so another connection cannot change it
    // between the read and the update.
    if (!runStatement(BEGIN)) {
        return Status::FAILED;
    }
    sqlite3_stmt* s = statement(GET_POINTS);
    bindInt(s, 1, gamerId);
    int code = sqlite3_step(s);
    int64_t current = code == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_reset(s);
    if (code != SQLITE_ROW) {
        runStatement(ROLLBACK);
        return code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
    }
    // Both operands stay within [0, limit] and |delta| <= limit, so no overflow.
    int64_t next = current + delta;
    if (next < 0 || next > limit) {
        runStatement(ROLLBACK);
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
    isDone = isDone && runStatement(LOG_POINTS);
    // A COMMIT that fails, for instance as busy, can leave the transaction open. The rollback ends
    // it, so the next BEGIN does not fail.
    if (!isDone || !runStatement(COMMIT)) {
        runStatement(ROLLBACK);
        return Status::FAILED;
    }
    balance = next;
    return Status::OK;
}

// The digest is the primary key, so storing the same one twice gives FAILED and keeps the first
// session.
Status SqliteStore::createSession(const std::string& tokenDigest, int64_t gamerId, int64_t expiresAtMs) {
    return writeRow(INSERT_SESSION, [&](sqlite3_stmt* s) {
        bindBlob(s, 1, tokenDigest);
        bindInt(s, 2, gamerId);
        bindInt(s, 3, expiresAtMs);
    });
}

// An expired session counts as NOT_FOUND even while its row still exists. gamerId is filled from
// the row in that case too, so it means something only with OK.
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

// Deletes exactly what findSession rejects: with an expiry of 1000, both treat the session as over
// from nowMs 1000 on.
Status SqliteStore::deleteExpiredSessions(int64_t nowMs) {
    return writeRow(DELETE_EXPIRED, [&](sqlite3_stmt* s) { bindInt(s, 1, nowMs); });
}

// Stores the run, the bests it improves and the start of the next push window together. The caller
// decides what counts as an improvement: SET_BEST overwrites the old value without comparing.
Status SqliteStore::addRun(int64_t gamerId, const Run& run, const int64_t (&values)[RANKING_TYPE_COUNT],
                           unsigned improvedTypes, int64_t& runId) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mpDatabase) {
        return Status::FAILED;
    }
    if (!runStatement(BEGIN)) {
        return Status::FAILED;
    }
    sqlite3_stmt* s = statement(INSERT_RUN);
    bindInt(s, 1, gamerId);
    bindInt(s, 2, run.score1);
    bindInt(s, 3, run.score2);
    bindInt(s, 4, run.score3);
    bindInt(s, 5, run.score4);
    bindText(s, 6, run.score5);
    bindInt(s, 7, run.modified);
    bool isDone = runStatement(INSERT_RUN);
    // Read right after the insert, before another insert can change it. If the insert failed, the
    // value is not used.
    int64_t id = sqlite3_last_insert_rowid(mpDatabase);
    for (int type = 1; isDone && type <= RANKING_TYPE_COUNT; ++type) {
        // Type n is bit n-1 and values[n-1]. An improvedTypes of 5 (binary 101) therefore updates
        // types 1 and 3, from values[0] and values[2].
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
        // The run's time is in seconds, the window in milliseconds: 1700 becomes 1700000.
        bindInt(s, 2, run.modified * 1000);
        isDone = runStatement(SET_PUSH_WINDOW);
    }
    if (!isDone || !runStatement(COMMIT)) {
        runStatement(ROLLBACK);
        return Status::FAILED;
    }
    runId = id;
    return Status::OK;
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

// Reads the columns in the order GET_RANKED_RUN selects them. That query does not return the run
// id, so it is passed in.
void SqliteStore::takeRankedRun(sqlite3_stmt* s, int64_t runId, RankedRun& ranked) {
    ranked.runId = runId;
    ranked.gamerId = sqlite3_column_int64(s, 0);
    ranked.name = columnText(s, 1);
    ranked.run.score1 = sqlite3_column_int64(s, 2);
    ranked.run.score2 = sqlite3_column_int64(s, 3);
    ranked.run.score3 = sqlite3_column_int64(s, 4);
    ranked.run.score4 = sqlite3_column_int64(s, 5);
    ranked.run.score5 = columnText(s, 6);
    ranked.run.modified = sqlite3_column_int64(s, 7);
}

// The per-entry step of getRankedRuns. It takes no lock itself: the caller already holds the one
// that guards this statement, and keeps it for the whole page.
int SqliteStore::readRankedRun(sqlite3_stmt* s, int64_t runId, RankedRun& ranked) {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    bindInt(s, 1, runId);
    int code = sqlite3_step(s);
    if (code == SQLITE_ROW) {
        takeRankedRun(s, runId, ranked);
    }
    sqlite3_reset(s);
    return code;
}

Status SqliteStore::getRankedRun(int64_t runId, RankedRun& ranked) {
    int code = readRow(
        GET_RANKED_RUN, [&](sqlite3_stmt* s) { bindInt(s, 1, runId); },
        [&](sqlite3_stmt* s) { takeRankedRun(s, runId, ranked); });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

// Fills rankeds in the order of runIds, all from one snapshot of the database. One missing run
// voids the page: for 7, 9, 12 with 9 gone, 7 is read, 9 ends the loop, 12 is not tried, and the
// result is NOT_FOUND with an empty list.
Status SqliteStore::getRankedRuns(const std::vector<int64_t>& runIds, std::vector<RankedRun>& rankeds) {
    rankeds.clear();
    if (runIds.empty()) {
        return Status::OK;
    }
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mpDatabase) {
        return Status::FAILED;
    }
    sqlite3_stmt* select = mStatements[GET_RANKED_RUN];
    sqlite3_stmt* begin = mStatements[BEGIN_READ];
    sqlite3_stmt* commit = mStatements[COMMIT];
    Reader* reader = nullptr;
    if (!mReaders.empty()) {
        // The writer's lock only guards the choice; the reader has its own.
        reader = lockReader();
        lock.unlock();
        select = reader->mStatements[GET_RANKED_RUN];
        begin = reader->mStatements[BEGIN_READ];
        commit = reader->mStatements[COMMIT];
    }
    // One read transaction for the page instead of one (with its file locks) per entry.
    int code = sqlite3_step(begin);
    sqlite3_reset(begin);
    if (code == SQLITE_DONE) {
        // From here on SQLITE_ROW stands for "all entries found so far"; the first other code
        // stops the loop and decides the status.
        code = SQLITE_ROW;
        rankeds.resize(runIds.size());
        for (size_t i = 0; i < runIds.size() && code == SQLITE_ROW; ++i) {
            code = readRankedRun(select, runIds[i], rankeds[i]);
        }
        // Runs even after a failed entry, so the connection does not go back with its transaction
        // open.
        int ended = sqlite3_step(commit);
        sqlite3_reset(commit);
        if (ended != SQLITE_DONE) {
            code = ended;
        }
    }
    if (reader) {
        reader->mMutex.unlock();
    }
    if (code != SQLITE_ROW) {
        rankeds.clear();
    }
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

// Visits the bests of one type in no promised order. mMutex is held during the visits, so visit
// must not call the store, or it would wait for itself. After FAILED, some bests may already have
// been visited.
Status SqliteStore::forEachBest(int type, const std::function<void(const Best&)>& visit) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mpDatabase) {
        return Status::FAILED;
    }
    sqlite3_stmt* s = statement(EACH_BEST);
    bindInt(s, 1, type);
    int code;
    while ((code = sqlite3_step(s)) == SQLITE_ROW) {
        visit(Best{sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)});
    }
    sqlite3_reset(s);
    return code == SQLITE_DONE ? Status::OK : Status::FAILED;
}

// Newest runs first, as ids grow with time. SQLite reads a negative limit as no limit.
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
            ranked.run.score1 = sqlite3_column_int64(s, 3);
            ranked.run.score2 = sqlite3_column_int64(s, 4);
            ranked.run.score3 = sqlite3_column_int64(s, 5);
            ranked.run.score4 = sqlite3_column_int64(s, 6);
            ranked.run.score5 = columnText(s, 7);
            ranked.run.modified = sqlite3_column_int64(s, 8);
            runs.push_back(std::move(ranked));
        });
}

// Starts the window only where push_since is still 0. Repeated calls keep the first time, and
// migrated accounts keep their 1.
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

// Keeps the refused run's own time, run.modified, as the time of the refusal.
Status SqliteStore::addRefusedPush(int64_t gamerId, const Run& run, const std::string& rule) {
    return writeRow(INSERT_REFUSED, [&](sqlite3_stmt* s) {
        bindInt(s, 1, gamerId);
        bindText(s, 2, rule);
        bindInt(s, 3, run.score1);
        bindInt(s, 4, run.score2);
        bindInt(s, 5, run.score3);
        bindInt(s, 6, run.score4);
        bindText(s, 7, run.score5);
        bindInt(s, 8, run.modified);
    });
}

// A gamerId of 0 lists the refusals of all accounts, newest first.
Status SqliteStore::getRefusedPushes(int64_t gamerId, int64_t limit, std::vector<RefusedPush>& refused) {
    refused.clear();
    return readRows(
        gamerId == 0 ? LIST_REFUSED : LIST_REFUSED_OF,
        [&](sqlite3_stmt* s) {
            bindInt(s, 1, limit);
            // The query for all accounts has just the one parameter, which is why the limit comes
            // first in both texts.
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
            push.run.score1 = sqlite3_column_int64(s, 4);
            push.run.score2 = sqlite3_column_int64(s, 5);
            push.run.score3 = sqlite3_column_int64(s, 6);
            push.run.score4 = sqlite3_column_int64(s, 7);
            push.run.score5 = columnText(s, 8);
            push.run.modified = sqlite3_column_int64(s, 9);
            refused.push_back(std::move(push));
        });
}

// Deletes an account's bests and runs and logs the bests, so that whoever reads the log can drop
// them from an index.
Status SqliteStore::removeRuns(int64_t gamerId, int64_t& removedRuns) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mpDatabase) {
        return Status::FAILED;
    }
    if (!runStatement(BEGIN)) {
        return Status::FAILED;
    }
    bool isDone = true;
    // The order is needed. The log copies its rows from ranking_bests, so it must run before they
    // are deleted. The runs come last because sqlite3_changes reports only the latest change: with
    // 2 bests and 5 runs, removedRuns is 5.
    for (StatementId id : {LOG_REMOVALS, DELETE_BESTS, DELETE_RUNS}) {
        bindInt(statement(id), 1, gamerId);
        isDone = isDone && runStatement(id);
    }
    int64_t count = sqlite3_changes(mpDatabase);
    if (!isDone || !runStatement(COMMIT)) {
        runStatement(ROLLBACK);
        return Status::FAILED;
    }
    removedRuns = count;
    return Status::OK;
}

// Returns the removals with a higher seq, in rising order. Each call of readRow gives the next
// one: with 5 and 6 stored and a seq of 4, it asks after 4, 5 and 6, and the last finds nothing. A
// row logged during the loop is picked up as well. After FAILED, the rows read so far remain in
// the list.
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

// The query has no parameters and always yields one row, so anything but SQLITE_ROW is a failure.
// An empty log gives 0, which lies below every real seq and so works as the start for
// getRemovalsAfter.
Status SqliteStore::getLastRemoval(int64_t& seq) {
    int code = readRow(
        LAST_REMOVAL, [](sqlite3_stmt*) {}, [&](sqlite3_stmt* s) { seq = sqlite3_column_int64(s, 0); });
    return code == SQLITE_ROW ? Status::OK : Status::FAILED;
}

}  // namespace Storage
}  // namespace Server
