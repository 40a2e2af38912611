// The name a player asks for: what is kept, what is refused, and which names
// meet under one look-alike key.
#include <gtest/gtest.h>

#include "Server/Text/NgWordList.h"
#include "Server/Text/PlayerName.h"

namespace {

using Server::PlayerName;
using Verdict = PlayerName::Verdict;

// One name as typed and what the check should make of it.
struct CheckCase {
    // Doubles as the test's name in gtest, so it must be unique in the table and hold no spaces or
    // punctuation.
    const char* label;
    std::string typed;
    Verdict verdict;
    std::string kept;  // the name kept when accepted
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of CheckCase.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

class PlayerNameTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PlayerNameTest, ChecksTheNormalisedName) {
    const CheckCase& c = GetParam();
    Server::NgWordList words;
    // The last word is in half-width katakana, while accepted names are kept in full width (ﾀﾛｳ
    // becomes タロウ). The BannedWordHalfWidth row checks that such an entry still catches a name
    // typed the same way.
    words.setWords({"admin", "死ね", "ｼﾈ"});
    std::string name;
    // The limit of 8 is in characters, not bytes: 山田太郎 is 12 bytes long and passes.
    EXPECT_EQ(PlayerName::check(c.typed, 8, words, name), c.verdict);
    // A refused name is judged by its verdict alone; what the call leaves in name is not looked
    // at.
    if (c.verdict == Verdict::OK) {
        EXPECT_EQ(name, c.kept);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNameTest,
    ::testing::Values(CheckCase{"Hiragana", "たろう", Verdict::OK, "たろう"},
                      CheckCase{"Katakana", "タロウ", Verdict::OK, "タロウ"},
                      CheckCase{"Kanji", "山田太郎", Verdict::OK, "山田太郎"},
                      CheckCase{"KanaWithDigits", "はな2024", Verdict::OK, "はな2024"},
                      CheckCase{"Latin", "Bobby", Verdict::OK, "Bobby"},
                      CheckCase{"Accented", "José", Verdict::OK, "José"},
                      CheckCase{"DecomposedAccent", "Jose\xcc\x81", Verdict::OK, "José"},
                      CheckCase{"SpaceInside", "Mr Bob", Verdict::OK, "Mr Bob"},
                      CheckCase{"FullWidthLatin", "ｂｏｂｂｙ", Verdict::OK, "bobby"},
                      CheckCase{"HalfWidthKatakana", "ﾀﾛｳ", Verdict::OK, "タロウ"},
                      CheckCase{"IdeographicSpaceInside", "山田\u3000花", Verdict::OK, "山田 花"},
                      CheckCase{"Empty", "", Verdict::MALFORMED, ""},
                      CheckCase{"NotUtf8", "ab\xff", Verdict::MALFORMED, ""},
                      CheckCase{"ZeroWidthSpace", "bob\u200bby", Verdict::HIDDEN, ""},
                      CheckCase{"ZeroWidthJoiner", "bob\u200dby", Verdict::HIDDEN, ""},
                      CheckCase{"LoneZeroWidthJoiner", "\u200d", Verdict::HIDDEN, ""},
                      CheckCase{"RightToLeftMarkFirst", "\u200fbobby", Verdict::HIDDEN, ""},
                      CheckCase{"RightToLeftOverride", "\u202eybbob", Verdict::HIDDEN, ""},
                      CheckCase{"ByteOrderMark", "\ufeffbobby", Verdict::HIDDEN, ""},
                      CheckCase{"SoftHyphen", "bob\u00adby", Verdict::HIDDEN, ""},
                      CheckCase{"TagCharacters", "bobby\U000E0062\U000E006F", Verdict::HIDDEN, ""},
                      CheckCase{"VariationSelector", "bobby\ufe0f", Verdict::HIDDEN, ""},
                      CheckCase{"HangulFiller", "\u3164", Verdict::HIDDEN, ""},
                      CheckCase{"BrailleBlank", "\u2800\u2800", Verdict::HIDDEN, ""},
                      CheckCase{"Noncharacter", "bobby\uffff", Verdict::HIDDEN, ""},
                      CheckCase{"PrivateUse", "bob\ue000", Verdict::HIDDEN, ""},
                      CheckCase{"Unassigned", "bob\U0003FFFD", Verdict::HIDDEN, ""},
                      CheckCase{"LineSeparator", "bob\u2028by", Verdict::HIDDEN, ""},
                      CheckCase{"ParagraphSeparator", "bob\u2029", Verdict::HIDDEN, ""},
                      CheckCase{"OghamSpace", "bob\u1680by", Verdict::HIDDEN, ""},
                      CheckCase{"ThreeSpaces", "   ", Verdict::HIDDEN, ""},
                      CheckCase{"IdeographicSpaceOnly", "\u3000", Verdict::HIDDEN, ""},
                      CheckCase{"NoBreakSpaces", "\u00a0\u00a0", Verdict::HIDDEN, ""},
                      CheckCase{"NoBreakSpaceLast", "bobby\u00a0", Verdict::HIDDEN, ""},
                      CheckCase{"SpaceFirst", " bobby", Verdict::HIDDEN, ""},
                      CheckCase{"TwoSpacesInside", "bo  bby", Verdict::HIDDEN, ""},
                      CheckCase{"SpreadsPastTheLimit", "\u337f\u337f\u337f", Verdict::TOO_LONG, ""},
                      CheckCase{"BannedWord", "xadminx", Verdict::BANNED, ""},
                      CheckCase{"BannedWordInCapitals", "ADMIN", Verdict::BANNED, ""},
                      CheckCase{"BannedWordFullWidth", "ａｄｍｉｎ", Verdict::BANNED, ""},
                      CheckCase{"BannedWordHalfWidth", "ｼﾈ", Verdict::BANNED, ""},
                      CheckCase{"BannedWordSplitByAnInvisible", "ad\u200bmin", Verdict::HIDDEN, ""}),
    [](const ::testing::TestParamInfo<CheckCase>& tested) { return tested.param.label; });

// Keys are compared with each other and never with a literal, so the form of the key may change as
// long as the same names meet.
TEST(PlayerNameKeyTest, LookAlikesMeetAndOthersDoNot) {
    const std::string bobby = PlayerName::lookAlikeKey("bobby");
    // Cyrillic о, full-width letters, capitals, a Greek ο, a Cyrillic capital В.
    for (const char* twin : {"b\u043ebby", "ｂｏｂｂｙ", "BOBBY", "Bobby", "b\u03bfbby", "\u0412obby"}) {
        EXPECT_EQ(PlayerName::lookAlikeKey(twin), bobby) << twin;
    }
    // Compared letter by letter, the pairs are l with I, l with l and 1 with I, so all three
    // shapes must fold into one.
    EXPECT_EQ(PlayerName::lookAlikeKey("bill1"), PlayerName::lookAlikeKey("biIlI"));
    // The key is not made one character for one: the single m has to meet the pair r and n, though
    // the names differ in length.
    EXPECT_EQ(PlayerName::lookAlikeKey("sam"), PlayerName::lookAlikeKey("sarn"));
    EXPECT_EQ(PlayerName::lookAlikeKey("カタカナ"), PlayerName::lookAlikeKey("ｶﾀｶﾅ"));
    // These guard against folding too much: another last letter, a space inside, another first
    // letter, and kana that merely sound alike.
    for (const char* other : {"bobbi", "bob by", "robby", "ぼび", "ボビー"}) {
        EXPECT_NE(PlayerName::lookAlikeKey(other), bobby) << other;
    }
    // う and お are different letters to a reader, so the key must keep them apart.
    EXPECT_NE(PlayerName::lookAlikeKey("たろう"), PlayerName::lookAlikeKey("たろお"));
}

}  // namespace
