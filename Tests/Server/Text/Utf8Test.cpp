/*
 * Checks counting, validity and control characters on UTF-8 text, with sequences of one to four
 * bytes.
 */
#include <gtest/gtest.h>

#include "Server/Text/Utf8.h"

namespace {

TEST(Utf8Test, CountsCharactersNotBytes) {
    EXPECT_EQ(Server::Utf8::count(""), 0u);
    EXPECT_EQ(Server::Utf8::count("abc"), 3u);
    EXPECT_EQ(Server::Utf8::count("あいう"), 3u);
    EXPECT_EQ(Server::Utf8::count("a\xf0\x9f\x8f\x83z"), 3u);
}

TEST(Utf8Test, RejectsMalformedText) {
    // In order: a byte that never occurs, a broken continuation, a cut sequence, an overlong
    // slash, a surrogate, and U+110000, one past the last code point.
    const char* bad[] = {"\xff", "\xc3\x28", "\xe3\x81", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"};
    for (const char* text : bad) {
        EXPECT_FALSE(Server::Utf8::isValid(text)) << text;
    }
    EXPECT_TRUE(Server::Utf8::isValid("走れ\xf0\x9f\x8f\x83"));
}

TEST(Utf8Test, FindsControlCharacters) {
    EXPECT_TRUE(Server::Utf8::hasControl("a\nb", false));
    // Passing true lets newline and tab through, but still not a carriage return.
    EXPECT_FALSE(Server::Utf8::hasControl("a\nb\tc", true));
    EXPECT_TRUE(Server::Utf8::hasControl("a\rb", true));
    EXPECT_TRUE(Server::Utf8::hasControl("a\x7f", true));
    EXPECT_TRUE(Server::Utf8::hasControl("a\xc2\x85", true));
    EXPECT_FALSE(Server::Utf8::hasControl("たろう", false));
}

}  // namespace
