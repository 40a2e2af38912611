#pragma once

#include <cstdint>
#include <string>

namespace Server {

// Where the pushed runs are played again, and within what.
struct ReplayConfig {
    // brindlemoor-replay of the game build the server serves; empty: no
    // replays are played.
    std::string replayProgram;
    // Older builds beside it: DIR/VERSION/brindlemoor-replay with its
    // package in DIR/VERSION/Resources.
    std::string replayPackages;
    int64_t replayWorkers = 2;
    // A replay must be played within this, or its worker is replaced.
    int64_t replayMilliseconds = 5000;
    // Address space of a worker process (RLIMIT_AS).
    int64_t replayMemoryMb = 1024;
};

}  // namespace Server
