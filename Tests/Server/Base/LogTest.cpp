// The log's lines: logfmt and JSON quoting, and the level below which nothing is written.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Server/Base/Log.h"

namespace {

using Server::Log;

// The line without its time, which changes from run to run.
std::string untimed(const std::string& line) {
    // Twelve characters after the T cover a time with milliseconds, such as 12:34:56.789. The
    // whole stamp becomes a single T, in both formats, so expected lines can be written out in
    // full.
    return std::regex_replace(line, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]{12}Z"), "T");
}

TEST(LogTest, FieldsAreQuotedOnlyWhereTheFormatNeedsIt) {
    // Both formats get the same fields. Text quotes a value for its space, quote mark or equals
    // sign but leaves ::1 bare; JSON quotes every string and leaves numbers bare. In both, 1.5
    // comes out with three decimals, as 1.500.
    const struct {
        Log::Format format;
        const char* expected;
    } cases[] = {
        {Log::Format::TEXT,
         "time=T level=warn event=refused client=::1 reason=\"two words\" quote=\"a\\\"b=c\" count=3 "
         "duration_ms=1.500"},
        {Log::Format::JSON,
         "{\"time\":\"T\",\"level\":\"warn\",\"event\":\"refused\",\"client\":\"::1\",\"reason\":\"two "
         "words\","
         "\"quote\":\"a\\\"b=c\",\"count\":3,\"duration_ms\":1.500}"},
    };
    for (const auto& tested : cases) {
        // line() hands back the text itself, so no sink is needed here.
        Log log(Log::Level::DEBUG, tested.format);
        // The empty field is left out.
        EXPECT_EQ(untimed(log.line(Log::Level::WARN, "refused",
                                   {{"client", "::1"},
                                    {"reason", "two words"},
                                    {"empty", ""},
                                    {"quote", "a\"b=c"},
                                    {"count", 3},
                                    {"duration_ms", 1.5}})),
                  tested.expected);
    }
}

TEST(LogTest, LinesBelowTheLevelAreNotWritten) {
    // The sink passed to the log collects what gets through, in order.
    std::vector<std::string> lines;
    Log log(Log::Level::WARN, Log::Format::TEXT,
            [&lines](const std::string& line) { lines.push_back(line); });
    // The threshold is inclusive: INFO and NOTICE are dropped, WARN and ERROR pass, so four writes
    // leave two lines.
    log.write(Log::Level::INFO, "access", {});
    log.write(Log::Level::NOTICE, "start", {});
    log.write(Log::Level::WARN, "refused", {});
    log.write(Log::Level::ERROR, "store_error", {{"operation", "addRun"}});
    // An ASSERT, because the checks below index lines[0] and lines[1].
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("level=warn event=refused"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("level=error event=store_error operation=addRun"), std::string::npos) << lines[1];
    // Left without a value: it may be read only after readLevel() has returned true, hence the
    // ASSERT on "notice".
    Log::Level level;
    EXPECT_FALSE(Log::readLevel("verbose", level));
    ASSERT_TRUE(Log::readLevel("notice", level));
    EXPECT_EQ(level, Log::Level::NOTICE);
}

}  // namespace
