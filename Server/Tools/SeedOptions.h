#pragma once

#include <cstdint>
#include <string>

#include "Server/Cli/OptionTable.h"

namespace Server {

// What brindlemoor-server-seed is to write.
struct SeedSettings {
    // One of the two: the SQLite file or PostgreSQL.
    std::string dbPath;
    std::string postgres;
    // "HOST:PORT" of a Redis that gets the same ranking and counters, for
    // redis-benchmark to compare with.
    std::string redis;
    int64_t players = 0;
    // The first player given a session; 0 for the middle one.
    int64_t sessionPlayer = 0;
    int64_t sessions = 1;
};

class SeedOptions {
public:
    static const Cli::OptionTable<SeedSettings>& table();
    // RUN with every setting known (the session player chosen); FAILED with
    // the reason for a bad or incomplete command line.
    static Cli::Outcome parse(int argc, const char* const argv[], SeedSettings& settings, std::string& error);
    static std::string usage();
};

}  // namespace Server
