/*
 * Checks the Base64 helper from both sides: a table of texts goes through decodeParameter, and
 * short byte strings go through encodeParameter and back. For a refused text the verdict alone is
 * compared, so the empty bytes in those rows are fillers.
 */
#include <gtest/gtest.h>

#include "Server/Text/Base64.h"

namespace {

struct DecodeCase {
    const char* text;
    bool isValid;
    std::string bytes;
};

// Names the case by its text: gtest would print the struct's raw bytes
// (addresses and padding), a different test name on every build.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Base64DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Base64DecodeTest, DecodesTheGamesForm) {
    std::string out;
    EXPECT_EQ(Server::Base64::decodeParameter(GetParam().text, out), GetParam().isValid) << GetParam().text;
    if (GetParam().isValid) {
        EXPECT_EQ(out, GetParam().bytes);
    }
}

// Padding may be missing altogether (YWI), but not be wrong. A single character past a full group,
// as in YWJjZ, holds 6 bits and cannot fill a byte. YR== is refused for its spare bits: R is 17,
// 010001, whose last four bits should be zero; Q, 16, would give "a".
INSTANTIATE_TEST_SUITE_P(Cases, Base64DecodeTest,
                         ::testing::Values(DecodeCase{"", true, ""}, DecodeCase{"Mw==", true, "3"},
                                           DecodeCase{"YWI=", true, "ab"}, DecodeCase{"YWJj", true, "abc"},
                                           DecodeCase{"YWI", true, "ab"},
                                           // '-' stands for '/', a space for '+'.
                                           DecodeCase{"+-+-", true, "\xfb\xff\xbf"},
                                           DecodeCase{" - -", true, "\xfb\xff\xbf"},
                                           DecodeCase{"+/+/", true, "\xfb\xff\xbf"},
                                           DecodeCase{"YQ=a", false, ""}, DecodeCase{"Y===", false, ""},
                                           DecodeCase{"YWJjZ", false, ""}, DecodeCase{"YW@j", false, ""},
                                           DecodeCase{"YQ==YQ==", false, ""}, DecodeCase{"YR==", false, ""}));

TEST(Base64Test, EncodeParameterRoundTripsEveryByte) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    for (size_t length = 0; length < 8; ++length) {
        // The piece ends just before byte 250, so length 3 takes 247 to 249. Lengths 0 to 7 meet
        // each remainder of a division by three.
        std::string piece = bytes.substr(250 - length, length);
        std::string encoded = Server::Base64::encodeParameter(piece);
        EXPECT_EQ(encoded.find('/'), std::string::npos);
        std::string decoded;
        ASSERT_TRUE(Server::Base64::decodeParameter(encoded, decoded));
        EXPECT_EQ(decoded, piece);
    }
    // Plain encode keeps the standard alphabet, slash included.
    EXPECT_EQ(Server::Base64::encode("\xfb\xff\xbf"), "+/+/");
}

}  // namespace
