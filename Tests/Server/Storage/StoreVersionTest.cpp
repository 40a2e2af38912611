// A store written by a newer server is refused by an older one, on either
// backend, with both versions named, and is left as it was.
#include <libpq-fe.h>
#include <sqlite3.h>

#include "Server/ServerFixture.h"
#include "Server/Storage/Postgres/PostgresStore.h"
#include "Server/Storage/Sqlite/SqliteStore.h"

namespace ServerTest {

namespace {

class StoreVersionTest : public ServerFixture {
protected:
    int currentVersion() const {
        return mConfig.postgres.empty() ? Server::Storage::SqliteStore::schemaVersion()
                                        : Server::Storage::PostgresStore::schemaVersion();
    }

    // Marks the stopped server's store as of that schema version.
    void writeVersion(int version) {
        const std::string number = std::to_string(version);
        if (mConfig.postgres.empty()) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(mConfig.dbPath.c_str(), &db), SQLITE_OK);
            EXPECT_EQ(
                sqlite3_exec(db, ("PRAGMA user_version = " + number).c_str(), nullptr, nullptr, nullptr),
                SQLITE_OK)
                << sqlite3_errmsg(db);
            sqlite3_close(db);
            return;
        }
        PGconn* db = PQconnectdb(mConfig.postgres.c_str());
        ASSERT_EQ(PQstatus(db), CONNECTION_OK) << PQerrorMessage(db);
        PGresult* updated = PQexec(db, ("UPDATE schema_version SET version = " + number).c_str());
        EXPECT_EQ(PQresultStatus(updated), PGRES_COMMAND_OK) << PQerrorMessage(db);
        PQclear(updated);
        PQfinish(db);
    }
};

TEST_F(StoreVersionTest, AnOlderServerRefusesANewerStoreNamingBothVersions) {
    signup("kept");
    stopServer();
    const int newer = currentVersion() + 1;
    writeVersion(newer);

    Server::Application older(mConfig);
    std::string error;
    EXPECT_FALSE(older.start(error));
    const std::string both = "schema version " + std::to_string(newer) + ", newer than this server's " +
                             std::to_string(currentVersion());
    EXPECT_NE(error.find(both), std::string::npos) << error;

    // Nothing of it was changed: back at its own version, the store serves as before.
    writeVersion(currentVersion());
    startServer();
    EXPECT_EQ(get(path("api/gamers/signup/", {text(mConfig.appCode), text("kept")})).result(), -100);
}

}  // namespace

}  // namespace ServerTest
