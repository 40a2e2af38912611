#pragma once

#include <string>
#include <vector>

namespace Server {

// Where an instance keeps its data: a SQLite file, or PostgreSQL with the
// rankings on Redis.
struct StoreConfig {
    std::string dbPath = "brindlemoor-server.db";
    // A libpq connection string; when set, PostgreSQL holds everything instead of dbPath.
    std::string postgres;
    // "HOST:PORT" of Redis; when set, the rankings live there, shared by every instance.
    std::string redis;
    // "HOST:PORT" of each Redis replica of it that ranking pages and ranks are read from.
    std::vector<std::string> redisReplicas;
    // How long an instance answers a ranking page again from memory (0: never).
    int pageCacheMs = 0;
    // Whether an instance keeps a ranking page until Redis tells of a change to its ranking.
    bool isPageCacheUntilChange = false;
    // Connections each instance keeps to PostgreSQL and to Redis.
    int storeConnections = 16;
};

}  // namespace Server
