#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Server {

// How one server instance runs; filled from the command line or by a test.
struct Config {
    std::string host = "127.0.0.1";
    int port = 8443;
    std::string dbPath = "brindlemoor-server.db";
    // A libpq connection string; when set, PostgreSQL holds everything instead of dbPath.
    std::string postgres;
    // "HOST:PORT" of Redis; when set, the rankings live there, shared by every instance.
    std::string redis;
    // Connections each instance keeps to PostgreSQL and to Redis.
    int storeConnections = 16;
    bool isHttp = false;
    std::string certPath;
    std::string keyPath;
    std::string ngWordsPath;
    std::string appCode;
    std::string appName = "Brindlemoor";
    std::string filesDir;
    // Folder of the built web page served at "/" (empty: none).
    std::string webDir;
    int64_t sessionSeconds = 3600;
    // Threads of the event loop that serves every connection; 0 for one per core.
    int threads = 0;
    // Threads that run the game's requests (their database reads and writes);
    // a request waiting for its write's commit holds one.
    int workers = 64;
    // Limits of the HTTP front. Connections beyond the maximum are closed at once.
    int maxConnections = 10000;
    // A kept-alive connection with no request for this long is closed.
    int idleSeconds = 60;
    // From its first byte, a request must have come whole, and its answer
    // gone, within this; a slower client is dropped.
    int requestSeconds = 10;
    int64_t headerLimitBytes = 16 * 1024;
    int64_t bodyLimitBytes = 64 * 1024;
    bool isVerbose = false;
    // Pushes are taken as they come, without the plausibility rules (tests of
    // the protocol that push made-up numbers).
    bool isTrustingPushes = false;
    // The push rules count this many seconds for each second of the clock:
    // for tests whose game runs on a virtual clock faster than real time.
    int64_t timeScale = 1;
    // Milliseconds since the epoch; the system clock when empty. Tests move time by hand.
    std::function<int64_t()> clockMs;
};

}  // namespace Server
