// Bad input gets its error code and changes nothing, whatever its kind.
#include <vector>

#include "Server/ServerFixture.h"

namespace ServerTest {

namespace {

// Sends malformed, misplaced and unauthorised requests one after another to a running server, and
// checks that each is answered with its own error code while the stored state stays the same. The
// fixture first gives one player a counter, a message, a ranking entry and points, so there is
// something to damage. A table then describes the requests, naming the kind of session cookie
// rather than its text, and the kind is turned into a cookie just before sending. One further test
// sends a body so large that the HTTP status itself reports the refusal.
enum class Cookie { PLAYER, NONE, GARBAGE, FORGED };

// One request with the answer it must get. The label only names the row in a failure message.
struct BadCase {
    const char* label;
    bool isPost;
    std::string path;
    // Sent only when isPost is true, so the GET rows leave it empty and carry their parameters in
    // the path.
    std::string body;
    Cookie cookie;
    // The error code the answer must carry, checked apart from the HTTP status. Malformed values
    // mostly expect -12, an index or ranking type out of range -11, a missing or unknown session
    // -1, and a POST operation called by GET -10. Login differs: its malformed and missing
    // parameters expect -101, the same as an unknown login.
    int result;
    // Stays 200 when an operation itself refuses the request. Only the rows under Paths expect 404
    // or 405, because there no operation takes the request.
    int status;
};

}  // namespace

class BadInputTest : public ServerFixture {
protected:
    void SetUp() override {
        // Has to come first, since the sign-up and the requests below already need the fixture's
        // server to answer.
        ServerFixture::SetUp();
        // The name matters: SignupTakenName signs up as "owner" again and expects -100.
        mPlayer = signup("owner");
        // State that a bad request could damage.
        ASSERT_EQ(get(path("api/gamers/setcounter/", {"1", "1500"}), mPlayer.cookie).result(), 0);
        // Goes by POST because the same operation called by GET is answered with -10, as the
        // MessageByGet row expects.
        ASSERT_EQ(
            post(path("api/gamers/setmessage/"), "param0=1&param1=" + text("keep"), mPlayer.cookie).result(),
            0);
        // Puts an entry in the ranking, so the page compared at the end of the test has a score
        // that a bad push could alter.
        ASSERT_EQ(
            get(path("api/rankings/push/", {"980", "678", "9", "4", text("3")}), mPlayer.cookie).result(), 0);
        // UseMoreThanHeld asks for 51, one more than the 50 given here. Changing this amount means
        // changing that row too.
        ASSERT_EQ(post(path("api/points/present/"), "param0=50", mPlayer.cookie).result(), 0);
    }

    // Built on demand rather than as a static table, because the rows use the fixture's path() and
    // the configured application code, which exist only once a test object does.
    std::vector<BadCase> cases() const {
        const std::string app = text(mConfig.appCode);
        // Longer than the 20 digits of the largest unsigned 64-bit integer, so it cannot be parsed
        // into any built-in integer type without overflow. CountPast32Bits tests the nearer edge
        // with 2147483648, one more than a signed 32-bit integer holds.
        const std::string huge = "99999999999999999999999999";
        // Too long for a message, yet far smaller than the body of 100000 characters in the test
        // below. The operation therefore refuses it with -12 and status 200, not the HTTP layer
        // with 413.
        const std::string longText = text(std::string(2000, 'x'));
        // At 25 characters this is also longer than the nine-letter name of SignupOverlongName,
        // and it expects the same -12.
        const std::string sql = text("x'); DROP TABLE gamers;--");
        return {
            // Counters.
            {"NegativeCoinCount", false, path("api/gamers/setcounter/", {"1", "-5"}), "", Cookie::PLAYER, -12,
             200},
            {"TextAsCount", false, path("api/gamers/setcounter/", {"1", "abc"}), "", Cookie::PLAYER, -12,
             200},
            {"HugeCount", false, path("api/gamers/setcounter/", {"1", huge}), "", Cookie::PLAYER, -12, 200},
            {"CountPast32Bits", false, path("api/gamers/setcounter/", {"1", "2147483648"}), "",
             Cookie::PLAYER, -12, 200},
            {"CountWithPlus", false, path("api/gamers/setcounter/", {"1", "+5"}), "", Cookie::PLAYER, -12,
             200},
            {"CountAsFloat", false, path("api/gamers/setcounter/", {"1", "1.5"}), "", Cookie::PLAYER, -12,
             200},
            {"MissingCount", false, path("api/gamers/setcounter/", {"1"}), "", Cookie::PLAYER, -12, 200},
            {"ExtraParameter", false, path("api/gamers/setcounter/", {"1", "5", "6"}), "", Cookie::PLAYER,
             -12, 200},
            {"IndexZero", false, path("api/gamers/setcounter/", {"0", "5"}), "", Cookie::PLAYER, -11, 200},
            {"IndexPastLast", false, path("api/gamers/setcounter/", {"11", "5"}), "", Cookie::PLAYER, -11,
             200},
            {"IndexAsText", false, path("api/gamers/setcounter/", {"one", "5"}), "", Cookie::PLAYER, -11,
             200},
            {"HugeIndex", false, path("api/gamers/getcounter/", {huge}), "", Cookie::PLAYER, -11, 200},
            {"AppIndexPastLast", false, path("api/applications/setcounter/", {"4", "5"}), "", Cookie::PLAYER,
             -11, 200},
            // Sessions.
            {"MissingCookie", false, path("api/gamers/setcounter/", {"1", "0"}), "", Cookie::NONE, -1, 200},
            {"GarbageCookie", false, path("api/gamers/setcounter/", {"1", "0"}), "", Cookie::GARBAGE, -1,
             200},
            {"ForgedCookie", false, path("api/gamers/setcounter/", {"1", "0"}), "", Cookie::FORGED, -1, 200},
            {"PushWithoutCookie", false, path("api/rankings/push/", {"1", "1", "1", "1", text("1")}), "",
             Cookie::NONE, -1, 200},
            // Messages.
            {"MessageByGet", false, path("api/gamers/setmessage/", {"1", text("x")}), "", Cookie::PLAYER, -10,
             200},
            {"InvalidBase64", true, path("api/gamers/setmessage/"), "param0=1&param1=@@@@", Cookie::PLAYER,
             -12, 200},
            {"Base64BadPadding", true, path("api/gamers/setmessage/"), "param0=1&param1=YQ=a", Cookie::PLAYER,
             -12, 200},
            {"Base64DanglingCharacter", true, path("api/gamers/setmessage/"), "param0=1&param1=YWJjZ",
             Cookie::PLAYER, -12, 200},
            {"OverlongMessage", true, path("api/gamers/setmessage/"), "param0=1&param1=" + longText,
             Cookie::PLAYER, -12, 200},
            {"MessageNotUtf8", true, path("api/gamers/setmessage/"), "param0=1&param1=" + text("\xc3\x28"),
             Cookie::PLAYER, -12, 200},
            {"MessageIndexZero", true, path("api/gamers/setmessage/"), "param0=0&param1=" + text("x"),
             Cookie::PLAYER, -11, 200},
            {"MessageMissingText", true, path("api/gamers/setmessage/"), "param0=1", Cookie::PLAYER, -12,
             200},
            {"BodyOfOtherKeys", true, path("api/gamers/setmessage/"), "a=1&b=2", Cookie::PLAYER, -12, 200},
            {"BodyDuplicateKey", true, path("api/gamers/setmessage/"),
             "param0=1&param0=2&param1=eA==", Cookie::PLAYER, -12, 200},
            {"BodyBadEscape", true, path("api/gamers/setmessage/"), "param0=1&param1=%zz", Cookie::PLAYER,
             -12, 200},
            // Sign-up and login.
            {"SignupOverlongName", false, path("api/gamers/signup/", {app, text("abcdefghi")}), "",
             Cookie::NONE, -12, 200},
            {"SignupSqlText", false, path("api/gamers/signup/", {app, sql}), "", Cookie::NONE, -12, 200},
            {"SignupInvalidBase64", false, path("api/gamers/signup/", {app, "%%%"}), "", Cookie::NONE, -12,
             200},
            {"SignupMissingName", false, path("api/gamers/signup/", {app}), "", Cookie::NONE, -12, 200},
            {"SignupTakenName", false, path("api/gamers/signup/", {app, text("owner")}), "", Cookie::NONE,
             -100, 200},
            {"SignupBannedName", false, path("api/gamers/signup/", {app, text("運営です")}), "", Cookie::NONE,
             -102, 200},
            {"SignupWrongApplication", false, path("api/gamers/signup/", {text("x"), text("nova")}), "",
             Cookie::NONE, -4, 200},
            {"LoginSqlText", false, path("api/gamers/login/", {app, text("' OR '1'='1")}), "", Cookie::NONE,
             -101, 200},
            {"LoginInvalidBase64", false, path("api/gamers/login/", {app, "!!!!"}), "", Cookie::NONE, -101,
             200},
            {"LoginMissingUuid", false, path("api/gamers/login/", {app}), "", Cookie::NONE, -101, 200},
            // Rankings.
            {"PushNegativeScore", false, path("api/rankings/push/", {"-1", "1", "1", "1", text("3")}), "",
             Cookie::PLAYER, -12, 200},
            {"PushHugeScore", false, path("api/rankings/push/", {huge, "1", "1", "1", text("3")}), "",
             Cookie::PLAYER, -12, 200},
            {"PushTextScore", false, path("api/rankings/push/", {"1", "x", "1", "1", text("3")}), "",
             Cookie::PLAYER, -12, 200},
            {"PushInvalidHero", false, path("api/rankings/push/", {"1", "1", "1", "1", "*"}), "",
             Cookie::PLAYER, -12, 200},
            {"PushMissingHero", false, path("api/rankings/push/", {"1", "1", "1", "1"}), "", Cookie::PLAYER,
             -12, 200},
            {"SelfRankTypeZero", false, path("api/rankings/selfrank/", {"0"}), "", Cookie::PLAYER, -11, 200},
            {"SelfRankTypeFour", false, path("api/rankings/selfrank/", {"4"}), "", Cookie::PLAYER, -11, 200},
            {"PageNegativeOffset", false, path("api/rankings/get/", {"1", "-10", "10"}), "", Cookie::PLAYER,
             -12, 200},
            {"PageHugeOffset", false, path("api/rankings/get/", {"1", huge, "10"}), "", Cookie::PLAYER, -12,
             200},
            {"PageTooLong", false, path("api/rankings/get/", {"1", "0", "101"}), "", Cookie::PLAYER, -12,
             200},
            {"PageCountAsText", false, path("api/rankings/get/", {"1", "0", "ten"}), "", Cookie::PLAYER, -12,
             200},
            {"PageBadType", false, path("api/rankings/get/", {"9", "0", "10"}), "", Cookie::PLAYER, -11, 200},
            // Points.
            {"PresentZero", true, path("api/points/present/"), "param0=0", Cookie::PLAYER, -12, 200},
            {"PresentHuge", true, path("api/points/present/"), "param0=" + huge, Cookie::PLAYER, -12, 200},
            {"UseMoreThanHeld", true, path("api/points/use/"), "param0=" + text("x") + "&param1=51",
             Cookie::PLAYER, -12, 200},
            {"UseNegative", true, path("api/points/use/"), "param0=" + text("x") + "&param1=-5",
             Cookie::PLAYER, -12, 200},
            {"PresentByGet", false, path("api/points/present/", {"10"}), "", Cookie::PLAYER, -10, 200},
            // Paths.
            {"UnknownOperation", false, path("api/gamers/delete/", {"1"}), "", Cookie::PLAYER, -3, 404},
            {"OutsideTheApi", false, "/orvanesystem/../etc/passwd", "", Cookie::PLAYER, -3, 404},
            {"GetOnlyByPost", true, path("api/gamers/getcounter/"), "param0=1", Cookie::PLAYER, -3, 405},
        };
    }

    // Turns the kind named in a row into the cookie text to send. It reads mPlayer, so it gives a
    // real session only after SetUp has signed the player up.
    std::string cookieFor(Cookie kind) const {
        switch (kind) {
            case Cookie::PLAYER:
                return mPlayer.cookie;
            case Cookie::NONE:
                return "";
            case Cookie::GARBAGE:
                // Carries the right cookie name with a broken value. Cookie syntax ends a value at
                // a semicolon, so the text after it is not part of the session value.
                return "orvane_session='; DROP TABLE sessions;--";
            case Cookie::FORGED:
                // Has no quote or semicolon, unlike the garbage one, so it reads as one whole
                // value and has to be refused for not being a known session.
                return "orvane_session=" + std::string(64, 'a');
        }
        // Not reached for the four kinds above, but the function must return something on every
        // path. Without a default case, compilers can still warn when a new kind is not handled.
        return "";
    }

    // Its cookie serves both the rows marked PLAYER and the reads that compare state before and
    // after.
    Player mPlayer;
};

// All rows share one server and one player, and the state is recorded once. A row that changes
// something therefore makes the later rows fail too, so the first label reported is the one to
// look at.
TEST_F(BadInputTest, EachGetsItsCodeAndChangesNothing) {
    // Taken ahead of the two reads below, so those reads must not alter the state either.
    std::string before = snapshot();
    std::string coins = get(path("api/gamers/getcounter/", {"1"}), mPlayer.cookie).body;
    std::string ranking = get(path("api/rankings/get/", {"1", "0", "10"}), mPlayer.cookie).body;
    for (const BadCase& c : cases()) {
        SCOPED_TRACE(c.label);
        Answer answer =
            c.isPost ? post(c.path, c.body, cookieFor(c.cookie)) : get(c.path, cookieFor(c.cookie));
        // Ends the test when no answer came, since there would be nothing to compare. The checks
        // below let the loop go on, so one run reports every wrong row.
        ASSERT_TRUE(answer.isReceived);
        EXPECT_EQ(answer.result(), c.result) << answer.body;
        EXPECT_EQ(answer.status, c.status);
        // A refused sign-up or login must not hand out a session along with its error code.
        EXPECT_TRUE(answer.setCookie.empty());
        // Compared inside the loop, so that a change is reported under the label of the row that
        // caused it.
        EXPECT_EQ(snapshot(), before);
    }
    // Reads the same values back through the API, so what a player is shown must also be as
    // before, such as the 1500 stored in counter 1.
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"1"}), mPlayer.cookie).body, coins);
    EXPECT_EQ(get(path("api/rankings/get/", {"1", "0", "10"}), mPlayer.cookie).body, ranking);
}

// Only the size is out of the ordinary here: path, method, keys and cookie are those of a normal
// message.
TEST_F(BadInputTest, OversizedBodyIsRefusedByTheHttpLayer) {
    std::string before = snapshot();
    Answer answer =
        post(path("api/gamers/setmessage/"), "param0=1&param1=" + std::string(100000, 'A'), mPlayer.cookie);
    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(snapshot(), before);
}

}  // namespace ServerTest
