#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Hosts/Script/ScriptRunner.h"

namespace {

struct FramesCase {
    const char* label;
    const char* seconds;
    bool isAccepted;
    int64_t frames;
};

void PrintTo(const FramesCase& c, std::ostream* os) { *os << c.label; }

class ScriptFramesTest : public ::testing::TestWithParam<FramesCase> {};

TEST_P(ScriptFramesTest, CountsTheFramesOfAWaitOrRefusesIt) {
    const FramesCase& c = GetParam();
    int64_t frames = -1;
    EXPECT_EQ(Hosts::ScriptRunner::framesOf(c.seconds, 30, frames), c.isAccepted);
    if (c.isAccepted) {
        EXPECT_EQ(frames, c.frames);
    }
}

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

}  // namespace
