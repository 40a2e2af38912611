#include <sqlite3.h>

#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "Server/Storage/Sqlite/SqliteStore.h"
#include "Server/Text/PlayerName.h"

namespace Server {
namespace Storage {

using namespace Sqlite;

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

// Version 4: the replay pushed with each run, so that an operator can watch
// a best run; the runs of older files have none.
const char* const MIGRATE_4 = R"SQL(
ALTER TABLE runs ADD COLUMN replay TEXT NOT NULL DEFAULT '';
PRAGMA user_version = 4;
)SQL";

// Version 5: each name's look-alike key (PlayerName::lookAlikeKey), which
// no two accounts share; the rows are filled by fillNameKeys.
const char* const MIGRATE_5 = R"SQL(
ALTER TABLE gamers ADD COLUMN name_key TEXT;
CREATE UNIQUE INDEX gamers_look_alike ON gamers(name_key);
PRAGMA user_version = 5;
)SQL";

// Version 6: an account's sessions by their expiry, so that a login can end
// the oldest beyond the bound.
const char* const MIGRATE_6 = R"SQL(
CREATE INDEX IF NOT EXISTS sessions_gamer ON sessions(gamer_id, expires);
PRAGMA user_version = 6;
)SQL";

// Each step brings a file from the version before it to its own, with its
// SQL and then, where SQL cannot do it, the store's own code.
const struct {
    int version;
    const char* sql;
    bool isFillingNameKeys;
} MIGRATIONS[] = {{2, MIGRATE_2, false},
                  {3, MIGRATE_3, false},
                  {4, MIGRATE_4, false},
                  {5, MIGRATE_5, true},
                  {6, MIGRATE_6, false}};

}  // namespace

// Prepared before the schema is brought up to date, which they take part in.
const SqliteStore::StatementId SqliteStore::TRANSACTION_STATEMENTS[] = {
    BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE, ROLLBACK_TO,
};

int SqliteStore::schemaVersion() { return std::end(MIGRATIONS)[-1].version; }

bool SqliteStore::layOutSchema(std::string& error) {
    // A file a newer server wrote may hold what this one would break or
    // drop without knowing it: refused before anything is written to it.
    int version = readVersion();
    if (version > schemaVersion()) {
        error =
            "the database file has schema version " + std::to_string(version) +
            ", newer than this server's " + std::to_string(schemaVersion()) +
            " (written by a newer brindlemoor-server: run that one, or a copy of the file from before it)";
        return false;
    }
    if (!execute(SCHEMA, error)) {
        return false;
    }
    for (StatementId id : TRANSACTION_STATEMENTS) {
        if (!prepare(id, error)) {
            return false;
        }
    }
    return migrate(error);
}

int SqliteStore::readVersion() {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(mpDatabase, "PRAGMA user_version", -1, &s, nullptr) != SQLITE_OK) {
        return -1;
    }
    int version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    return version;
}

bool SqliteStore::migrate(std::string& error) {
    int version = readVersion();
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
        if (!execute(migration.sql, error) || (migration.isFillingNameKeys && !fillNameKeys(error))) {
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

bool SqliteStore::fillNameKeys(std::string& error) {
    // Accounts made before kept every name, look-alikes included: the oldest
    // of each group holds the key, which is enough to refuse new ones, and
    // the others keep none.
    std::vector<std::pair<int64_t, std::string>> keys;
    std::set<std::string> seen;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(mpDatabase, "SELECT id, name FROM gamers ORDER BY id", -1, &s, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(mpDatabase);
        return false;
    }
    int code;
    while ((code = sqlite3_step(s)) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        std::string key = PlayerName::lookAlikeKey(
            std::string(name ? name : "", static_cast<size_t>(sqlite3_column_bytes(s, 1))));
        if (seen.insert(key).second) {
            keys.emplace_back(sqlite3_column_int64(s, 0), std::move(key));
        }
    }
    sqlite3_finalize(s);
    if (code != SQLITE_DONE || sqlite3_prepare_v2(mpDatabase, "UPDATE gamers SET name_key = ?2 WHERE id = ?1",
                                                  -1, &s, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(mpDatabase);
        return false;
    }
    for (const auto& [id, key] : keys) {
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, id);
        sqlite3_bind_text(s, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE) {
            error = sqlite3_errmsg(mpDatabase);
            sqlite3_finalize(s);
            return false;
        }
    }
    sqlite3_finalize(s);
    return true;
}

}  // namespace Storage
}  // namespace Server
