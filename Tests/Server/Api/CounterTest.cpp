// Counters, messages, points and the application record, per player and per index.
#include <filesystem>
#include <fstream>

#include "Server/ServerFixture.h"
#include "Server/Text/Base64.h"

namespace ServerTest {

using CounterTest = ServerFixture;

TEST_F(CounterTest, CoinCounterIsPerPlayerAndPerIndex) {
    Player a = signup("alpha");
    Player b = signup("beta");
    // A counter that was never set reads as 0 and is not an error.
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"1"}), a.cookie).integer("value"), 0);
    EXPECT_EQ(get(path("api/gamers/setcounter/", {"1", "1500"}), a.cookie).result(), 0);
    // The largest signed 32-bit value, to show that the top of the range is stored unchanged.
    EXPECT_EQ(get(path("api/gamers/setcounter/", {"10", "2147483647"}), a.cookie).result(), 0);
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"1"}), a.cookie).integer("value"), 1500);
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"10"}), a.cookie).integer("value"), 2147483647);
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"2"}), a.cookie).integer("value"), 0);
    // The other player's counter 1 is still 0, although the same index now holds 1500 for the
    // first.
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"1"}), b.cookie).integer("value"), 0);
    // A plain value, not a change.
    EXPECT_EQ(get(path("api/gamers/setcounter/", {"1", "0"}), a.cookie).result(), 0);
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"1"}), a.cookie).integer("value"), 0);
}

TEST_F(CounterTest, MessagesArePostedAndReadBackAsPlainText) {
    Player a = signup("alpha");
    Player b = signup("beta");
    // The Base64 form of this text holds '/', sent as '-', and '+'.
    std::string message = "走れ/跳べ?\?\?>>\nok";
    // These two guard the test's premise: if the message were changed so that its Base64 form lost
    // either character, the round trip would no longer cover it.
    ASSERT_NE(Server::Base64::encode(message).find('/'), std::string::npos);
    ASSERT_NE(Server::Base64::encode(message).find('+'), std::string::npos);
    // The body is sent without percent escapes, so a '+' in it must reach the decoder as '+' and
    // not as a space.
    EXPECT_EQ(post(path("api/gamers/setmessage/"), "param0=3&param1=" + text(message), a.cookie).result(), 0);
    EXPECT_EQ(get(path("api/gamers/getmessage/", {"3"}), a.cookie).text("value"), message);
    // A message that was never set reads as an empty text, both for another player and for another
    // index.
    EXPECT_EQ(get(path("api/gamers/getmessage/", {"3"}), b.cookie).text("value"), "");
    EXPECT_EQ(get(path("api/gamers/getmessage/", {"4"}), a.cookie).text("value"), "");
}

TEST_F(CounterTest, FormEncodedBodyReadsLikeTheRawOne) {
    Player a = signup("alpha");
    std::string encoded = text("走れ/跳べ?>>");
    std::string escaped;
    for (char c : encoded) {
        // Escapes the two Base64 characters that have a meaning of their own in a form body: '+'
        // would read as a space, and '=' separates names from values. The last branch is a
        // std::string, so the literals convert to one too.
        escaped += c == '+' ? "%2B" : c == '=' ? "%3D" : std::string(1, c);
    }
    EXPECT_EQ(post(path("api/gamers/setmessage/"), "param0=1&param1=" + escaped, a.cookie).result(), 0);
    EXPECT_EQ(get(path("api/gamers/getmessage/", {"1"}), a.cookie).text("value"), "走れ/跳べ?>>");
}

// The path is cut into values before any value is decoded: an escaped '/'
// stays inside its value, which then is no number.
TEST_F(CounterTest, EscapesAreDecodedWithinTheirOwnValue) {
    Player a = signup("alpha");
    // %31 is the digit 1 and %37%37 is 77, so this sets counter 1 to 77.
    EXPECT_EQ(get("/orvanesystem/api/gamers/setcounter/%31/%37%37/", a.cookie).result(), 0);
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"1"}), a.cookie).integer("value"), 77);
    std::string before = snapshot();
    // Decoded before the cut, 1%2F5 would become index 1 and value 5 and succeed. Kept whole,
    // "1/5" is a bad index, -11; on the next line the same slip in the value gives -12.
    EXPECT_EQ(get("/orvanesystem/api/gamers/setcounter/1%2F5/", a.cookie).result(), -11);
    EXPECT_EQ(get("/orvanesystem/api/gamers/setcounter/1/5%2F6/", a.cookie).result(), -12);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CounterTest, ApplicationValuesAreSharedAndShownInItsRecord) {
    Player a = signup("alpha");
    Player b = signup("beta");
    EXPECT_EQ(get(path("api/applications/setcounter/", {"3", "77"}), a.cookie).result(), 0);
    EXPECT_EQ(
        post(path("api/applications/setmessage/"), "param0=2&param1=" + text("お知らせ"), a.cookie).result(),
        0);
    // Written in one player's session and read in the other's, which is what makes the value
    // shared.
    EXPECT_EQ(get(path("api/applications/getcounter/", {"3"}), b.cookie).integer("value"), 77);
    EXPECT_EQ(get(path("api/applications/getmessage/", {"2"}), b.cookie).text("value"), "お知らせ");
    // The application refuses index 4, while a player's own counters go up to at least 10.
    EXPECT_EQ(get(path("api/applications/getcounter/", {"4"}), b.cookie).result(), -11);

    Answer info = get(path("api/applications/info/"), b.cookie);
    ASSERT_EQ(info.result(), 0);
    EXPECT_EQ(info.integer("id"), 1);
    EXPECT_EQ(info.text("name"), "Brindlemoor");
    EXPECT_EQ(info.integer("counter3"), 77);
    EXPECT_EQ(info.integer("counter1"), 0);
    EXPECT_EQ(info.text("message2"), "お知らせ");
    EXPECT_EQ(info.text("message1"), "");
    // The player's own counter 3 is another value.
    EXPECT_EQ(get(path("api/gamers/getcounter/", {"3"}), b.cookie).integer("value"), 0);
}

TEST_F(CounterTest, PointsArePresentedAndUsedWithinTheBalance) {
    Player a = signup("alpha");
    Answer present = post(path("api/points/present/"), "param0=300", a.cookie);
    ASSERT_EQ(present.result(), 0);
    EXPECT_EQ(present.integer("point"), 300);
    Answer use = post(path("api/points/use/"), "param0=" + text("revive") + "&param1=120", a.cookie);
    // 300 - 120 leaves 180, so the 181 asked for below is one point too many and must change
    // nothing.
    ASSERT_EQ(use.result(), 0);
    EXPECT_EQ(use.integer("point"), 180);
    std::string before = snapshot();
    EXPECT_EQ(post(path("api/points/use/"), "param0=" + text("revive") + "&param1=181", a.cookie).result(),
              -12);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CounterTest, FilesComeFromTheFilesFolderOnly) {
    // The folder and its files are set up before startServer(), which starts the server with the
    // changed mConfig.
    mConfig.filesDir = mDir + "/files";
    std::filesystem::create_directories(mConfig.filesDir);
    // The length is given because the first byte is zero and would end a plain C string at once: 4
    // raw bytes and the 7 of " notice" make 11.
    std::string bytes("\x00\xfb\xff\xbf notice", 11);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // server reads them.
    std::ofstream(mConfig.filesDir + "/notice.bin", std::ios::binary) << bytes;
    // Lies one level above the served folder, so it exists but must stay out of reach.
    std::ofstream(mDir + "/secret.txt") << "secret";
    startServer();
    Player a = signup("alpha");

    Answer file = get(path("api/applications/getdata/", {text("notice.bin")}), a.cookie);
    ASSERT_EQ(file.result(), 0) << file.body;
    std::string decoded;
    // Sent in the standard alphabet, which the game's decoder reads.
    ASSERT_EQ(file.text("content").find('-'), std::string::npos);
    ASSERT_TRUE(Server::Base64::decodeParameter(file.text("content"), decoded));
    EXPECT_EQ(decoded, bytes);

    // A name that is allowed but has no file gives -3. The two paths that leave the folder, one
    // relative and one absolute, give -12 although their file exists.
    EXPECT_EQ(get(path("api/applications/getdata/", {text("missing.bin")}), a.cookie).result(), -3);
    EXPECT_EQ(get(path("api/applications/getdata/", {text("../secret.txt")}), a.cookie).result(), -12);
    EXPECT_EQ(get(path("api/applications/getdata/", {text(mDir + "/secret.txt")}), a.cookie).result(), -12);
}

}  // namespace ServerTest
