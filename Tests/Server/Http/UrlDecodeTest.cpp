// The one percent decoder of the server, under each policy for a bad escape:
// refused (web file paths, the game's POST bodies) or kept (GET parameters).
#include <gtest/gtest.h>

#include <string>

#include "Server/Http/UrlDecode.h"

namespace ServerTest {

using Server::BadEscape;
using Server::urlDecode;

TEST(UrlDecodeTest, EscapesDecodeOnceAndBadOnesAreRefusedOrKeptByPolicy) {
    struct Case {
        const char* label;
        std::string text;
        bool isRefused;       // with BadEscape::REFUSE
        std::string decoded;  // with BadEscape::REFUSE, when not refused
        std::string kept;     // with BadEscape::KEEP
    };
    const Case cases[] = {
        {"Empty", "", false, "", ""},
        {"Plain", "abc-_.~", false, "abc-_.~", "abc-_.~"},
        {"Space", "a%20b", false, "a b", "a b"},
        {"SlashEitherCase", "%2F%2f", false, "//", "//"},
        {"Utf8Bytes", "%E3%81%82", false, "\xE3\x81\x82", "\xE3\x81\x82"},
        {"NulByte", "a%00b", false, std::string("a\0b", 3), std::string("a\0b", 3)},
        {"PlusStaysAPlus", "a+b", false, "a+b", "a+b"},
        {"DecodedOnlyOnce", "%2541", false, "%41", "%41"},
        {"LonePercent", "%", true, "", "%"},
        {"OneDigitAtTheEnd", "ab%4", true, "", "ab%4"},
        {"NotHex", "%zz", true, "", "%zz"},
        {"SecondDigitNotHex", "%4g", true, "", "%4g"},
        {"BadThenGood", "%%41", true, "", "%A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string out = "left over";
        EXPECT_EQ(urlDecode(c.text, BadEscape::REFUSE, out), !c.isRefused);
        if (!c.isRefused) {
            EXPECT_EQ(out, c.decoded);
        }
        out = "left over";
        EXPECT_TRUE(urlDecode(c.text, BadEscape::KEEP, out));
        EXPECT_EQ(out, c.kept);
    }
}

}  // namespace ServerTest
