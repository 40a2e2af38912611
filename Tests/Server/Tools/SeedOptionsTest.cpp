// The seed tool's command line: its table against the README, and the
// numbers and stores it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Server/Cli/OptionsCheck.h"
#include "Server/ReadmeTable.h"
#include "Server/Tools/SeedOptions.h"

namespace ServerTest {

namespace {

// The expected rows are built from a default SeedSettings, so a new option or a changed default
// fails here until the README's table follows.
TEST(SeedOptionsTest, TheReadmeListsEveryOptionWithItsDefault) {
    EXPECT_EQ(
        readmeTable("Server/README.md", "`brindlemoor-server-seed", "| Option | Default | Meaning |", 2),
        Server::SeedOptions::table().documentedRows(Server::SeedSettings()));
}

TEST(SeedOptionsTest, UsageListsEveryOptionWithItsDefault) {
    expectUsageListsEveryOption(Server::SeedOptions::table(), Server::SeedSettings(),
                                Server::SeedOptions::usage());
}

// One command line without the program's name, which the test puts in front.
struct SeedCase {
    const char* label;
    std::vector<std::string> arguments;
    const char* error;  // part of it; empty when the line is good
};

class SeedCommandLineTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(SeedCommandLineTest, TakesOneStoreAndNumbersInRange) {
    const SeedCase& tested = GetParam();
    std::vector<const char*> argv = {"brindlemoor-server-seed"};
    // The pointers lead into the parameter's own strings, which outlive the call to parse().
    for (const std::string& argument : tested.arguments) {
        argv.push_back(argument.c_str());
    }
    Server::SeedSettings settings;
    std::string error;
    Server::Cli::Outcome outcome =
        Server::SeedOptions::parse(static_cast<int>(argv.size()), argv.data(), settings, error);
    // An empty error marks a line that must be accepted. For those the outcome alone is checked,
    // not the settings that were read.
    if (*tested.error == '\0') {
        EXPECT_EQ(outcome, Server::Cli::Outcome::RUN) << error;
    } else {
        EXPECT_EQ(outcome, Server::Cli::Outcome::FAILED);
        EXPECT_NE(error.find(tested.error), std::string::npos) << error;
    }
}

// The limits include their ends: with 10 players, 10 sessions and session player 10 pass, while 11
// of either is refused. 1e6 must be refused as a whole and not read as 1. No store and two stores
// get the same message, since exactly one is needed.
INSTANTIATE_TEST_SUITE_P(
    Table, SeedCommandLineTest,
    ::testing::Values(
        SeedCase{
            "Good", {"--db", "s.db", "--players", "10", "--sessions", "10", "--session-player", "10"}, ""},
        SeedCase{"NotANumber",
                 {"--db", "s.db", "--players", "1e6"},
                 "--players takes 1 to 899999999, not \"1e6\""},
        SeedCase{
            "Negative", {"--db", "s.db", "--players", "10", "--sessions", "-1"}, "--sessions takes 1 to"},
        SeedCase{"NoPlayers", {"--db", "s.db"}, "--players is needed"},
        SeedCase{"NoStore", {"--players", "10"}, "give one store"},
        SeedCase{
            "TwoStores", {"--db", "s.db", "--postgres", "dbname=x", "--players", "10"}, "give one store"},
        SeedCase{"MoreSessionsThanPlayers",
                 {"--db", "s.db", "--players", "10", "--sessions", "11"},
                 "--sessions takes at most the players, 10"},
        SeedCase{"SessionPlayerPastTheLast",
                 {"--db", "s.db", "--players", "10", "--session-player", "11"},
                 "--session-player takes 1 to the players, 10"},
        SeedCase{"Unknown",
                 {"--db", "s.db", "--players", "10", "--redis-file", "r"},
                 "unknown option --redis-file"}),
    [](const ::testing::TestParamInfo<SeedCase>& tested) { return std::string(tested.param.label); });

// Players count from 1, so with 9 of them number 5 has four on either side. The number of sessions
// falls back to 1.
TEST(SeedOptionsTest, TheSessionsStartAtTheMiddlePlayerUnlessTold) {
    const char* argv[] = {"brindlemoor-server-seed", "--db", "s.db", "--players", "9"};
    Server::SeedSettings settings;
    std::string error;
    // The 5 is the number of entries in argv and has to change with the array; that the expected
    // session player is also 5 is chance.
    ASSERT_EQ(Server::SeedOptions::parse(5, argv, settings, error), Server::Cli::Outcome::RUN) << error;
    EXPECT_EQ(settings.sessionPlayer, 5);
    EXPECT_EQ(settings.sessions, 1);
}

}  // namespace

}  // namespace ServerTest
