/*
 * Checks the game's saved state from three sides: the values a first start gives, a round trip
 * through the save folder, and setters that work in memory alone. GlobalData holds the live state
 * and UserFile writes single parts of it, so the round trip saves part by part, calls restart()
 * and loads a second GlobalData to see what was kept.
 */
#include <gtest/gtest.h>

#include "App/Resource/UserFile.h"
#include "App/Scene/Main/GlobalData.h"
#include "Support/LogCapture.h"
#include "Support/SaveFolderTest.h"

using App::Scene::Main::GlobalData;

class GlobalDataTest : public TestSupport::SaveFolderTest {};

TEST_F(GlobalDataTest, FirstStartGivesTheDefaultsAndALimitedRanking) {
    GlobalData state;
    state.loadGlobalData();
    EXPECT_TRUE(state.getGlobalUserData()->mUuid.empty());
    EXPECT_TRUE(state.getGlobalOptionData()->mIsBgmOn);
    EXPECT_TRUE(state.getGlobalOptionData()->mIsSeOn);
    EXPECT_FALSE(state.getGlobalOptionData()->mIsReviewed);
    EXPECT_EQ(state.getGlobalOtherAppViewData()->to_string(), "000000");
    // The string shows the highest bit first, so the last character is bit 0: a first start has
    // bit 0 set and the other nine clear. Setting bit 3 later gives "0000001001".
    EXPECT_EQ(state.getGlobalHeroFlagData()->to_string(), "0000000001");
    EXPECT_EQ(state.getGlobalRecordData()->mRanking.getNum(), 0);
    EXPECT_EQ(state.getGlobalRecordData()->mRanking.mNumMax, App::Scene::Main::RANKING_SCORE_NUM);
    EXPECT_EQ(App::Scene::Main::RANKING_SCORE_NUM, 10);
}

TEST_F(GlobalDataTest, SavedStateComesBackAfterARestart) {
    GlobalData first;
    first.loadGlobalData();
    first.getGlobalUserData()->mUuid = "id-1";
    App::Resource::UserFile::setUserData(first.getGlobalUserData());
    first.getGlobalHeroFlagData()->set(3);
    App::Resource::UserFile::setHeroFlagData(first.getGlobalHeroFlagData());
    // Twelve runs into a record whose limit is ten.
    for (int i = 1; i <= 12; ++i) {
        // Run i scores i * 100 and brings i coins. The ranking keeps the ten best, so 100 and 200
        // drop out, while the totals count all twelve runs: 100 * (1 + ... + 12) = 7800 points and
        // 78 coins.
        App::Data::Score run;
        run.mScore1 = i * 100;
        first.getGlobalRecordData()->addScore(&run, i);
    }
    EXPECT_EQ(first.getGlobalRecordData()->mRanking.getNum(), 10);
    App::Resource::UserFile::setRecordData(first.getGlobalRecordData());
    // A change not saved does not survive.
    first.getGlobalOptionData()->mIsBgmOn = false;

    restart();
    // A new object shares no memory with the first, so what it holds after loading came from the
    // save folder.
    GlobalData second;
    second.loadGlobalData();
    EXPECT_EQ(second.getGlobalUserData()->mUuid, "id-1");
    EXPECT_EQ(second.getGlobalHeroFlagData()->to_string(), "0000001001");
    EXPECT_TRUE(second.getGlobalOptionData()->mIsBgmOn);
    const App::Data::Record* record = second.getGlobalRecordData();
    EXPECT_EQ(record->mRanking.mNumMax, 10);
    ASSERT_EQ(record->mRanking.getNum(), 10);
    EXPECT_EQ(record->mRanking.at(0)->mScore1, 1200);
    EXPECT_EQ(record->mRanking.at(9)->mScore1, 300);
    EXPECT_EQ(record->mScoreTotal, 7800);
    EXPECT_EQ(record->mCoinTotal, 78);
}

TEST_F(GlobalDataTest, SettersCopyAndNeverSave) {
    GlobalData state;
    App::Data::Record record;
    record.mRanking.setNumMax(3);
    App::Data::Score run;
    run.mScore1 = 77;
    record.addScore(&run, 5);
    state.setGlobalRecordData(&record);
    // Changing the source after the setter ran shows whether the state took its own copy: 77 must
    // stay.
    record.mScoreMax = 1;
    EXPECT_EQ(state.getGlobalRecordData()->mScoreMax, 77);
    EXPECT_EQ(state.getGlobalRecordData()->mRanking.mNumMax, 3);

    App::Data::Option option;
    option.mIsReviewed = true;
    state.setGlobalOptionData(&option);
    App::Data::User user;
    user.mUuid = "u";
    user.mUserName = "n";
    user.mGamerNumber = 9;
    state.setGlobalUserData(&user);
    App::Data::HeroFlag flags("11");
    state.setGlobalHeroFlagData(&flags);
    App::Data::OtherAppView seen("1");
    state.setGlobalOtherAppViewData(&seen);
    EXPECT_TRUE(state.getGlobalOptionData()->mIsReviewed);
    EXPECT_EQ(state.getGlobalUserData()->mGamerNumber, 9);
    EXPECT_EQ(state.getGlobalUserData()->mUserName, "n");
    EXPECT_EQ(state.getGlobalHeroFlagData()->count(), 2u);
    EXPECT_TRUE(state.getGlobalOtherAppViewData()->test(0));

    // No UserFile call was made in this test, so a file here could only come from a setter.
    EXPECT_TRUE(mFolder.names().empty()) << "a setter wrote the save file";
}
