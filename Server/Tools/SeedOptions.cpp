/*
 * Describes the command line of the seeding tool and checks the settings that depend on each
 * other. The table reads each option into its SeedSettings field and holds the numbers to their
 * ranges; parse then tests the combinations that a single row cannot see, and fills in the session
 * player last.
 */
#include "Server/Tools/SeedOptions.h"

namespace Server {

namespace {

using Row = Cli::Option<SeedSettings>;

// Gamer numbers are 100000000 + the id, nine digits up to here.
const long long PLAYERS_MAX = 899999999;

}  // namespace

const Cli::OptionTable<SeedSettings>& SeedOptions::table() {
    static const Cli::OptionTable<SeedSettings> TABLE({
        Row::text("--db", "FILE", &SeedSettings::dbPath, "an empty SQLite database to fill"),
        Row::text("--postgres", "CONNINFO", &SeedSettings::postgres,
                  "an empty PostgreSQL database to fill instead (a libpq connection string)"),
        Row::number("--players", "N", &SeedSettings::players, 1, PLAYERS_MAX, "ranked players to write",
                    "none, it is needed"),
        Row::number("--sessions", "S", &SeedSettings::sessions, 1, PLAYERS_MAX,
                    "players given a session, their tokens printed one a line"),
        Row::number("--session-player", "K", &SeedSettings::sessionPlayer, 1, PLAYERS_MAX,
                    "the first of them (after the last player, the first)", "the middle one, N/2 + 1"),
        Row::text("--redis", "HOST:PORT", &SeedSettings::redis,
                  "load the same ranking and counters into this Redis, for redis-benchmark"),
    });
    return TABLE;
}

std::string SeedOptions::usage() {
    return "usage: brindlemoor-server-seed (--db FILE | --postgres CONNINFO) --players N [options]\n" +
           table().help(SeedSettings());
}

Cli::Outcome SeedOptions::parse(int argc, const char* const argv[], SeedSettings& settings,
                                std::string& error) {
    Cli::Outcome outcome = table().parse(argc, argv, settings, error);
    if (outcome != Cli::Outcome::RUN) {
        return outcome;
    }
    const std::string players = std::to_string(settings.players);
    // The two sides are equal when both stores are given and when neither is, so only exactly one
    // passes.
    if (settings.dbPath.empty() == settings.postgres.empty()) {
        error = "give one store: --db FILE or --postgres CONNINFO";
    } else if (settings.players == 0) {
        // Tested before the comparisons below: sessions is 1 by default, so a missing --players
        // would otherwise be reported as too many sessions.
        error = "--players is needed";
    } else if (settings.sessions > settings.players) {
        error = "--sessions takes at most the players, " + players;
    } else if (settings.sessionPlayer > settings.players) {
        error = "--session-player takes 1 to the players, " + players;
    } else {
        if (settings.sessionPlayer == 0) {
            // The option starts at 1, so 0 means that it was not given. 10 players give 6 and 1
            // player gives 1, which stays within the players.
            settings.sessionPlayer = settings.players / 2 + 1;
        }
        return Cli::Outcome::RUN;
    }
    return Cli::Outcome::FAILED;
}

}  // namespace Server
