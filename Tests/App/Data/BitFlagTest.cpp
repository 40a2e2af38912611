/*
 * Covers two fixed-width flag sets that are stored as texts of 0 and 1, ten digits for heroes and
 * six for other apps. Each test table pairs an input text with the text the parsed flags write
 * back, so reading and writing are checked together. The two types differ in their default:
 * HeroFlag starts with one bit set, OtherAppView with none.
 */
#include <gtest/gtest.h>

#include "App/Data/HeroFlag.h"
#include "App/Data/OtherAppView.h"

using App::Data::HeroFlag;
using App::Data::OtherAppView;

TEST(HeroFlagTest, DefaultOwnsOnlyTheFirstHero) {
    HeroFlag flags;
    EXPECT_TRUE(flags.test(0));
    EXPECT_EQ(flags.count(), 1u);
    // The highest bit is written first, so hero index 0 is the rightmost digit.
    EXPECT_EQ(flags.to_string(), "0000000001");
}

TEST(HeroFlagTest, TextForms) {
    struct Case {
        const char* text;
        const char* form;
    };
    // Short texts fill from the right, so "11" sets bits 0 and 1. An empty text gives no heroes at
    // all, unlike a malformed one. The newline in the last row is the eleventh character and still
    // makes the text malformed, so the check reaches past the ten digits that are read.
    const Case cases[] = {
        {"0000000001", "0000000001"},
        {"1", "0000000001"},
        {"0000000011", "0000000011"},
        {"11", "0000000011"},
        {"1000000000", "1000000000"},
        {"", "0000000000"},
        {"0", "0000000000"},
        // Only the first ten characters are read.
        {"111111111111", "1111111111"},
        {"000000000110", "0000000001"},
        // Malformed texts give the default value.
        {"00000000x1", "0000000001"},
        {"2", "0000000001"},
        {" 1", "0000000001"},
        {"1111111111\n", "0000000001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeroFlag(c.text).to_string(), c.form) << '"' << c.text << '"';
    }
}

TEST(HeroFlagTest, BuyingTheSecondHeroGivesItsText) {
    HeroFlag flags;
    flags.set(1);
    EXPECT_EQ(flags.to_string(), "0000000011");
    EXPECT_EQ(HeroFlag(flags.to_string()), flags);
}

TEST(OtherAppViewTest, TextForms) {
    struct Case {
        const char* text;
        const char* form;
    };
    // Seven digits lose the last one: "0000011" is read as "000001". The default is all zero, so
    // malformed and empty texts give the same result here.
    const Case cases[] = {
        {"0", "000000"},       {"", "000000"},        {"100000", "100000"}, {"10", "000010"},
        {"1111111", "111111"}, {"0000011", "000001"}, {"abc", "000000"},    {"10-1", "000000"},
    };
    EXPECT_EQ(OtherAppView().to_string(), "000000");
    for (const Case& c : cases) {
        EXPECT_EQ(OtherAppView(c.text).to_string(), c.form) << '"' << c.text << '"';
    }
}
