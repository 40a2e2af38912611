// A store from before look-alike keys, on either backend: its accounts keep
// their names, look-alikes among them included, and log in as before; the
// names they hold are taken for every look-alike signed up afterwards.
#include <libpq-fe.h>
#include <sqlite3.h>

#include "Server/Base/Secret.h"
#include "Server/ServerFixture.h"
#include "Server/Storage/Postgres/PostgresStore.h"
#include "Server/Storage/Sqlite/SqliteStore.h"

namespace ServerTest {

namespace {

std::string hex(const std::string& bytes) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += DIGITS[c >> 4];
        out += DIGITS[c & 15];
    }
    return out;
}

class NameKeyMigrationTest : public ServerFixture {
protected:
    bool isPostgres() const { return !mConfig.postgres.empty(); }

    void execute(const std::string& sql) {
        if (!isPostgres()) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(mConfig.dbPath.c_str(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db);
            sqlite3_close(db);
            return;
        }
        PGconn* db = PQconnectdb(mConfig.postgres.c_str());
        ASSERT_EQ(PQstatus(db), CONNECTION_OK) << PQerrorMessage(db);
        PGresult* result = PQexec(db, sql.c_str());
        EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(db);
        PQclear(result);
        PQfinish(db);
    }

    // The stopped server's store as the version before the keys left it; the
    // one after them (the sessions' index) is undone first.
    void undoNameKeys() {
        const int before = (isPostgres() ? Server::Storage::PostgresStore::schemaVersion()
                                         : Server::Storage::SqliteStore::schemaVersion()) -
                           2;
        execute(
            "DROP INDEX sessions_gamer; DROP INDEX gamers_look_alike; ALTER TABLE gamers DROP COLUMN "
            "name_key; " +
            (isPostgres() ? "UPDATE schema_version SET version = " + std::to_string(before)
                          : "PRAGMA user_version = " + std::to_string(before)));
    }

    // An account as an older server, which compared names byte for byte, made it.
    Player addOldAccount(const std::string& name, int64_t gamerNumber, const std::string& uuid) {
        const std::string digest = isPostgres() ? "decode('" + hex(Server::Secret::digest(uuid)) + "', 'hex')"
                                                : "x'" + hex(Server::Secret::digest(uuid)) + "'";
        execute("INSERT INTO gamers(gamer_number, name, uuid_digest) VALUES(" + std::to_string(gamerNumber) +
                ", '" + name + "', " + digest + ")");
        Player player;
        player.name = name;
        player.uuid = uuid;
        player.gamerNumber = gamerNumber;
        return player;
    }
};

TEST_F(NameKeyMigrationTest, OldAccountsKeepTheirNamesAndLogIn) {
    std::vector<Player> players = {signup("bobby"), signup("たろう")};
    stopServer();
    undoNameKeys();
    players.push_back(addOldAccount("ｂｏｂｂｙ", 111111111, "11111111-2222-4333-8444-555555555555"));
    players.push_back(addOldAccount("bob\u200bby", 222222222, "22222222-2222-4333-8444-555555555555"));
    startServer();

    for (Player& player : players) {
        Answer answer = login(player);
        ASSERT_EQ(answer.result(), 0) << player.name << " " << answer.body;
        EXPECT_EQ(answer.text("username"), player.name);
        EXPECT_EQ(answer.integer("gamer_number"), player.gamerNumber);
    }
    for (const char* twin : {"BOBBY", "b\u043ebby", "たろう"}) {
        EXPECT_EQ(get(path("api/gamers/signup/", {text(mConfig.appCode), text(twin)})).result(), -100)
            << twin;
    }
    EXPECT_EQ(signup("hana").name, "hana");

    // Once more, now at the current version: nothing is migrated twice.
    stopServer();
    startServer();
    EXPECT_EQ(login(players[2]).text("username"), "ｂｏｂｂｙ");
    EXPECT_EQ(get(path("api/gamers/signup/", {text(mConfig.appCode), text("Bobby")})).result(), -100);
}

}  // namespace

}  // namespace ServerTest
