#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Server {

// What the game's operations need to know of the instance they run in.
struct ApiConfig {
    std::string appCode;
    std::string appName = "Brindlemoor";
    std::string filesDir;
    int64_t sessionSeconds = 3600;
    // Floods of accounts and logins, by client address and by account: an
    // hour's worth may come at once, then they come back one by one. A
    // household behind one address signs up a few devices and logs each in
    // at every start and every expired session.
    int64_t signupsPerAddress = 20;
    int64_t loginsPerAddress = 600;
    int64_t loginsPerAccount = 60;
    // Live sessions of one account at most; a new one ends the oldest.
    int64_t sessionsPerAccount = 10;
    // Pushes are taken as they come, without the plausibility rules (tests of
    // the protocol that push made-up numbers).
    bool isTrustingPushes = false;
    // The push rules count this many seconds for each second of the clock:
    // for tests whose game runs on a virtual clock faster than real time.
    int64_t timeScale = 1;
    // A ranking push is taken only when its replay plays to exactly its
    // numbers (the API's replay pool plays them).
    bool isRequiringReplays = false;
    // Milliseconds since the epoch; the system clock when empty. Tests move time by hand.
    std::function<int64_t()> clockMs;
};

}  // namespace Server
