// A database file written before the push rules is brought up to date when
// the store opens it: nothing lost, its accounts without a push window.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Server/Storage/Sqlite/SqliteStore.h"
#include "Support/TempDir.h"

namespace {

using Server::Storage::Status;

// The first version's tables, as that server laid them out, with one player
// who has pushed one run.
const char* const FIRST_VERSION = R"SQL(
CREATE TABLE gamers(id INTEGER PRIMARY KEY, gamer_number INTEGER NOT NULL UNIQUE, name TEXT NOT NULL UNIQUE,
  uuid_digest BLOB NOT NULL UNIQUE, points INTEGER NOT NULL DEFAULT 0);
CREATE TABLE counters(owner INTEGER NOT NULL, idx INTEGER NOT NULL, value INTEGER NOT NULL,
  PRIMARY KEY(owner, idx)) WITHOUT ROWID;
CREATE TABLE messages(owner INTEGER NOT NULL, idx INTEGER NOT NULL, value TEXT NOT NULL,
  PRIMARY KEY(owner, idx)) WITHOUT ROWID;
CREATE TABLE point_log(id INTEGER PRIMARY KEY, gamer_id INTEGER NOT NULL, delta INTEGER NOT NULL,
  reason TEXT NOT NULL, at INTEGER NOT NULL);
CREATE TABLE sessions(token_digest BLOB PRIMARY KEY, gamer_id INTEGER NOT NULL, expires INTEGER NOT NULL)
  WITHOUT ROWID;
CREATE TABLE runs(id INTEGER PRIMARY KEY AUTOINCREMENT, gamer_id INTEGER NOT NULL, score1 INTEGER NOT NULL,
  score2 INTEGER NOT NULL, score3 INTEGER NOT NULL, score4 INTEGER NOT NULL, score5 TEXT NOT NULL,
  modified INTEGER NOT NULL);
CREATE TABLE ranking_bests(type INTEGER NOT NULL, gamer_id INTEGER NOT NULL, run_id INTEGER NOT NULL,
  value INTEGER NOT NULL, PRIMARY KEY(type, gamer_id)) WITHOUT ROWID;
INSERT INTO gamers(id, gamer_number, name, uuid_digest) VALUES(7, 123456789, 'old', x'00');
INSERT INTO runs(id, gamer_id, score1, score2, score3, score4, score5, modified)
  VALUES(3, 7, 980, 678, 9, 4, '3', 1798000000);
INSERT INTO ranking_bests VALUES(1, 7, 3, 980), (2, 7, 3, 678), (3, 7, 3, 9);
PRAGMA user_version = 1;
)SQL";

// Builds the old file with plain SQLite calls and then opens it twice through the store. The first
// opening has to upgrade it, and the second has to find both the old rows and what was written
// after the upgrade.
TEST(StoreMigrationTest, OldFileKeepsItsRunsAndGainsTheAuditAndBans) {
    TestSupport::TempDir folder("brindlemoor-migration");
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.file("server.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, FIRST_VERSION, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    // Both passes make the same checks on the old player, so an upgrade that lost or altered his
    // rows when run again would show in the second pass.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        // Declared inside the loop so that the store is destroyed after each pass, and the next
        // one reads from the file and not from anything held in memory.
        Server::Storage::SqliteStore store;
        std::string error;
        ASSERT_TRUE(store.open(path, error)) << error;
        Server::Storage::PushHistory history;
        ASSERT_EQ(store.getPushHistory(7, history), Status::OK);
        // False in the first pass, since the old layout has no bans, and true in the second
        // because the first pass ends by banning account 7.
        EXPECT_EQ(history.isBanned, opening == 1);
        // Not known when he last ran: the time rule assumes nothing.
        EXPECT_EQ(history.windowStartMs, 1);
        // The bests of types 1 to 3 in order, hence the index type - 1. All three came from run 3,
        // so the run id is the same each time.
        const int64_t values[] = {980, 678, 9};
        for (int type = 1; type <= 3; ++type) {
            Server::Storage::Best best;
            ASSERT_EQ(store.getBest(type, 7, best), Status::OK) << type;
            EXPECT_EQ(best.runId, 3);
            EXPECT_EQ(best.value, values[type - 1]);
        }
        Server::Storage::Account account;
        ASSERT_EQ(store.findAccountByName("old", account), Status::OK);
        EXPECT_EQ(account.gamerNumber, 123456789);
        // The old run was pushed before replays: it has none.
        std::string replay = "?";
        // The "?" set beforehand differs from the expected empty text, so the check passes only if
        // the store really overwrote it.
        ASSERT_EQ(store.getReplay(3, replay), Status::OK);
        EXPECT_EQ(replay, "");
        if (opening == 0) {
            Server::Storage::Run run;
            run.score5 = "10";
            // Writes to what the upgrade added, a refused push and a ban, after this pass has done
            // its reading. The second pass looks for both.
            ASSERT_EQ(store.addRefusedPush(7, run, "hero"), Status::OK);
            ASSERT_EQ(store.banAccount(7), Status::OK);
        } else {
            std::vector<Server::Storage::RefusedPush> refused;
            ASSERT_EQ(store.getRefusedPushes(0, 10, refused), Status::OK);
            // Exactly one entry shows that the second opening neither dropped the refused push nor
            // stored it twice.
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_EQ(refused[0].rule, "hero");
            // The account was read earlier in this same pass, so the flag comes from the ban that
            // the previous store left in the file.
            EXPECT_TRUE(account.isBanned);
        }
    }
}

}  // namespace
