/*
 * Checks how a ranking takes in, orders, numbers, limits and exchanges scores. Tests build a list
 * through addScore, often starting from the full list of ten, then compare whole columns of points
 * or ranks so that one misplaced entry shows. The JSON tests go the other way, filling the list
 * from a document without sorting it. Ranks follow from position and offset when scores are added,
 * but are taken as received when read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/Data/Ranking.h"
#include "Library/File/Json/Document.h"
#include "Support/LogCapture.h"

using App::Data::Ranking;
using App::Data::Score;

namespace {

Score makeScore(int64_t points, const std::string& name = "") {
    Score score;
    score.mScore1 = points;
    score.mName = name;
    return score;
}

// Reads through at(), while ranksOf goes through operator[], so the two accessors are both
// exercised.
std::vector<int64_t> pointsOf(const Ranking& ranking) {
    std::vector<int64_t> points;
    for (int i = 0; i < ranking.getNum(); ++i) points.push_back(ranking.at(i)->mScore1);
    return points;
}

std::vector<int64_t> ranksOf(const Ranking& ranking) {
    std::vector<int64_t> ranks;
    for (int i = 0; i < ranking.getNum(); ++i) ranks.push_back(ranking[i]->mRank);
    return ranks;
}

// Ten entries, 1400 down to 500, limited to ten.
Ranking fullRanking() {
    Ranking ranking;
    ranking.setNumMax(10);
    for (int i = 0; i < 10; ++i) {
        // Scores go in from 500 upwards, so each newcomer takes first place and "n0" with 500 ends
        // up last.
        Score score = makeScore(500 + 100 * i, "n" + std::to_string(i));
        EXPECT_TRUE(ranking.addScore(&score));
    }
    return ranking;
}

}  // namespace

TEST(RankingTest, ExactlyFullRefusesAScoreThatDoesNotBeatTheLast) {
    Ranking ranking = fullRanking();
    Score tie = makeScore(500, "tie");
    EXPECT_FALSE(ranking.addScore(&tie));
    Score lower = makeScore(10, "low");
    EXPECT_FALSE(ranking.addScore(&lower));
    ASSERT_EQ(ranking.getNum(), 10);
    EXPECT_EQ(ranking.at(9)->mName, "n0");

    // One point more than the last entry is enough: 501 pushes out "n0" with 500 and the count
    // stays at ten.
    Score better = makeScore(501, "new");
    EXPECT_TRUE(ranking.addScore(&better));
    ASSERT_EQ(ranking.getNum(), 10);
    EXPECT_EQ(ranking.at(9)->mName, "new");
    EXPECT_EQ(ranking.at(9)->mRank, 10);
    // 5000 goes to the front and pushes out the 501 just added, which leaves 600 last and
    // renumbers the ranks from 1.
    Score top = makeScore(5000, "top");
    EXPECT_TRUE(ranking.addScore(&top));
    EXPECT_EQ(pointsOf(ranking),
              (std::vector<int64_t>{5000, 1400, 1300, 1200, 1100, 1000, 900, 800, 700, 600}));
    EXPECT_EQ(ranksOf(ranking), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(RankingTest, OverFullGrowsByOneEachTime) {
    Ranking ranking = fullRanking();
    // Lowering the limit does not trim the list. With ten entries against a limit of five, even a
    // score of 1 is accepted and nothing is dropped, unlike in a list that is exactly full.
    ranking.setNumMax(5);
    EXPECT_EQ(ranking.getNum(), 10);
    Score low = makeScore(1, "low");
    EXPECT_TRUE(ranking.addScore(&low));
    EXPECT_TRUE(ranking.addScore(&low));
    EXPECT_EQ(ranking.getNum(), 12);
    EXPECT_EQ(ranking.at(11)->mRank, 12);
}

TEST(RankingTest, ClearDropsTheLimitAndTheOffset) {
    Ranking ranking = fullRanking();
    ranking.setOffset(20);
    ranking.clear();
    EXPECT_EQ(ranking.getNum(), 0);
    EXPECT_EQ(ranking.mNumMax, 0);
    EXPECT_EQ(ranking.mOffset, 0);
    // A limit of 0 means no limit, so fifteen scores fit where ten did before. Rank 1 for the
    // first shows the offset is gone too; with 20 it would be 21.
    for (int i = 0; i < 15; ++i) {
        Score score = makeScore(i);
        EXPECT_TRUE(ranking.addScore(&score));
    }
    EXPECT_EQ(ranking.getNum(), 15);
    EXPECT_EQ(ranking.at(0)->mRank, 1);
}

TEST(RankingTest, TiesKeepTheirOrderAndTheNewcomerGoesLast) {
    Ranking ranking;
    for (const char* name : {"a", "b", "c"}) {
        // "a" gets 900 and the others 700, so the tie lies below the first place.
        Score score = makeScore(name[0] == 'a' ? 900 : 700, name);
        ranking.addScore(&score);
    }
    Score newcomer = makeScore(700, "d");
    EXPECT_TRUE(ranking.addScore(&newcomer));
    ASSERT_EQ(ranking.getNum(), 4);
    EXPECT_EQ(ranking.at(1)->mName, "b");
    EXPECT_EQ(ranking.at(2)->mName, "c");
    EXPECT_EQ(ranking.at(3)->mName, "d");
    EXPECT_EQ(ranksOf(ranking), (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST(RankingTest, OffsetShiftsTheRanks) {
    Ranking ranking;
    for (int points : {30, 20, 10}) {
        Score score = makeScore(points);
        ranking.addScore(&score);
    }
    // Setting the offset renumbers the entries already there: position 1 becomes 1 + 20 = 21.
    ranking.setOffset(20);
    EXPECT_EQ(ranksOf(ranking), (std::vector<int64_t>{21, 22, 23}));
    // 25 lands between 30 and 20, so the entries behind it move on by one rank.
    Score more = makeScore(25);
    ranking.addScore(&more);
    EXPECT_EQ(ranksOf(ranking), (std::vector<int64_t>{21, 22, 23, 24}));
}

TEST(RankingTest, NegativeAndWidePointsCompareAsSigned64Bit) {
    Ranking ranking;
    // 5000000000 needs more than 32 bits, and an unsigned comparison would put -5 first.
    for (int64_t points : {int64_t(-5), int64_t(5000000000LL), int64_t(0)}) {
        Score score = makeScore(points);
        ranking.addScore(&score);
    }
    EXPECT_EQ(pointsOf(ranking), (std::vector<int64_t>{5000000000LL, 0, -5}));
}

TEST(RankingTest, ReadFromJsonKeepsTheReceivedOrderAndRanks) {
    Library::File::Json::Document document(
        "[{\"id\":7,\"rank\":31,\"name\":\"x\",\"score1\":10,\"score2\":2,\"score3\":3,\"score4\":4,"
        "\"score5\":\"2\",\"modified\":\"2016-05-12 10:20:30\"},"
        "{\"id\":8,\"rank\":32,\"name\":\"y\",\"score1\":90,\"score2\":2,\"score3\":3,\"score4\":4,"
        "\"score5\":\"3\",\"modified\":\"2016-05-12 10:20:30\"}]");
    // The second entry has more points, 90 against 10, yet stays second with its own rank 32:
    // reading neither sorts nor renumbers.
    Ranking ranking(&document);
    ASSERT_EQ(ranking.getNum(), 2);
    EXPECT_EQ(ranking.at(0)->mId, 7);
    EXPECT_EQ(ranking.at(0)->mRank, 31);
    EXPECT_EQ(ranking.at(1)->mScore1, 90);
    EXPECT_EQ(ranking.mNumMax, 0);
}

TEST(RankingTest, EmptyObjectAndNullReadAsEmpty) {
    TestSupport::LogCapture log;
    Library::File::Json::Document emptyObject("{}");
    Ranking ranking(&emptyObject);
    EXPECT_EQ(ranking.getNum(), 0);
    Library::File::Json::Document holder("{\"r\":null}");
    Library::File::Json::Item null = holder.getMember("r");
    // A JSON null and a null pointer are both valid input and mean an empty list.
    ranking.set(&null);
    EXPECT_EQ(ranking.getNum(), 0);
    ranking.set(nullptr);
    EXPECT_EQ(ranking.getNum(), 0);
}

TEST(RankingTest, EmptyRankingLeavesTheDocumentAnEmptyObject) {
    Ranking ranking;
    Library::File::Json::Document document;
    // Nothing to write gives "{}" rather than "[]", which is the form an empty ranking is read
    // back from.
    ranking.getJson(&document);
    EXPECT_EQ(document.getJsonString(), "{}");
}

TEST(RankingTest, IndexOutsideTheListReadsABlankScore) {
    Ranking ranking;
    Score score = makeScore(10);
    ranking.addScore(&score);
    TestSupport::LogCapture log;
    // With one entry, index 1 is just past the end and -1 just before the start. Both give a blank
    // score and log an assert under "at", also when the call came through operator[].
    EXPECT_EQ(ranking.at(1)->mScore1, 0);
    EXPECT_EQ(ranking[-1]->mRank, 0);
    EXPECT_EQ(log.countAsserts("at"), 2);
    EXPECT_EQ(ranking.at(0)->mScore1, 10);
}
