// A PostgreSQL database laid out before runs kept their replays, holding a
// player and his run, is brought up to date when the server opens it: the
// run reads back without a replay and is served, and new runs keep theirs.
#include <libpq-fe.h>

#include "Server/ServerFixture.h"
#include "Server/Storage/Postgres/PostgresStore.h"

namespace ServerTest {

namespace {

// The schema before the replays: the sessions' index and the look-alike
// keys of the versions after them undone first, then the runs and add_runs as they were; the function's
// body does not matter, only that the signature the migration drops is there.
const char* const BEFORE_REPLAYS = R"SQL(
DROP INDEX sessions_gamer;
DROP INDEX gamers_look_alike;
ALTER TABLE gamers DROP COLUMN name_key;
ALTER TABLE runs DROP COLUMN replay;
DROP FUNCTION add_runs(BIGINT[], BIGINT[], BIGINT[], BIGINT[], BIGINT[], TEXT[], BIGINT[], BIGINT[], BIGINT[],
    BIGINT[], BOOLEAN[], BOOLEAN[], BOOLEAN[], TEXT[]);
CREATE FUNCTION add_runs(a_gamer BIGINT[], a_score1 BIGINT[], a_score2 BIGINT[], a_score3 BIGINT[],
    a_score4 BIGINT[], a_score5 TEXT[], a_modified BIGINT[], a_value1 BIGINT[], a_value2 BIGINT[],
    a_value3 BIGINT[], a_chosen1 BOOLEAN[], a_chosen2 BOOLEAN[], a_chosen3 BOOLEAN[])
RETURNS TABLE(new_run BIGINT, new_gamer BIGINT) LANGUAGE sql AS 'SELECT 0::BIGINT, 0::BIGINT';
UPDATE schema_version SET version = 3;
)SQL";

class PostgresMigrationTest : public ServerFixture {
protected:
    void exec(const char* sql) {
        PGconn* db = PQconnectdb(mConfig.postgres.c_str());
        ASSERT_EQ(PQstatus(db), CONNECTION_OK) << PQerrorMessage(db);
        PGresult* result = PQexec(db, sql);
        EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(db);
        PQclear(result);
        PQfinish(db);
    }

    // Without a replay, as the game pushed before it recorded them.
    Answer push(const Player& player, int score) {
        return get(path("api/rankings/push/", {std::to_string(score), "678", "9", "4", text("3")}),
                   player.cookie);
    }
    Answer push(const Player& player, int score, const std::string& replay) {
        return get(path("api/rankings/push/", {std::to_string(score), "678", "9", "4", text("3"), replay}),
                   player.cookie);
    }
};

TEST_F(PostgresMigrationTest, ARunFromBeforeReplaysReadsBackWithoutOneAndIsServed) {
    if (mConfig.postgres.empty()) {
        GTEST_SKIP() << "PostgreSQL only; StoreMigrationTest covers the SQLite file";
    }
    // BEFORE_REPLAYS undoes the versions after 3 that it knows: a newer one must be undone too.
    ASSERT_EQ(Server::Storage::PostgresStore::schemaVersion(), 6);
    Player old = signup("old");
    Answer first = push(old, 980);
    ASSERT_EQ(first.result(), 0) << first.body;
    const int64_t oldRun = first.integer("id");
    stopServer();
    exec(BEFORE_REPLAYS);

    startServer();
    std::unique_ptr<Server::Storage::Store> store = openStore();
    std::string replay = "?";
    ASSERT_EQ(store->getReplay(oldRun, replay), Server::Storage::Status::OK);
    EXPECT_EQ(replay, "");
    ASSERT_EQ(login(old).result(), 0);
    Answer page = get(path("api/rankings/get/", {"1", "0", "10"}), old.cookie);
    ASSERT_EQ(page.result(), 0) << page.body;
    ASSERT_TRUE(page.json["ranking"].IsArray());
    ASSERT_EQ(page.json["ranking"].Size(), 1u) << page.body;
    EXPECT_EQ(std::string(page.json["ranking"][0]["name"].GetString()), "old");

    // A run pushed after the migration goes through the new add_runs with its replay.
    Answer later = push(old, 990, "AAAA");
    ASSERT_EQ(later.result(), 0) << later.body;
    ASSERT_EQ(store->getReplay(later.integer("id"), replay), Server::Storage::Status::OK);
    EXPECT_EQ(replay, "AAAA");
}

}  // namespace

}  // namespace ServerTest
