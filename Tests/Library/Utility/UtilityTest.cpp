/*
 * Checks number formatting, random draws and the local date of Library::Utility. The random
 * functions share one engine that seedForTesting resets, so a test that expects certain numbers
 * seeds first and makes its draws directly afterwards. drawUniform takes its engine as an argument
 * and can be checked apart from that shared state.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <map>
#include <random>

#include "Library/Utility/Utility.h"

using Library::Utility;

TEST(UtilityItoaTest, DecimalTextWithAndWithoutSeparators) {
    struct Case {
        long long value;
        bool isSeparator;
        const char* text;
    };
    // The rows sit on the edges of grouping: 999 has no comma and 1000 gets the first, while -100
    // must not gain one after its sign. The smallest long long has no positive counterpart in its
    // type, so an implementation cannot simply negate it.
    const Case cases[] = {
        {0, true, "0"},
        {0, false, "0"},
        {7, true, "7"},
        {999, true, "999"},
        {1000, true, "1,000"},
        {100000, true, "100,000"},
        {1234567, true, "1,234,567"},
        {-1234567, true, "-1,234,567"},
        {-100, true, "-100"},
        {1234567, false, "1234567"},
        {-42, false, "-42"},
        {5000000000LL, false, "5000000000"},
        {5000000000LL, true, "5,000,000,000"},
        {std::numeric_limits<long long>::min(), false, "-9223372036854775808"},
        {std::numeric_limits<long long>::min(), true, "-9,223,372,036,854,775,808"},
        {std::numeric_limits<long long>::max(), true, "9,223,372,036,854,775,807"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utility::itoa(c.value, c.isSeparator), c.text) << c.value << " " << c.isSeparator;
    }
}

TEST(UtilityRandomTest, BoundsAreInclusiveAndEvenlyHit) {
    Utility::seedForTesting(12345);
    std::map<int, int> counts;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
        ++counts[Utility::getRandom(0, 2)];
    }
    // A draw outside the range would add a key and a value that is not hit would leave one out.
    // The expected count is 1000 for each value, give or take 300.
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& entry : counts) {
        EXPECT_GE(entry.first, 0);
        EXPECT_LE(entry.first, 2);
        EXPECT_NEAR(entry.second, draws / 3.0, draws / 10.0) << "value " << entry.first;
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Utility::getRandom(5, 5), 5);
    }
}

// The draws of a seed are fixed numbers, whatever the standard library: a
// seeded run plays the same on the desktop, in the browser and on a phone.
TEST(UtilityRandomTest, SeededDrawsAreTheSameOnEveryPlatform) {
    struct Case {
        unsigned int seed;
        int min;
        int max;
        int draws[8];
    };
    // Draws are scaled into the range, not reduced by remainder. Seed 5489 first yields the raw
    // number 3499211612; over the 2^31 values of its row, scaling halves it to 1749605806, where a
    // remainder would give 1351727964.
    const Case cases[] = {
        {7, 0, 2, {0, 0, 2, 0, 1, 2, 2, 1}},
        {7, 1, 100, {8, 23, 78, 32, 44, 98, 73, 46}},
        {12345, -5, 5, {5, 4, -2, -4, -3, -5, -3, 4}},
        {1, 0, 1000000, {417022, 997185, 720325, 932558, 114, 128124, 302332, 999041}},
        // A span that does not divide 2^32: some raw draws are rejected.
        {101,
         -2000000000,
         2000000000,
         {65594523, 282670335, 1810737437, -1886103095, 1937790475, -1994678428, 741107925, 136443504}},
        // The whole range: each raw draw is the value.
        {3,
         std::numeric_limits<int>::min(),
         std::numeric_limits<int>::max(),
         {218175338, -1843722600, 893988089, 1460070019, -898057288, -1626381368, 46504192, 297689877}},
        {5489,
         0,
         std::numeric_limits<int>::max(),
         {1749605806, 290934651, 1945173367, 1793167292, 272702102, 2080627695, 1961459714, 474666992}},
        {42, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::mt19937 engine(c.seed);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(Utility::drawUniform(engine, c.min, c.max), c.draws[i])
                << "seed " << c.seed << " [" << c.min << ", " << c.max << "] draw " << i;
        }
    }
    // getRandom draws from the same engine the seed sets.
    Utility::seedForTesting(7);
    // Index 1 is the row with seed 7 and bounds 1 to 100; moving rows breaks this link.
    for (int expected : cases[1].draws) {
        EXPECT_EQ(Utility::getRandom(1, 100), expected);
    }
}

TEST(UtilityRandomTest, SameSeedGivesTheSameSequence) {
    Utility::seedForTesting(7);
    int first[8];
    for (int& v : first) v = Utility::getRandom(0, 1000000);
    Utility::seedForTesting(7);
    for (int v : first) EXPECT_EQ(Utility::getRandom(0, 1000000), v);
}

TEST(UtilityRandomTest, ReversedBoundsStayInsideThem) {
    for (int i = 0; i < 50; ++i) {
        int v = Utility::getRandom(3, 1);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
    }
}

TEST(UtilityDateTest, FieldsAreThoseOfTheLocalCalendar) {
    time_t before = time(nullptr);
    tm date{};
    Utility::getDate(&date);
    time_t after = time(nullptr);
    // Month from 0 and year since 1900: mktime reads them back to "now".
    time_t back = mktime(&date);
    // mktime reads the fields as local time, so a date filled in UTC would come back shifted by
    // the zone's offset. The extra second on both sides allows for rounding at a second's edge.
    EXPECT_GE(back, before - 1);
    EXPECT_LE(back, after + 1);
    EXPECT_GE(date.tm_mon, 0);
    EXPECT_LE(date.tm_mon, 11);
    EXPECT_GT(date.tm_year, 100);
}
