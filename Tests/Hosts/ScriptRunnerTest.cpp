/*
 * Checks the script runner from the outside: how it turns a wait into frames, how it reports a
 * failing line, and how it passes commands to a host. Scripts are given as text, with a counting
 * or empty frame step in place of a game, so no scene is needed. One test compares the runner's
 * usage table with the README, which ties the documentation to the code.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Hosts/Script/ScriptRunner.h"

namespace {

// frames is compared just for accepted rows, so refused ones carry 0 as a filler.
struct FramesCase {
    const char* label;
    const char* seconds;
    bool isAccepted;
    int64_t frames;
};

// GoogleTest finds this by the argument's type and prints the label in failures instead of the raw
// bytes of the struct.
void PrintTo(const FramesCase& c, std::ostream* os) { *os << c.label; }

class ScriptFramesTest : public ::testing::TestWithParam<FramesCase> {};

TEST_P(ScriptFramesTest, CountsTheFramesOfAWaitOrRefusesIt) {
    const FramesCase& c = GetParam();
    // Starts at a value no row expects, so the "Zero" row passes only if framesOf() really writes
    // 0.
    int64_t frames = -1;
    EXPECT_EQ(Hosts::ScriptRunner::framesOf(c.seconds, 30, frames), c.isAccepted);
    if (c.isAccepted) {
        EXPECT_EQ(frames, c.frames);
    }
}

// At 30 frames a second "0.5" gives 15, and 1e8 gives 3000000000, past the 2147483647 of a 32-bit
// int. 1e9 is still accepted and 1.5e9 is not. The labels become test names, so they must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFramesTest,
    ::testing::Values(FramesCase{"WholeSeconds", "2", true, 60}, FramesCase{"Fraction", "0.5", true, 15},
                      FramesCase{"Zero", "0", true, 0},
                      // More frames than an int holds: counted, not wrapped to none.
                      FramesCase{"BeyondAnInt", "1e8", true, 3000000000LL},
                      FramesCase{"TheLongestWait", "1e9", true, 30000000000LL},
                      FramesCase{"PastTheLongestWait", "1.5e9", false, 0},
                      FramesCase{"Huge", "1e30", false, 0}, FramesCase{"Infinite", "inf", false, 0},
                      FramesCase{"NotANumber", "nan", false, 0}, FramesCase{"Negative", "-1", false, 0},
                      FramesCase{"Word", "soon", false, 0}, FramesCase{"TrailingUnit", "5s", false, 0},
                      FramesCase{"Empty", "", false, 0}),
    [](const ::testing::TestParamInfo<FramesCase>& tested) { return tested.param.label; });

TEST(ScriptRunnerTest, AWaitItCannotRunFailsOnItsLineWithoutRunningAFrame) {
    int frames = 0;
    std::ostringstream out;
    Hosts::ScriptRunner runner([&frames] { ++frames; }, out);
    EXPECT_FALSE(runner.runText("advance 0.1\n# a long run\nadvance 1e30\nadvance 1\n", "long.script"));
    EXPECT_EQ(frames, 3) << "only the first line ran";
    const std::string& error = runner.getError();
    EXPECT_NE(error.find("long.script: line 3: advance 1e30: advance needs a number of seconds"),
              std::string::npos)
        << error;
}

// The headless host's README documents the language with the table the
// commands' usages make, so a command added, renamed or reworded shows there.
TEST(ScriptRunnerTest, TheReadmeCommandTableIsTheCommandsUsages) {
    std::ifstream in(std::string(BRINDLEMOOR_SOURCE_DIR) + "/Hosts/Headless/README.md");
    ASSERT_TRUE(in) << "README not found";
    std::string documented, line;
    bool isInTable = false;
    while (std::getline(in, line)) {
        if (line == "| Command | Meaning |") isInTable = true;
        // Tested after the flag is set, so the header row itself is kept; the first line not
        // starting with '|' ends the table.
        if (isInTable && (line.empty() || line[0] != '|')) break;
        if (isInTable) documented += line + "\n";
    }
    // A README without the header leaves documented empty, which fails here too.
    EXPECT_EQ(documented, Hosts::ScriptRunner::usageTable()) << "paste the table above into the README";
}

// The same unknown command appears with and without a host, to show that the host is asked before
// the line fails.
struct DispatchCase {
    const char* label;
    const char* line;
    bool hasHost;
    bool isPassed;
    const char* error;    // part of the error line, when it fails
    const char* hostSaw;  // the command the host was asked to run, "" for none
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.label; }

class ScriptDispatchTest : public ::testing::TestWithParam<DispatchCase> {};

// Lines reach their command by name; host commands reach the host, and a host
// without them (or a name nobody knows) fails the line naming the command.
TEST_P(ScriptDispatchTest, ALineReachesItsCommandOrFailsNamingIt) {
    const DispatchCase& c = GetParam();
    std::ostringstream out;
    Hosts::ScriptRunner runner([] {}, out);
    std::string hostSaw;
    if (c.hasHost) {
        // Records the name before answering, so a command the host turns down is seen as well;
        // returning false leads to the unknown-command error.
        runner.setExtraCommand([&hostSaw](const std::string& command, const std::string&, std::string&) {
            hostSaw = command;
            return command == "background" || command == "foreground";
        });
    }
    EXPECT_EQ(runner.runText(c.line, "t.script"), c.isPassed) << runner.getError();
    // find() of an empty string gives 0, so rows with no expected error pass this check whatever
    // getError() holds.
    EXPECT_NE(runner.getError().find(c.error), std::string::npos) << runner.getError();
    EXPECT_EQ(hostSaw, c.hostSaw);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptDispatchTest,
    ::testing::Values(
        DispatchCase{"Echo", "echo hello", false, true, "", ""},
        DispatchCase{"ArgumentChecked", "tap", false, false, "line 1: tap: tap needs a node path", ""},
        DispatchCase{"Unknown", "jump now", false, false, "line 1: jump now: unknown command \"jump\"", ""},
        DispatchCase{"UnknownAskedOfTheHost", "jump now", true, false, "unknown command \"jump\"", "jump"},
        DispatchCase{"HostCommand", "background", true, true, "", "background"},
        DispatchCase{"HostCommandWithoutAHost", "foreground", false, false, "unknown command \"foreground\"",
                     ""}),
    [](const ::testing::TestParamInfo<DispatchCase>& tested) { return tested.param.label; });

}  // namespace
