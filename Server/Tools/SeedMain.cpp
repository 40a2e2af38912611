// brindlemoor-server-seed: writes a ranking of many players straight into a
// server database in one transaction, and opens a session for one of them,
// for the load benchmark.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Server/Base/Secret.h"
#include "Server/Rankings/RedisClient.h"
#include "Server/Storage/Postgres/PostgresStore.h"
#include "Server/Storage/Sqlite/SqliteStore.h"
#include "Server/Tools/SeedOptions.h"

namespace {

bool execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "seed: %s\n", message ? message : "error");
        sqlite3_free(message);
        return false;
    }
    return true;
}

// The same ranking as the SQLite one (its own pseudo-random points), made
// by the database itself in one transaction.
bool seedPostgres(const std::string& conninfo, long long players, int64_t now) {
    {
        // The store lays out the tables.
        Server::Storage::PostgresStore store;
        std::string error;
        if (!store.open(conninfo, 1, error)) {
            std::fprintf(stderr, "seed: %s\n", error.c_str());
            return false;
        }
    }
    PGconn* connection = PQconnectdb(conninfo.c_str());
    std::string n = std::to_string(players);
    std::string at = std::to_string(now);
    std::string sql =
        "BEGIN;"
        "INSERT INTO gamers(id, gamer_number, name, uuid_digest, push_since) OVERRIDING SYSTEM VALUE "
        "SELECT i, 100000000 + i, 'p' || i, sha256(('seed-' || i)::bytea), 1 FROM generate_series(1, " +
        n +
        ") i;"
        "INSERT INTO runs(id, gamer_id, score1, score2, score3, score4, score5, modified) OVERRIDING SYSTEM "
        "VALUE SELECT i, i, s, s / 7 + i % 13, s / 500, i % 50, '1', " +
        at + " - i % 86400 FROM (SELECT i, abs(hashint4(i)::bigint) % 200001 AS s FROM generate_series(1, " +
        n +
        ") i) q;"
        "INSERT INTO ranking_bests(type, gamer_id, run_id, value, reached) "
        "SELECT 1, id, id, score1, modified FROM runs UNION ALL SELECT 2, id, id, score2, modified FROM runs "
        "UNION ALL SELECT 3, id, id, score3, modified FROM runs;"
        "ALTER TABLE gamers ALTER COLUMN id RESTART WITH " +
        std::to_string(players + 1) + ";ALTER TABLE runs ALTER COLUMN id RESTART WITH " +
        std::to_string(players + 1) + ";COMMIT;";
    PGresult* result = PQexec(connection, sql.c_str());
    bool isDone = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!isDone) {
        std::fprintf(stderr, "seed: %s (is the database empty?)\n", PQerrorMessage(connection));
    }
    PQclear(result);
    // A bulk load leaves every row for its first readers to mark as visible,
    // which would slow the first server measured: vacuum it now, outside any
    // transaction as VACUUM must be.
    if (isDone) {
        result = PQexec(connection, "VACUUM (FREEZE, ANALYZE)");
        isDone = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (!isDone) {
            std::fprintf(stderr, "seed: %s\n", PQerrorMessage(connection));
        }
        PQclear(result);
    }
    PQfinish(connection);
    return isDone;
}

// Sessions (with coins) for S players from player K on, their tokens on stdout.
bool openSessions(Server::Storage::Store& store, long long sessionPlayer, long long sessions,
                  long long players, int64_t now) {
    int64_t expires = (now + 24 * 3600) * 1000;
    // Players after the last wrap round to the first.
    for (long long k = 0; k < sessions; ++k) {
        const int64_t gamerId = (sessionPlayer - 1 + k) % players + 1;
        std::string token = Server::Secret::newToken();
        if (token.empty() ||
            store.createSession(Server::Secret::digest(token), gamerId, expires) !=
                Server::Storage::Status::OK ||
            store.setCounter(gamerId, 1, 1500) != Server::Storage::Status::OK) {
            std::fprintf(stderr, "seed: cannot open a session\n");
            return false;
        }
        std::printf("%s\n", token.c_str());
    }
    return true;
}

// The store's score ranking and a counter of 1500 for every player, as a
// sorted set "ranking" and keys "counter:MEMBER", each member the player's id
// in redis-benchmark's __rand_int__ form (twelve digits).
bool fillRedis(Server::Storage::Store& store, const std::string& address) {
    Server::Storage::RedisClient redis;
    std::string error;
    if (!redis.open(address, 1, error)) {
        std::fprintf(stderr, "seed: %s\n", error.c_str());
        return false;
    }
    std::vector<Server::Storage::RedisClient::Command> commands = {{"DEL", "ranking"}};
    bool isDone = true;
    auto send = [&] {
        std::vector<Server::Storage::RedisClient::Reply> replies = redis.pipeline(commands);
        isDone = isDone && replies.size() == commands.size();
        for (const Server::Storage::RedisClient::Reply& reply : replies) {
            isDone = isDone && !Server::Storage::RedisClient::isError(reply.get());
        }
        commands.clear();
    };
    Server::Storage::Status status = store.forEachBest(1, [&](const Server::Storage::Best& best) {
        char member[32];
        std::snprintf(member, sizeof(member), "%012lld", static_cast<long long>(best.gamerId));
        commands.push_back({"ZADD", "ranking", std::to_string(best.value), member});
        commands.push_back({"SET", std::string("counter:") + member, "1500"});
        if (commands.size() >= 20000) {
            send();
        }
    });
    if (!commands.empty()) {
        send();
    }
    if (status != Server::Storage::Status::OK || !isDone) {
        std::fprintf(stderr, "seed: cannot fill the Redis at %s\n", address.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    Server::SeedSettings settings;
    std::string error;
    switch (Server::SeedOptions::parse(argc, argv, settings, error)) {
        case Server::Cli::Outcome::HELP:
            std::fputs(Server::SeedOptions::usage().c_str(), stdout);
            return 0;
        case Server::Cli::Outcome::FAILED:
            std::fprintf(stderr, "brindlemoor-server-seed: %s\n%s", error.c_str(),
                         Server::SeedOptions::usage().c_str());
            return 2;
        case Server::Cli::Outcome::RUN:
            break;
    }
    const std::string& dbPath = settings.dbPath;
    const std::string& postgres = settings.postgres;
    const long long players = settings.players;
    const long long sessionPlayer = settings.sessionPlayer;
    const long long sessions = settings.sessions;

    int64_t now = static_cast<int64_t>(std::time(nullptr));
    if (!postgres.empty()) {
        auto started = std::chrono::steady_clock::now();
        if (!seedPostgres(postgres, players, now)) {
            return 1;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr, "seed: %lld players in %.1f s\n", players, seconds);
        Server::Storage::PostgresStore store;
        if (!store.open(postgres, 1, error)) {
            std::fprintf(stderr, "seed: %s\n", error.c_str());
            return 1;
        }
        if (!settings.redis.empty() && !fillRedis(store, settings.redis)) {
            return 1;
        }
        return openSessions(store, sessionPlayer, sessions, players, now) ? 0 : 1;
    }
    // The store lays out the tables; the bulk rows then go in directly.
    {
        Server::Storage::SqliteStore store;
        if (!store.open(dbPath, error)) {
            std::fprintf(stderr, "seed: %s\n", error.c_str());
            return 1;
        }
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(dbPath.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "seed: cannot open %s\n", dbPath.c_str());
        return 1;
    }
    execute(db, "PRAGMA synchronous = OFF");
    if (!execute(db, "BEGIN")) {
        return 1;
    }
    sqlite3_stmt* gamer = nullptr;
    sqlite3_stmt* run = nullptr;
    sqlite3_stmt* best = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO gamers(id, gamer_number, name, uuid_digest) VALUES(?1, ?2, ?3, ?4)",
                       -1, &gamer, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO runs(id, gamer_id, score1, score2, score3, score4, score5, modified) "
                       "VALUES(?1, ?1, ?2, ?3, ?4, ?5, '1', ?6)",
                       -1, &run, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO ranking_bests(type, gamer_id, run_id, value) VALUES(?1, ?2, ?2, ?3)",
                       -1, &best, nullptr);
    if (!gamer || !run || !best) {
        std::fprintf(stderr, "seed: %s (is the database empty?)\n", sqlite3_errmsg(db));
        return 1;
    }
    std::mt19937_64 random(20261223);
    std::uniform_int_distribution<int64_t> points(0, 200000);
    auto started = std::chrono::steady_clock::now();
    for (long long id = 1; id <= players; ++id) {
        std::string name = "p" + std::to_string(id);
        // Placeholder digests: seeded players never log in by uuid.
        std::string digest = Server::Secret::digest("seed-" + std::to_string(id));
        int64_t score1 = points(random);
        int64_t score2 = score1 / 7 + id % 13;
        int64_t score3 = score1 / 500;
        sqlite3_bind_int64(gamer, 1, id);
        sqlite3_bind_int64(gamer, 2, 100000000 + id);
        sqlite3_bind_text(gamer, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(gamer, 4, digest.data(), static_cast<int>(digest.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(run, 1, id);
        sqlite3_bind_int64(run, 2, score1);
        sqlite3_bind_int64(run, 3, score2);
        sqlite3_bind_int64(run, 4, score3);
        sqlite3_bind_int64(run, 5, id % 50);
        sqlite3_bind_int64(run, 6, now - id % 86400);
        bool isDone = sqlite3_step(gamer) == SQLITE_DONE && sqlite3_step(run) == SQLITE_DONE;
        sqlite3_reset(gamer);
        sqlite3_reset(run);
        int64_t values[] = {score1, score2, score3};
        for (int type = 1; isDone && type <= 3; ++type) {
            sqlite3_bind_int(best, 1, type);
            sqlite3_bind_int64(best, 2, id);
            sqlite3_bind_int64(best, 3, values[type - 1]);
            isDone = sqlite3_step(best) == SQLITE_DONE;
            sqlite3_reset(best);
        }
        if (!isDone) {
            std::fprintf(stderr, "seed: %s (is the database empty?)\n", sqlite3_errmsg(db));
            return 1;
        }
    }
    sqlite3_finalize(gamer);
    sqlite3_finalize(run);
    sqlite3_finalize(best);
    if (!execute(db, "COMMIT")) {
        return 1;
    }
    sqlite3_close(db);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "seed: %lld players in %.1f s\n", players, seconds);

    Server::Storage::SqliteStore store;
    if (!store.open(dbPath, error)) {
        std::fprintf(stderr, "seed: %s\n", error.c_str());
        return 1;
    }
    if (!settings.redis.empty() && !fillRedis(store, settings.redis)) {
        return 1;
    }
    return openSessions(store, sessionPlayer, sessions, players, now) ? 0 : 1;
}
