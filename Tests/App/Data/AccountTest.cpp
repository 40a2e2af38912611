/*
 * Checks the word filter and the records filled from server JSON: option, user and app. The filter
 * tests set the word list directly and ask about texts, while the record tests parse a Document
 * and hand its address to a constructor. Where input is incomplete, a LogCapture made before the
 * record counts the asserts its constructor logs, so a record can be both usable and reported as
 * faulty.
 */
#include <gtest/gtest.h>

#include "App/Data/App.h"
#include "App/Data/NgWordList.h"
#include "App/Data/Option.h"
#include "App/Data/User.h"
#include "Library/File/Json/Document.h"
#include "Support/LogCapture.h"

using Library::File::Json::Document;

// A word matches anywhere in the text but only byte for byte: "xxcdyy" contains "cd", while "AB",
// the full-width "ｃｄ" and "a b" with its space contain neither word.
TEST(NgWordListTest, SubstringSearchWithoutFolding) {
    App::Data::NgWordList list;
    list.mWordList = {"ab", "cd"};
    struct Case {
        const char* text;
        bool isNg;
    };
    const Case cases[] = {
        {"xxcdyy", true}, {"ab", true}, {"AB", false}, {"a b", false}, {"", false}, {"ｃｄ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.isNg(c.text), c.isNg) << c.text;
    }
}

TEST(NgWordListTest, EmptyWordMatchesEveryTextAndEmptyListNone) {
    App::Data::NgWordList withEmpty;
    // An empty string is found in any text, even an empty one, so a single blank entry in the list
    // flags everything.
    withEmpty.mWordList = {"zz", ""};
    EXPECT_TRUE(withEmpty.isNg("anything"));
    EXPECT_TRUE(withEmpty.isNg(""));

    App::Data::NgWordList none;
    EXPECT_FALSE(none.isNg(""));
    EXPECT_FALSE(none.isNg("anything"));
}

TEST(NgWordListTest, JapaneseWordsMatchByBytes) {
    App::Data::NgWordList list;
    list.mWordList = {"勇者"};
    EXPECT_TRUE(list.isNg("駆出し勇者"));
    EXPECT_FALSE(list.isNg("ゆうしゃ"));
    // The words must travel with the move; the moved-from list is not used again.
    App::Data::NgWordList moved(std::move(list));
    EXPECT_TRUE(moved.isNg("勇者"));
}

TEST(OptionTest, MusicAndSoundOnReviewNotDone) {
    App::Data::Option option;
    EXPECT_TRUE(option.mIsBgmOn);
    EXPECT_TRUE(option.mIsSeOn);
    EXPECT_FALSE(option.mIsReviewed);
}

TEST(UserTest, DefaultHasNotSignedUp) {
    App::Data::User user;
    EXPECT_EQ(user.mGamerNumber, 0);
    EXPECT_TRUE(user.mUserName.empty());
    EXPECT_TRUE(user.mUuid.empty());
}

TEST(UserTest, FromServerObjectAndCopy) {
    // 8589934592 is 2 to the 33rd, so a gamer number cut to 32 bits would read as 0 here.
    Document document("{\"gamer_number\":8589934592,\"username\":\"リタ\",\"uuid\":\"u-1\"}");
    App::Data::User user(&document);
    EXPECT_EQ(user.mGamerNumber, 8589934592LL);
    EXPECT_EQ(user.mUserName, "リタ");
    EXPECT_EQ(user.mUuid, "u-1");
    App::Data::User copy;
    copy = user;
    EXPECT_EQ(copy.mGamerNumber, user.mGamerNumber);
    EXPECT_EQ(copy.mUserName, user.mUserName);
    EXPECT_EQ(copy.mUuid, user.mUuid);
}

TEST(AppRecordTest, FromServerObject) {
    Document document(
        "{\"id\":3,\"name\":\"brindlemoor\",\"version\":120,\"term1\":\"t1\",\"term2\":\"t2\","
        "\"privacy\":\"p\",\"message1\":\"m1\",\"message2\":\"m2\",\"counter1\":1,\"counter2\":2,"
        "\"counter3\":3}");
    TestSupport::LogCapture log;
    App::Data::App app(&document);
    EXPECT_EQ(log.countAsserts(), 0);
    EXPECT_EQ(app.mId, 3);
    EXPECT_EQ(app.mName, "brindlemoor");
    EXPECT_EQ(app.mVersion, 120);
    EXPECT_EQ(app.mTerm1, "t1");
    EXPECT_EQ(app.mTerm2, "t2");
    EXPECT_EQ(app.mPrivacy, "p");
    EXPECT_EQ(app.mMessage1, "m1");
    EXPECT_EQ(app.mMessage2, "m2");
    EXPECT_EQ(app.mCounter1, 1);
    EXPECT_EQ(app.mCounter2, 2);
    EXPECT_EQ(app.mCounter3, 3);
}

TEST(AppRecordTest, MissingMembersReadAsZeroAndEmpty) {
    // Of the eleven members the record reads, ten are missing, hence 10 getMember asserts. Six of
    // the eleven are strings: five are missing and name holds a number, hence 6 getString asserts.
    Document document("{\"name\":5}");
    TestSupport::LogCapture log;
    App::Data::App app(&document);
    EXPECT_EQ(app.mId, 0);
    EXPECT_EQ(app.mName, "");
    EXPECT_EQ(app.mCounter3, 0);
    EXPECT_EQ(log.countAsserts("getMember"), 10);
    EXPECT_EQ(log.countAsserts("getString"), 6);
}
