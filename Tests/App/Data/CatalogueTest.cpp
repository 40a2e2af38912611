#include <gtest/gtest.h>

#include "App/Data/MonsterList.h"
#include "App/Data/OtherAppList.h"
#include "App/Data/Stage.h"
#include "Support/LogCapture.h"

using App::Data::Monster;
using App::Data::MonsterList;
using App::Data::OtherApp;
using App::Data::OtherAppList;
using App::Data::Stage;

TEST(MonsterListTest, NineMonstersLookedUpById) {
    ASSERT_EQ(MonsterList::getNum(), 9);
    const Monster* dragon = MonsterList::get(9);
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->mName, "ドラゴン");
    EXPECT_EQ(dragon->mHp, 8);
    EXPECT_EQ(dragon->mAtk, 3);
    EXPECT_EQ(dragon->mCoin, 20);
    EXPECT_EQ(dragon->mScore, 500);
    EXPECT_EQ(dragon - MonsterList::at(0), 8);
    EXPECT_EQ(dragon->getFolderName(), "09");
    EXPECT_EQ(MonsterList::get(10), nullptr);
    EXPECT_EQ(MonsterList::get(0), nullptr);
    for (int i = 0; i < MonsterList::getNum(); ++i) {
        EXPECT_EQ(MonsterList::at(i)->mId, i + 1);
        EXPECT_EQ(MonsterList::at(i)->mImageNo, i + 1);
    }
}

TEST(MonsterListTest, IndexOutsideTheListIsReported) {
    TestSupport::LogCapture log;
    EXPECT_EQ(MonsterList::at(9)->mId, 0);
    EXPECT_EQ(log.countAsserts("at"), 1);
}

TEST(StageTest, MonsterMixGrowsAndEndsWithTwoDragons) {
    ASSERT_EQ(Stage::getNum(), 10);
    const Stage* first = Stage::at(0);
    EXPECT_EQ(first->mId, 1);
    EXPECT_EQ(first->mMonsterIdMax, 2);
    EXPECT_EQ(first->mBossId0, 3);
    EXPECT_EQ(first->mBossId1, 4);
    int previousMax = 0;
    for (int i = 0; i < Stage::getNum(); ++i) {
        const Stage* stage = Stage::at(i);
        EXPECT_EQ(stage->mId, i + 1);
        EXPECT_GE(stage->mMonsterIdMax, previousMax);
        previousMax = stage->mMonsterIdMax;
        // Every id a stage names is a monster of the catalogue.
        EXPECT_NE(MonsterList::get(stage->mMonsterIdMax), nullptr);
        EXPECT_NE(MonsterList::get(stage->mBossId0), nullptr);
        EXPECT_NE(MonsterList::get(stage->mBossId1), nullptr);
        if (i >= 6) {
            EXPECT_EQ(stage->mBossId0, 9);
            EXPECT_EQ(stage->mBossId1, 9);
        }
    }
    EXPECT_EQ(Stage::get(10), Stage::at(9));
    EXPECT_EQ(Stage::get(11), nullptr);
}

TEST(StageTest, IndexPastTheTableIsReportedAndServedByTheLastRow) {
    TestSupport::LogCapture log;
    EXPECT_EQ(Stage::at(25), Stage::at(9));
    EXPECT_EQ(Stage::at(-3), Stage::at(0));
    EXPECT_EQ(log.countAsserts("at"), 2);
}

TEST(OtherAppListTest, FiveAppsWithNumbersEqualToTheirIds) {
    ASSERT_EQ(OtherAppList::getNum(), 5);
    for (int i = 0; i < OtherAppList::getNum(); ++i) {
        const OtherApp* app = OtherAppList::at(i);
        EXPECT_EQ(app->mId, i + 1);
        EXPECT_EQ(app->mImageNo, app->mId);
        EXPECT_EQ(app->mSortNo, app->mId);
        EXPECT_FALSE(app->mTitle.empty());
        EXPECT_FALSE(app->mUrl.empty());
        // First line, then an empty line, then more lines.
        std::string::size_type end = app->mDescription.find('\n');
        ASSERT_NE(end, std::string::npos);
        EXPECT_GT(end, 0u);
        EXPECT_EQ(app->mDescription.compare(end, 2, "\n\n"), 0);
        EXPECT_NE(app->mDescription.find('\n', end + 2), std::string::npos);
        EXPECT_EQ(OtherAppList::get(app->mId), app);
    }
    EXPECT_EQ(OtherAppList::get(6), nullptr);
}
