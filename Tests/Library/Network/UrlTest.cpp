/*
 * Checks how a Url collects an address, parameters and a connect type, and what it yields from
 * them. The calls set, = and += close each piece of the address with one slash, and parameters are
 * kept as text in the order they were added. For GET, get() appends them as path segments, while
 * for POST it returns the bare address and createPostBody numbers them from 0 for the body.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Library/Network/Http/Utility.h"
#include "Library/Network/Url.h"

namespace {

using Library::Network::Url;

const char* const BASE = "https://127.0.0.1:8443/orvanesystem/";

TEST(UrlTest, EveryPieceEndsWithASlash) {
    Url url;
    url.set("https://127.0.0.1:8443/orvanesystem");
    url += "api/utils/nowtime";
    EXPECT_EQ(url.get(), "https://127.0.0.1:8443/orvanesystem/api/utils/nowtime/");

    url = "https://host/orvanesystem/";
    url += "api/gamers/login/";
    EXPECT_EQ(url.get(), "https://host/orvanesystem/api/gamers/login/") << "no doubled slash";

    Url empty;
    // An untouched Url stays empty, while setting an empty string still adds the slash.
    EXPECT_EQ(empty.get(), "");
    empty.set("");
    EXPECT_EQ(empty.get(), "/");
}

TEST(UrlTest, GetAppendsEachParameterAsASegment) {
    Url url;
    url = BASE;
    url += "api/rankings/get/";
    EXPECT_EQ(url.get(), std::string(BASE) + "api/rankings/get/") << "no parameters: the address itself";

    url.addParamInt(1);
    url.addParamInt(0);
    url.addParamInt(10);
    EXPECT_EQ(url.get(), std::string(BASE) + "api/rankings/get/1/0/10/");
    EXPECT_EQ(static_cast<std::string>(url), url.get());
}

TEST(UrlTest, ParametersTakeTheirWireForms) {
    Url url;
    url = BASE;
    url.addParamInt(-12);
    // This is 2^53 + 1, which a double cannot hold, so a detour through floating point would
    // change the last digit.
    url.addParamInt64(INT64_C(9007199254740993));
    url.addParamInt64(INT64_MIN);
    // Strings go out in a Base64 form: the byte 33 hex gives the groups 12 and 48, which are M and
    // w, then two padding signs.
    url.addParamString("3");
    url.addParamString(std::string("\xFB\xFF\xBF"));
    std::vector<std::string> expected = {"-12", "9007199254740993", "-9223372036854775808", "Mw==", "+-+-"};
    EXPECT_EQ(url.getParamList(), expected);
}

TEST(UrlTest, PostKeepsParametersOutOfTheAddressAndTheBodyNumbersThem) {
    Url url;
    url = BASE;
    url += "api/gamers/setmessage/";
    url.setConnectTypePost();
    url.addParamInt(2);
    url.addParamString("hello");
    EXPECT_EQ(url.getConnectType(), Url::CONNECT_TYPE_POST);
    EXPECT_EQ(url.get(), std::string(BASE) + "api/gamers/setmessage/");
    EXPECT_EQ(Library::Network::Http::Utility::createPostBody(url.getParamList()), "param0=2&param1=aGVsbG8=")
        << "values go as they are, '=' and '+' not percent-encoded";
    EXPECT_EQ(Library::Network::Http::Utility::createPostBody({}), "");
}

TEST(UrlTest, ClearEmptiesAddressAndParametersButKeepsPost) {
    Url url;
    url = BASE;
    url.setConnectTypePost();
    url.addParamInt(1);
    url.clear();
    EXPECT_EQ(url.get(), "");
    EXPECT_TRUE(url.getParamList().empty());
    EXPECT_EQ(url.getConnectType(), Url::CONNECT_TYPE_POST);
    url.setConnectTypeGet();
    EXPECT_EQ(url.getConnectType(), Url::CONNECT_TYPE_GET);
}

TEST(UrlTest, CopiesCarryTextParametersAndMethod) {
    Url url;
    url = BASE;
    url.setConnectTypePost();
    url.addParamInt(7);
    // The original is emptied and switched to GET afterwards, so a copy that shared state with it
    // would show.
    Url copy = url;
    url.clear();
    url.setConnectTypeGet();
    EXPECT_EQ(copy.get(), BASE);
    EXPECT_EQ(copy.getParamList(), std::vector<std::string>{"7"});
    EXPECT_EQ(copy.getConnectType(), Url::CONNECT_TYPE_POST);
}

}  // namespace
