/*
 * Pins the hero roster: ten rows in id order, of which the last is a placeholder that cannot be
 * bought. Ids start at 1 and go through get(), which gives null for an unknown one; indexes start
 * at 0 and go through at(), which logs an assert and gives a blank hero. Prices, strengths and
 * names are compared row by row, and the subtitles in two groups, since two of them begin with
 * wide spaces that are hard to see in an editor.
 */
#include <gtest/gtest.h>

#include <string>

#include "App/Data/HeroList.h"
#include "Support/LogCapture.h"

using App::Data::Hero;
using App::Data::HeroList;

namespace {
// The UTF-8 bytes of U+3000, written as escapes so that the space stays visible in the source.
const std::string IDEOGRAPHIC_SPACE = "\xE3\x80\x80";
}

TEST(HeroListTest, RosterOfTenWithThePlaceholderLast) {
    ASSERT_EQ(HeroList::getNum(), 10);
    for (int i = 0; i < HeroList::getNum(); ++i) {
        const Hero* hero = HeroList::at(i);
        EXPECT_EQ(hero->mId, i + 1);
        // The pointer difference equals the index, so the rows form one array in id order.
        EXPECT_EQ(hero - HeroList::at(0), i);
        EXPECT_EQ(HeroList::get(hero->mId), hero);
        EXPECT_EQ(hero->mIsBuyable, i != 9);
    }
    const Hero* placeholder = HeroList::get(10);
    EXPECT_EQ(placeholder, HeroList::at(9));
    EXPECT_EQ(placeholder->mName, "???");
    EXPECT_EQ(placeholder->mDescription, "coming soon...");
    EXPECT_EQ(placeholder->mPrice, 0);
    // The placeholder borrows the first hero's image, so its image number differs from its id of
    // 10.
    EXPECT_EQ(placeholder->mImageNo, 1);
    EXPECT_EQ(HeroList::get(0), nullptr);
    EXPECT_EQ(HeroList::get(11), nullptr);
}

TEST(HeroListTest, NumbersOfTheFirstAndLastPlayableHeroes) {
    const Hero* first = HeroList::at(0);
    EXPECT_EQ(first->mName, "駆出しジミー");
    EXPECT_EQ(first->mDescription, "～勇者になりたい田舎者～");
    EXPECT_EQ(first->mPrice, 0);
    EXPECT_EQ(first->mHp, 3);
    EXPECT_EQ(first->mAtk, 1);
    const Hero* rider = HeroList::at(8);
    EXPECT_EQ(rider->mName, "スターライダー");
    EXPECT_EQ(rider->mPrice, 25800);
    EXPECT_EQ(rider->mHp, 5);
    EXPECT_EQ(rider->mAtk, 4);
}

TEST(HeroListTest, EveryRowOfTheRoster) {
    struct Row {
        int id, imageNo, price, hp, atk;
        bool isBuyable;
        const char* name;
    };
    const Row rows[] = {
        {1, 1, 0, 3, 1, true, "駆出しジミー"},
        {2, 2, 100, 2, 2, true, "勇者クリス"},
        {3, 3, 750, 2, 3, true, "忍びリタ"},
        {4, 4, 2500, 4, 2, true, "大食いトム"},
        {5, 5, 5000, 2, 4, true, "アレキサンダー王子"},
        {6, 6, 8400, 3, 3, true, "オルソン"},
        {7, 7, 13500, 5, 3, true, "ワンダ"},
        {8, 8, 19800, 4, 4, true, "騎士アラン"},
        {9, 9, 25800, 5, 4, true, "スターライダー"},
        {10, 1, 0, 5, 5, false, "???"},
    };
    ASSERT_EQ(HeroList::getNum(), 10);
    for (int i = 0; i < 10; ++i) {
        const Row& r = rows[i];
        const Hero* hero = HeroList::at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(hero->mId, r.id);
        EXPECT_EQ(hero->mImageNo, r.imageNo);
        EXPECT_EQ(hero->mPrice, r.price);
        EXPECT_EQ(hero->mHp, r.hp);
        EXPECT_EQ(hero->mAtk, r.atk);
        EXPECT_EQ(hero->mIsBuyable, r.isBuyable);
        EXPECT_EQ(hero->mName, r.name);
    }
    // Seven subtitles without indent. Indexes 4 and 8 have one and are checked in the next test;
    // index 9 is the placeholder, checked above.
    const char* subtitles[] = {"～勇者になりたい田舎者～",
                               "～びびりで逃げ足の早い勇者～",
                               "～東の国からやってきた女戦士～",
                               "～欲張りなぽゃっちり勇者～",
                               "～歴戦の戦士～",
                               "～動くクマのぬいぐるみに注意！～",
                               "～王国の騎士団長～"};
    // Maps each position in subtitles to its roster index: after 3 it skips 4, so subtitles[4]
    // belongs to index 5. The two arrays must keep the same length and order.
    const int plainIndexes[] = {0, 1, 2, 3, 5, 6, 7};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(HeroList::at(plainIndexes[k])->mDescription, subtitles[k]);
    }
}

TEST(HeroListTest, SubtitlesKeepTheirIdeographicIndent) {
    // Five wide spaces, 15 bytes in all, stand before the subtitle at index 4; index 8 has a
    // single one.
    std::string five;
    for (int i = 0; i < 5; ++i) five += IDEOGRAPHIC_SPACE;
    EXPECT_EQ(HeroList::at(4)->mDescription, five + "～リッチな王子様～");
    EXPECT_EQ(HeroList::at(8)->mDescription, IDEOGRAPHIC_SPACE + "～言わずと知れた正義の味方～");
    // No other subtitle is indented, by either kind of space.
    for (int i : {0, 1, 2, 3, 5, 6, 7}) {
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // when the text begins with the wave dash and npos otherwise.
        EXPECT_EQ(HeroList::at(i)->mDescription.rfind("～", 0), 0u) << i;
    }
}

TEST(HeroListTest, IndexOutsideTheRosterIsReportedAndBlank) {
    for (int index : {-1, 10, 1000}) {
        // A new capture for each index keeps the counts apart, so each bad index must log exactly
        // one assert of its own.
        TestSupport::LogCapture log;
        const Hero* hero = HeroList::at(index);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->mId, 0);
        EXPECT_FALSE(hero->mIsBuyable);
        EXPECT_EQ(log.countAsserts("at"), 1);
        EXPECT_TRUE(log.contains("HeroList.cpp function:at line:"));
    }
}

TEST(HeroListTest, FolderNameOfThePlaceholderIsTheFirstHeros) {
    EXPECT_EQ(HeroList::at(0)->getFolderName(), "01");
    EXPECT_EQ(HeroList::at(8)->getFolderName(), "09");
    // The folder comes from the image number padded to two digits: index 9 has id 10 but image
    // number 1, so it gives "01" and not "10".
    EXPECT_EQ(HeroList::at(9)->getFolderName(), "01");
}
