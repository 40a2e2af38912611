/*
 * Checks what the user file stores under its one-letter keys and what it gives back. Tests save
 * through the setters, call restart() and then look at the raw stored value, load it through the
 * getters, or both. Other tests plant a text in the store directly to see how short, wrong or
 * cut-off input is read. The getters fill an object the caller already has, so whether its old
 * values are kept or replaced is part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "App/Data/HeroFlag.h"
#include "App/Data/Option.h"
#include "App/Data/OtherAppView.h"
#include "App/Data/Record.h"
#include "App/Data/User.h"
#include "App/Resource/UserFile.h"
#include "Engine/Storage/UserDefault.h"
#include "Support/LogCapture.h"
#include "Support/SaveFolderTest.h"

using App::Resource::UserFile;

namespace {

// The other columns are derived from the points, so runs with different points differ in them as
// well: 9000 gives a distance of 4500 and 9000 % 11 = 2 kills.
App::Data::Score makeRun(int64_t points, const std::string& name) {
    App::Data::Score score;
    score.mName = name;
    score.mScore1 = points;
    score.mScore2 = points / 2;
    score.mScore3 = points % 11;
    score.mScore4 = 3;
    score.mScore5 = "4";
    score.mModified.set("2016-05-03 09:05:07", '-');
    return score;
}

}  // namespace

class UserFileTest : public TestSupport::SaveFolderTest {
protected:
    // Asks for the instance on each call, so a test does not go on using a pointer from before
    // restart().
    Engine::UserDefault* store() { return Engine::UserDefault::getInstance(); }
};

TEST_F(UserFileTest, EmptySaveFileLeavesTheDefaults) {
    App::Data::User user;
    App::Data::Option option;
    App::Data::OtherAppView otherApp;
    App::Data::HeroFlag heroFlag;
    App::Data::Record record;
    // With nothing stored, the getters must leave the values the objects were built with: sound
    // on, not reviewed, and the first hero's flag set.
    UserFile::getUserData(&user);
    UserFile::getOptionData(&option);
    UserFile::getOtherAppViewData(&otherApp);
    UserFile::getHeroFlagData(&heroFlag);
    UserFile::getRecordData(&record);
    EXPECT_TRUE(user.mUuid.empty());
    EXPECT_TRUE(option.mIsBgmOn);
    EXPECT_TRUE(option.mIsSeOn);
    EXPECT_FALSE(option.mIsReviewed);
    EXPECT_EQ(otherApp.to_string(), "000000");
    EXPECT_EQ(heroFlag.to_string(), "0000000001");
    EXPECT_EQ(record.mRanking.getNum(), 0);
    EXPECT_EQ(record.mScoreTotal, 0);
}

TEST_F(UserFileTest, OptionKeysAndTheirValues) {
    App::Data::Option option;
    option.mIsBgmOn = false;
    option.mIsSeOn = true;
    option.mIsReviewed = false;
    UserFile::setOptionData(&option);

    Engine::UserDefault* saved = restart();
    // Saving options also writes 100 under "A", as saving a record does.
    EXPECT_EQ(saved->getInt("A", 0), 100);
    // The fallback is the opposite of the expected value here and below, so a key that was never
    // written fails the test.
    EXPECT_FALSE(saved->getBool("C", true));
    EXPECT_TRUE(saved->getBool("D", false));
    EXPECT_FALSE(saved->getBool("H", true));
    App::Data::Option back;
    // These two are preset to the opposite of what was saved, so the load has to change them.
    // mIsBgmOn is on by default and saved as off, so it needs no preset.
    back.mIsSeOn = false;
    back.mIsReviewed = true;
    UserFile::getOptionData(&back);
    EXPECT_FALSE(back.mIsBgmOn);
    EXPECT_TRUE(back.mIsSeOn);
    EXPECT_FALSE(back.mIsReviewed);
}

TEST_F(UserFileTest, OnlyTheAccountIdentifierIsKept) {
    App::Data::User user;
    user.mGamerNumber = 42;
    user.mUserName = "リタ";
    user.mUuid = "5c1e-uuid";
    UserFile::setUserData(&user);

    restart();
    App::Data::User back;
    // Loading must set mUuid and nothing else: this name stays, and the number 42 that was not
    // saved stays 0.
    back.mUserName = "kept";
    UserFile::getUserData(&back);
    EXPECT_EQ(back.mUuid, "5c1e-uuid");
    EXPECT_EQ(back.mGamerNumber, 0);
    EXPECT_EQ(back.mUserName, "kept");
}

TEST_F(UserFileTest, HeroFlagTexts) {
    App::Data::HeroFlag flags;
    // Flag 0 is set from the start and is the rightmost character, so adding flag 1 gives "11" at
    // the end.
    flags.set(1);
    UserFile::setHeroFlagData(&flags);
    EXPECT_EQ(restart()->getString("G", ""), "0000000011");

    struct Case {
        const char* stored;
        const char* loaded;
    };
    const Case cases[] = {{"1", "0000000001"}, {"0000000111", "0000000111"}, {"x1", "0000000001"}};
    for (const Case& c : cases) {
        store()->setString("G", c.stored);
        App::Data::HeroFlag loaded;
        // A flag that none of the texts contains. If loading merely added to the old flags, "1"
        // would give "0000100001".
        loaded.set(5);
        UserFile::getHeroFlagData(&loaded);
        EXPECT_EQ(loaded.to_string(), c.loaded) << c.stored;
    }
    // No text: the caller's flags stay as they were.
    store()->removeKey("G");
    App::Data::HeroFlag untouched;
    untouched.set(5);
    // Flag 5 and the default flag 0 survive, in contrast to the stored texts above, which replace
    // the flags.
    UserFile::getHeroFlagData(&untouched);
    EXPECT_EQ(untouched.to_string(), "0000100001");
}

TEST_F(UserFileTest, OtherAppViewText) {
    App::Data::OtherAppView seen;
    // The first and the last of the six flags, to pin both ends of the text.
    seen.set(0);
    seen.set(5);
    UserFile::setOtherAppViewData(&seen);
    EXPECT_EQ(restart()->getString("F", ""), "100001");
    App::Data::OtherAppView back;
    UserFile::getOtherAppViewData(&back);
    EXPECT_EQ(back, seen);
    store()->setString("F", "zz");
    // The object still holds "100001" here. A text that cannot be read clears it instead of
    // leaving it alone.
    UserFile::getOtherAppViewData(&back);
    EXPECT_EQ(back.to_string(), "000000");
}

TEST_F(UserFileTest, RecordWithoutRunsStoresAnEmptyRanking) {
    App::Data::Record record;
    UserFile::setRecordData(&record);
    // The empty ranking is stored as "{}", and the load below accepts that form.
    const std::string text = restart()->getString("E", "");
    EXPECT_EQ(text.rfind("{\"ranking\":{},\"score_max\":0,", 0), 0u) << text;
    EXPECT_EQ(store()->getInt("A", 0), 100);

    TestSupport::LogCapture log;
    App::Data::Record back;
    UserFile::getRecordData(&back);
    EXPECT_EQ(back.mRanking.getNum(), 0);
}

TEST_F(UserFileTest, RecordRoundTripThroughARestart) {
    App::Data::Record record;
    record.mRanking.setNumMax(10);
    int coins = 10;
    // Coins run from 10 to 50 and name the runs, so "p10" and "p30" are the tied 500s. The best
    // coin count is 50 and the total 10 + 20 + 30 + 40 + 50 = 150.
    for (int64_t points : {500, 1500, 500, 20, 9000}) {
        App::Data::Score run = makeRun(points, "p" + std::to_string(coins));
        record.addScore(&run, coins);
        coins += 10;
    }
    UserFile::setRecordData(&record);

    restart();
    App::Data::Record back;
    UserFile::getRecordData(&back);
    // The limit is not stored, so the loaded ranking has none although the saved one had ten.
    EXPECT_EQ(back.mRanking.mNumMax, 0);
    EXPECT_EQ(back.mScoreMax, record.mScoreMax);
    EXPECT_EQ(back.mScoreTotal, record.mScoreTotal);
    EXPECT_EQ(back.mDistanceMax, record.mDistanceMax);
    EXPECT_EQ(back.mDistanceTotal, record.mDistanceTotal);
    EXPECT_EQ(back.mKillMax, record.mKillMax);
    EXPECT_EQ(back.mKillTotal, record.mKillTotal);
    EXPECT_EQ(back.mCoinMax, 50);
    EXPECT_EQ(back.mCoinTotal, 150);
    ASSERT_EQ(back.mRanking.getNum(), 5);
    // By points this is 9000, 1500, 500, 500, 20, with the tied runs in the order they were added.
    const char* order[] = {"p50", "p20", "p10", "p30", "p40"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(back.mRanking.at(i)->mName, order[i]);
        EXPECT_EQ(back.mRanking.at(i)->mRank, i + 1);
        EXPECT_EQ(back.mRanking.at(i)->mScore1, record.mRanking.at(i)->mScore1);
        EXPECT_EQ(back.mRanking.at(i)->mModified.getDateTime('-'), "2016-05-03 09:05:07");
    }
}

TEST_F(UserFileTest, BrokenRecordTextReadsAsFarAsItGoes) {
    store()->setString("E", "{\"score_max\":9,\"kill_total\":");
    TestSupport::LogCapture log;
    App::Data::Record record;
    record.mKillTotal = 5;
    UserFile::getRecordData(&record);
    // Although score_max is complete in the text, the break further on makes it read 0, not 9. The
    // 5 set beforehand is replaced by 0 too.
    EXPECT_EQ(record.mScoreMax, 0);
    EXPECT_EQ(record.mKillTotal, 0);
}
