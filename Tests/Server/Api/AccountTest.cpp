// Sign-up, login and sessions over loopback HTTPS.
#include <regex>

#include "Server/ServerFixture.h"

namespace ServerTest {

using AccountTest = ServerFixture;

// A sign-up has to answer with everything the client needs from then on: the name, the login uuid,
// the public number and a session cookie.
TEST_F(AccountTest, SignupIssuesSecretUuidNumberAndSession) {
    Answer answer = get(path("api/gamers/signup/", {text(mConfig.appCode), text("たろう")}));
    ASSERT_EQ(answer.result(), 0) << answer.body;
    EXPECT_EQ(answer.text("username"), "たろう");
    // The fixed 4 and the [89ab] are the version and variant digits of a random UUID. regex_match
    // has to cover the whole string, so extra characters or capital hex digits fail.
    EXPECT_TRUE(
        std::regex_match(answer.text("uuid"),
                         std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    // The two bounds together mean exactly nine digits with no leading zero.
    EXPECT_GE(answer.integer("gamer_number"), 100000000);
    EXPECT_LE(answer.integer("gamer_number"), 999999999);
    // The attributes are searched for one by one, so their order in the header does not matter.
    // HttpOnly keeps the cookie from page scripts, and Secure keeps it off plain HTTP.
    EXPECT_NE(answer.setCookie.find("orvane_session="), std::string::npos);
    EXPECT_NE(answer.setCookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(answer.setCookie.find("Secure"), std::string::npos);
    EXPECT_NE(answer.setCookie.find("Path=/orvanesystem/"), std::string::npos);

    // The uuid is the login secret: the database keeps only its digest.
    EXPECT_EQ(snapshot().find(answer.text("uuid")), std::string::npos);
}

TEST_F(AccountTest, TwoSignupsGetDifferentSecrets) {
    Player a = signup("alpha");
    Player b = signup("beta");
    EXPECT_NE(a.uuid, b.uuid);
    EXPECT_NE(a.gamerNumber, b.gamerNumber);
    EXPECT_NE(a.cookie, b.cookie);
}

TEST_F(AccountTest, LoginWithUuidGivesAccountAndNewSession) {
    Player player = signup("hana");
    // login() replaces player.cookie, so the sign-up's cookie is copied first; otherwise the
    // comparison below would have nothing older to compare with.
    std::string signupCookie = player.cookie;
    Answer answer = login(player);
    ASSERT_EQ(answer.result(), 0) << answer.body;
    EXPECT_EQ(answer.integer("gamer_number"), player.gamerNumber);
    EXPECT_EQ(answer.text("username"), "hana");
    EXPECT_EQ(answer.text("uuid"), player.uuid);
    EXPECT_NE(player.cookie, signupCookie);
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"1"}), player.cookie).result(), 0);
}

TEST_F(AccountTest, LoginRefusesUnknownUuidAndWrongApplication) {
    Player player = signup("kaito");
    // The uuid is well formed but belongs to no account, which gives -101 rather than a format
    // error.
    EXPECT_EQ(
        get(path("api/gamers/login/", {text(mConfig.appCode), text("00000000-0000-4000-8000-000000000000")}))
            .result(),
        -101);
    // Here the uuid is a real one and the application code is wrong, so -4 shows that a valid uuid
    // does not help with another application.
    EXPECT_EQ(
        get(path("api/gamers/login/", {text("11111111-2222-4333-8444-555555555555"), text(player.uuid)}))
            .result(),
        -4);
}

TEST_F(AccountTest, SessionExpiresAfterItsTimeAndLoginRenewsIt) {
    Player player = signup("sora");
    // One second before the limit the session still works; at exactly sessionSeconds it has ended.
    // The request in between does not prolong it, or the next one would succeed.
    advanceSeconds(mConfig.sessionSeconds - 1);
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"1"}), player.cookie).result(), 0);
    advanceSeconds(1);
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"1"}), player.cookie).result(), -1);
    // This login stores a new cookie in player, which is why the same call succeeds again
    // afterwards.
    ASSERT_EQ(login(player).result(), 0);
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"1"}), player.cookie).result(), 0);
}

TEST_F(AccountTest, SessionFreeOperationsNeedNoCookie) {
    Answer time = get(path("api/utils/nowtime/"));
    ASSERT_EQ(time.result(), 0);
    // An exact value can be expected because the server runs on the fixture's clock, the one
    // advanceSeconds moves, and not on real time.
    EXPECT_EQ(time.integer("timestamp"), 1798000000);
    // Checks the form of the date alone, since the digits may depend on the time zone.
    EXPECT_TRUE(
        std::regex_match(time.text("datetime"), std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})")));

    Answer words = get(path("api/utils/getngword/"));
    ASSERT_EQ(words.result(), 0);
    ASSERT_TRUE(words.json["words"].IsArray());
    EXPECT_GT(words.json["words"].Size(), 0u);
}

TEST_F(AccountTest, EverySessionOperationRefusesAMissingCookie) {
    // The arguments are filled in for each operation, so that -1 can be put down to the missing
    // session and not to an incomplete path.
    const char* operations[] = {
        "api/applications/info/",           "api/applications/getcounter/1/",
        "api/applications/setcounter/1/1/", "api/applications/getmessage/1/",
        "api/applications/getdata/YQ==/",   "api/gamers/getcounter/1/",
        "api/gamers/setcounter/1/1/",       "api/gamers/getmessage/1/",
        "api/rankings/push/1/1/1/1/Mw==/",  "api/rankings/selfrank/1/",
        "api/rankings/get/1/0/10/",
    };
    for (const char* operation : operations) {
        EXPECT_EQ(get(std::string("/orvanesystem/") + operation).result(), -1) << operation;
    }
    const char* posts[] = {"api/applications/setmessage/", "api/gamers/setmessage/", "api/points/present/",
                           "api/points/use/"};
    for (const char* operation : posts) {
        // One body serves all four operations although they take different parameters; each still
        // has to answer -1.
        EXPECT_EQ(post(std::string("/orvanesystem/") + operation, "param0=1&param1=YQ==").result(), -1)
            << operation;
    }
}

// One sign-up attempt and its expected result code, where 0 means accepted. The label also becomes
// part of the test's name, so it has to be unique and made of letters, digits or underscores.
struct NameCase {
    const char* label;
    std::string name;
    int result;
};

// The label, not the struct's raw bytes (addresses and padding, which would
// change the test's listed name on every build).
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

// TEST_P needs a fixture that also carries the parameter, so the server fixture is joined with the
// parameter interface here.
class SignupNameTest : public ServerFixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SignupNameTest, NameRules) {
    const NameCase& c = GetParam();
    Answer answer = get(path("api/gamers/signup/", {text(mConfig.appCode), text(c.name)}));
    EXPECT_EQ(answer.result(), c.result) << answer.body;
    if (c.result == 0) {
        // Stored and given back byte for byte, SQL text included.
        EXPECT_EQ(answer.text("username"), c.name);
        // The uuid alone is enough for login(). Logging in again shows that the name came back
        // from storage and was not just echoed by the sign-up.
        Player player;
        player.uuid = answer.text("uuid");
        ASSERT_EQ(login(player).result(), 0);
        EXPECT_EQ(login(player).text("username"), c.name);
    }
}

// The limit counts characters, not bytes: eight kana pass with 24 bytes, while nine ASCII letters
// fail with 9. Empty, overlong, control-character and malformed UTF-8 names give -12; a banned
// word gives -102, even in the middle of a name.
INSTANTIATE_TEST_SUITE_P(
    Names, SignupNameTest,
    ::testing::Values(NameCase{"OneCharacter", "a", 0}, NameCase{"EightAscii", "abcdefgh", 0},
                      NameCase{"EightJapaneseIs24Bytes", "あいうえおかきく", 0},
                      NameCase{"ShortSqlText", "a';--", 0}, NameCase{"Empty", "", -12},
                      NameCase{"NineAscii", "abcdefghi", -12},
                      NameCase{"NineJapanese", "あいうえおかきくけ", -12},
                      NameCase{"LongSqlText", "x'); DROP TABLE gamers;--", -12},
                      NameCase{"ControlCharacter", "ab\ncd", -12}, NameCase{"InvalidUtf8", "ab\xff", -12},
                      NameCase{"BannedWord", "admin", -102}, NameCase{"BannedWordInside", "xx死ねxx", -102}),
    [](const ::testing::TestParamInfo<NameCase>& tested) { return tested.param.label; });

// Like NameCase, with the name expected back. kept is read for accepted names only, so refused
// cases leave it empty.
struct BesideCase {
    const char* label;
    std::string name;
    int result;
    std::string kept;  // the name given back when accepted
};

// Has to stay in the namespace of BesideCase, where GoogleTest finds it by argument-dependent
// lookup.
void PrintTo(const BesideCase& c, std::ostream* os) { *os << c.label; }

class NameBesideBobbyTest : public ServerFixture, public ::testing::WithParamInterface<BesideCase> {};

// Beside an account "bobby", a name that would pass for it is taken (-100)
// and one that cannot be seen as it is gets the banned-word popup (-102);
// nothing of a refused sign-up is stored.
TEST_P(NameBesideBobbyTest, ImpersonatingAndInvisibleNamesAreRefused) {
    const BesideCase& c = GetParam();
    signup("bobby");
    // Taken after bobby's sign-up, so any difference later comes from the tested name alone.
    std::string before = snapshot();
    Answer answer = get(path("api/gamers/signup/", {text(mConfig.appCode), text(c.name)}));
    ASSERT_EQ(answer.result(), c.result) << answer.body;
    // A refused sign-up gives no uuid to log in with, so the test ends here once the database is
    // seen unchanged.
    if (c.result != 0) {
        EXPECT_EQ(snapshot(), before);
        return;
    }
    // Compared with kept and not with the name sent, because the server may normalise it:
    // full-width ＡＢＣ comes back as ABC.
    EXPECT_EQ(answer.text("username"), c.kept);
    Player player;
    player.uuid = answer.text("uuid");
    ASSERT_EQ(login(player).result(), 0);
    EXPECT_EQ(login(player).text("username"), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Names, NameBesideBobbyTest,
                         ::testing::Values(BesideCase{"CyrillicO", "b\u043ebby", -100, ""},
                                           BesideCase{"FullWidth", "ｂｏｂｂｙ", -100, ""},
                                           BesideCase{"Capitals", "BOBBY", -100, ""},
                                           BesideCase{"ZeroWidthSpaceInside", "bob\u200bby", -102, ""},
                                           BesideCase{"ZeroWidthJoinerInside", "bob\u200dby", -102, ""},
                                           BesideCase{"RightToLeftMarkFirst", "\u200fbobby", -102, ""},
                                           BesideCase{"LoneZeroWidthJoiner", "\u200d", -102, ""},
                                           BesideCase{"ByteOrderMark", "\ufeffbobby", -102, ""},
                                           BesideCase{"NoBreakSpaceLast", "bobby\u00a0", -102, ""},
                                           BesideCase{"NoBreakSpacesOnly", "\u00a0\u00a0\u00a0", -102, ""},
                                           BesideCase{"LineSeparator", "bobby\u2028", -102, ""},
                                           BesideCase{"TagCharacters", "bobby\U000E0001\U000E0062", -102, ""},
                                           BesideCase{"Noncharacter", "bobby\uffff", -102, ""},
                                           BesideCase{"ThreeSpaces", "   ", -102, ""},
                                           BesideCase{"IdeographicSpace", "\u3000", -102, ""},
                                           BesideCase{"Hiragana", "ひらがな", 0, "ひらがな"},
                                           BesideCase{"Katakana", "カタカナ", 0, "カタカナ"},
                                           BesideCase{"Kanji", "漢字", 0, "漢字"},
                                           BesideCase{"KanaAndDigits", "ぼび2024", 0, "ぼび2024"},
                                           BesideCase{"LatinNeighbour", "robby", 0, "robby"},
                                           BesideCase{"LatinWithSpace", "bob by", 0, "bob by"},
                                           BesideCase{"FullWidthLatinKeptNormalised", "ＡＢＣ", 0, "ABC"}),
                         [](const ::testing::TestParamInfo<BesideCase>& tested) {
                             return tested.param.label;
                         });

TEST_F(AccountTest, TakenNameIsRefused) {
    signup("ren");
    // Snapshot after the first sign-up, so the refused second one must leave the database exactly
    // as it was.
    std::string before = snapshot();
    EXPECT_EQ(get(path("api/gamers/signup/", {text(mConfig.appCode), text("ren")})).result(), -100);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AccountTest, WrongApplicationCodeIsRefusedBeforeTheName) {
    // With the right code, admin would be refused as a banned word with -102; -4 shows that the
    // application is checked first. The next line sends a code that is not even Base64 and expects
    // the same answer.
    EXPECT_EQ(get(path("api/gamers/signup/", {text("nope"), text("admin")})).result(), -4);
    EXPECT_EQ(get(path("api/gamers/signup/", {"!!", text("yuki")})).result(), -4);
}

TEST_F(AccountTest, AccountsAndSessionsSurviveARestart) {
    Player player = signup("mio");
    stopServer();
    startServer();
    // The cookie dates from before the restart, so sessions have to be stored and not merely held
    // in memory.
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"1"}), player.cookie).result(), 0);
    EXPECT_EQ(login(player).result(), 0);
}

TEST_F(AccountTest, PlainHttpOnLoopbackSetsNoSecureFlag) {
    mConfig.isHttp = true;
    // The server is started again so that it takes up the changed mConfig.
    startServer();
    Answer answer = get(path("api/gamers/signup/", {text(mConfig.appCode), text("plain")}));
    ASSERT_EQ(answer.result(), 0);
    EXPECT_NE(answer.setCookie.find("HttpOnly"), std::string::npos);
    EXPECT_EQ(answer.setCookie.find("Secure"), std::string::npos);
}

TEST_F(AccountTest, PlainHttpIsRefusedOffLoopback) {
    // The fixture's server is stopped first, so that the second application does not run beside it
    // on the same settings.
    stopServer();
    Server::Config config = mConfig;
    config.isHttp = true;
    config.host = "0.0.0.0";
    Server::Application application(config);
    std::string error;
    EXPECT_FALSE(application.start(error));
    EXPECT_NE(error.find("loopback"), std::string::npos);
}

}  // namespace ServerTest
