// brindlemoor-server-seed: fills a server database with a ranking of many
// players through the store's bulk load, in one transaction, and opens
// sessions for some of them, for the load benchmark.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Server/Base/BuildInfo.h"
#include "Server/Base/Secret.h"
#include "Server/Rankings/RedisClient.h"
#include "Server/Storage/OpenStore.h"
#include "Server/Tools/SeedOptions.h"

namespace {

// Sessions (with coins) for S players from player K on, their tokens on stdout.
bool openSessions(Server::Storage::Store& store, const std::vector<int64_t>& gamerIds,
                  long long sessionPlayer, long long sessions, int64_t now) {
    // now is in seconds and the expiry in milliseconds, one day ahead: a now of 1000 gives (1000 +
    // 86400) * 1000 = 87400000.
    int64_t expires = (now + 24 * 3600) * 1000;
    const long long players = static_cast<long long>(gamerIds.size());
    // Players after the last wrap round to the first.
    for (long long k = 0; k < sessions; ++k) {
        // sessionPlayer counts from 1 and the vector from 0. With 10 players, K = 9 and S = 4 the
        // indexes are 8, 9, 0 and 1. The remainder needs at least one player.
        const int64_t gamerId = gamerIds[static_cast<size_t>((sessionPlayer - 1 + k) % players)];
        std::string token = Server::Secret::newToken();
        // The store is given only the digest, so the printed token is the one copy that can be
        // used. It is printed after both the session and the counter are written, so a token on
        // stdout has both.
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
    // The old sorted set is deleted ahead of the first ZADD, so members from an earlier load do
    // not stay in the ranking. The counter keys are only overwritten.
    std::vector<Server::Storage::RedisClient::Command> commands = {{"DEL", "ranking"}};
    bool isDone = true;
    // Sends the gathered commands and empties the list for the next batch. isDone can only fall,
    // so one failed batch is remembered while later ones are still sent. Too few replies count as
    // a failure, just as an error reply does.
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
        // Pads with zeros to twelve digits: the id 42 becomes 000000000042.
        std::snprintf(member, sizeof(member), "%012lld", static_cast<long long>(best.gamerId));
        commands.push_back({"ZADD", "ranking", std::to_string(best.value), member});
        commands.push_back({"SET", std::string("counter:") + member, "1500"});
        // Keeps the list from growing with the ranking. Each best adds two commands, so the first
        // batch, which also holds the DEL, goes out at 20001 and later full ones at 20000.
        if (commands.size() >= 20000) {
            send();
        }
    });
    // Sends the rest after the last full batch, or the DEL alone when the store has no bests.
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

// The players are written first because fillRedis reads the ranking back from the store and the
// sessions need the ids it gave out. Sessions come last, so no token is printed when an earlier
// step fails. Progress and errors go to stderr, which leaves stdout to the tokens.
int main(int argc, char* argv[]) {
    Server::SeedSettings settings;
    std::string error;
    switch (Server::SeedOptions::parse(argc, argv, settings, error)) {
        case Server::Cli::Outcome::HELP:
            std::fputs(Server::SeedOptions::usage().c_str(), stdout);
            return 0;
        case Server::Cli::Outcome::VERSION:
            std::fputs(Server::BuildInfo::versionLine("brindlemoor-server-seed").c_str(), stdout);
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
    Server::StoreConfig config;
    config.dbPath = dbPath;
    config.postgres = postgres;
    config.storeConnections = 1;
    std::unique_ptr<Server::Storage::Store> store = Server::Storage::openStore(config, error);
    if (!store) {
        std::fprintf(stderr, "seed: %s\n", error.c_str());
        return 1;
    }
    // The same ranking on either store: pseudo-random points from a fixed seed.
    std::mt19937_64 random(20261223);
    std::uniform_int_distribution<int64_t> points(0, 200000);
    // Fills the player at an index counted from 0; the first gets id 1, number 100000001 and the
    // name p1. Only score1 is random and the rest follows from it and the id: 7000 points for id
    // 15 give 7000 / 7 + 15 % 13 = 1002, then 14 and 15.
    auto make = [&](size_t index, Server::Storage::LoadedPlayer& player) {
        const long long id = static_cast<long long>(index) + 1;
        player.gamerNumber = 100000000 + id;
        player.name = "p" + std::to_string(id);
        // Placeholder digests: seeded players never log in by uuid.
        player.uuidDigest = Server::Secret::digest("seed-" + std::to_string(id));
        Server::Storage::Run& run = player.run;
        run.score1 = points(random);
        run.score2 = run.score1 / 7 + id % 13;
        run.score3 = run.score1 / 500;
        run.score4 = id % 50;
        run.score5 = "1";
        // Spreads the runs over the last day, from 0 to 86399 seconds before now.
        run.modified = now - id % 86400;
        // Each player has a single run, so its three scores are also his bests, in the order of
        // the ranking types.
        player.values[0] = run.score1;
        player.values[1] = run.score2;
        player.values[2] = run.score3;
    };
    auto started = std::chrono::steady_clock::now();
    std::vector<int64_t> gamerIds;
    if (store->loadPlayers(static_cast<size_t>(players), make, gamerIds) != Server::Storage::Status::OK) {
        std::fprintf(stderr, "seed: cannot write the players (is the database empty?)\n");
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "seed: %lld players in %.1f s\n", players, seconds);
    if (!settings.redis.empty() && !fillRedis(*store, settings.redis)) {
        return 1;
    }
    return openSessions(*store, gamerIds, sessionPlayer, sessions, now) ? 0 : 1;
}
