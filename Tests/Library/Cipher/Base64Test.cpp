#include <gtest/gtest.h>

#include <string>

#include "Library/Cipher/Base64.h"

namespace {

using Library::Cipher::Base64;

struct EncodeCase {
    std::string text;
    std::string encoded;
};

// Names the case by its encoded form (plain ASCII): gtest would print the
// struct's raw bytes (addresses and padding), a different name every build.
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << '"' << c.encoded << '"'; }

class Base64EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Base64EncodeTest, EncodesWithDashForSlashAndDecodesBack) {
    const EncodeCase& c = GetParam();
    EXPECT_EQ(Base64::encode(c.text), c.encoded);
    EXPECT_EQ(Base64::decode(c.encoded), c.text) << "'-' is skipped, so only texts without '/' round-trip";
}

INSTANTIATE_TEST_SUITE_P(Forms, Base64EncodeTest,
                         ::testing::Values(EncodeCase{"", ""}, EncodeCase{"3", "Mw=="},
                                           EncodeCase{"ab", "YWI="}, EncodeCase{"abc", "YWJj"},
                                           EncodeCase{"\xE3\x82\xA2\xE3\x83\xAB", "44Ki44Or"},
                                           EncodeCase{"\xFB\xEF\xBE", "++++"}));

TEST(Base64Test, SlashesOfTheStandardFormAreSentAsDashes) {
    // Standard forms "+/+/" and "//8=".
    EXPECT_EQ(Base64::encode(std::string("\xFB\xFF\xBF")), "+-+-");
    EXPECT_EQ(Base64::encode(std::string("\xFF\xFF")), "--8=");
    // The dash is not in the standard alphabet: decode skips it.
    EXPECT_EQ(Base64::decode("+-+-"), std::string("\xFB"));
}

TEST(Base64Test, DecodeReadsSpacesAsPlus) {
    std::string text = "\xFB\xEF\xBE\xFB\xEF";  // standard form "++++++8=" has '+' and no '/'
    std::string encoded = Base64::encode(text);
    ASSERT_EQ(encoded.find('-'), std::string::npos);
    std::string spaced = encoded;
    for (char& c : spaced) {
        if (c == '+') c = ' ';
    }
    ASSERT_NE(spaced, encoded);
    EXPECT_EQ(Base64::decode(spaced), text);
}

TEST(Base64Test, DecodeSkipsForeignCharactersAndStopsAtTheFirstPad) {
    EXPECT_EQ(Base64::decode("YW\r\nJj"), "abc");
    EXPECT_EQ(Base64::decode("Mw==YWJj"), "3");
    EXPECT_EQ(Base64::decode("!!!"), "");
}

}  // namespace
