/*
 * Pins the built-in tables of monsters, stages and other apps, value by value and by the rules
 * that link them. In these tables get() takes an id that starts at 1 and gives null when there is
 * no such row, while at() takes an index that starts at 0. An index out of range is reported
 * through the log, and what comes back then depends on the table. Stages name monsters by id, so a
 * change to the monster table can break the stage tests too.
 */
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
    // Rows lie next to each other in id order, so id 9 is eight places after the first row.
    EXPECT_EQ(dragon - MonsterList::at(0), 8);
    EXPECT_EQ(dragon->getFolderName(), "09");
    EXPECT_EQ(MonsterList::get(10), nullptr);
    EXPECT_EQ(MonsterList::get(0), nullptr);
    for (int i = 0; i < MonsterList::getNum(); ++i) {
        EXPECT_EQ(MonsterList::at(i)->mId, i + 1);
        EXPECT_EQ(MonsterList::at(i)->mImageNo, i + 1);
    }
}

TEST(MonsterListTest, EveryRowOfTheCatalogue) {
    struct Row {
        int coin, score, hp, atk;
        const char* name;
    };
    const Row rows[] = {
        {1, 10, 1, 1, "ツノマル"},      {1, 20, 1, 1, "グール"},       {1, 30, 1, 1, "タナカくん"},
        {2, 50, 2, 1, "ドブリン"},      {3, 100, 3, 1, "デュラハン"},  {3, 200, 4, 2, "アラクネ"},
        {5, 300, 5, 3, "サイクロプス"}, {10, 400, 6, 2, "ベルゼブブ"}, {20, 500, 8, 3, "ドラゴン"},
    };
    for (int i = 0; i < 9; ++i) {
        const Row& r = rows[i];
        const Monster* monster = MonsterList::at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(monster->mCoin, r.coin);
        EXPECT_EQ(monster->mScore, r.score);
        EXPECT_EQ(monster->mHp, r.hp);
        EXPECT_EQ(monster->mAtk, r.atk);
        EXPECT_EQ(monster->mName, r.name);
    }
}

TEST(MonsterListTest, IndexOutsideTheListIsReported) {
    TestSupport::LogCapture log;
    // The index one past the end still gives a row that can be read, a blank one with id 0, and
    // logs one assert.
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
        // The highest ordinary monster may stay level from one stage to the next but must not
        // drop.
        EXPECT_GE(stage->mMonsterIdMax, previousMax);
        previousMax = stage->mMonsterIdMax;
        // Every id a stage names is a monster of the catalogue.
        EXPECT_NE(MonsterList::get(stage->mMonsterIdMax), nullptr);
        // A boss id without a row in the monster table would give null here.
        EXPECT_NE(MonsterList::get(stage->mBossId0), nullptr);
        EXPECT_NE(MonsterList::get(stage->mBossId1), nullptr);
        // Index 6 is stage 7; from there on both bosses are id 9, the dragon.
        if (i >= 6) {
            EXPECT_EQ(stage->mBossId0, 9);
            EXPECT_EQ(stage->mBossId1, 9);
        }
    }
    // Id 10 and index 9 name the same last row, and id 11 is past the end.
    EXPECT_EQ(Stage::get(10), Stage::at(9));
    EXPECT_EQ(Stage::get(11), nullptr);
}

TEST(StageTest, EveryRowOfTheTable) {
    // The columns are the highest ordinary monster id, then the two boss ids.
    const int rows[10][3] = {{2, 3, 4}, {2, 4, 5}, {4, 5, 6}, {4, 6, 7}, {6, 7, 8},
                             {6, 8, 9}, {7, 9, 9}, {7, 9, 9}, {8, 9, 9}, {8, 9, 9}};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Stage::at(i)->mMonsterIdMax, rows[i][0]);
        EXPECT_EQ(Stage::at(i)->mBossId0, rows[i][1]);
        EXPECT_EQ(Stage::at(i)->mBossId1, rows[i][2]);
    }
}

TEST(StageTest, IndexPastTheTableIsReportedAndServedByTheLastRow) {
    TestSupport::LogCapture log;
    // Here the index is clamped to the nearest end, 25 to 9 and -3 to 0, where the monster table
    // gives a blank row. Each of the two calls logs one assert, hence the count of 2.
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
        // This has to stop the test when no line break is found, because compare() below throws
        // when its start lies past the end of the text.
        ASSERT_NE(end, std::string::npos);
        EXPECT_GT(end, 0u);
        EXPECT_EQ(app->mDescription.compare(end, 2, "\n\n"), 0);
        // The search starts after both line breaks, so it finds only a break within the later
        // text.
        EXPECT_NE(app->mDescription.find('\n', end + 2), std::string::npos);
        EXPECT_EQ(OtherAppList::get(app->mId), app);
    }
    EXPECT_EQ(OtherAppList::get(6), nullptr);
}
