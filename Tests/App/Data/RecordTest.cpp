/*
 * Checks the JSON form of a single score and of a record, and how a record adds up runs. A run
 * goes into the record's ranking and, whether or not it finds a place there, into the maxima and
 * totals. Round trips write a record to text, parse it and compare it field by field with the
 * source. The ranking limit is not part of the text, so it survives an assignment but not a save
 * and load.
 */
#include <gtest/gtest.h>

#include <string>

#include "App/Data/Record.h"
#include "Library/File/Json/Document.h"
#include "Support/LogCapture.h"

using App::Data::Record;
using App::Data::Score;
using Library::File::Json::Document;

namespace {

// Distance, kills and combo travel in mScore2 to mScore4 and the hero as text in mScore5. The date
// is fixed, so the JSON text can be compared exactly.
Score makeRun(int64_t points, int64_t distance, int64_t kills, int64_t combo, const char* hero) {
    Score score;
    score.mName = "ジミー";
    score.mScore1 = points;
    score.mScore2 = distance;
    score.mScore3 = kills;
    score.mScore4 = combo;
    score.mScore5 = hero;
    score.mModified.set("2016-05-03 09:05:07", '-');
    return score;
}

std::string jsonOf(const Record& record) {
    Document document;
    record.getJson(&document);
    return document.getJsonString();
}

// Leaves out the ranking limit, which the JSON does not carry. The count is checked with
// ASSERT_EQ, which returns from this helper before at(i) could run past a shorter list; the
// calling test still goes on.
void expectSameRecord(const Record& a, const Record& b) {
    EXPECT_EQ(a.mScoreMax, b.mScoreMax);
    EXPECT_EQ(a.mScoreTotal, b.mScoreTotal);
    EXPECT_EQ(a.mDistanceMax, b.mDistanceMax);
    EXPECT_EQ(a.mDistanceTotal, b.mDistanceTotal);
    EXPECT_EQ(a.mKillMax, b.mKillMax);
    EXPECT_EQ(a.mKillTotal, b.mKillTotal);
    EXPECT_EQ(a.mCoinMax, b.mCoinMax);
    EXPECT_EQ(a.mCoinTotal, b.mCoinTotal);
    ASSERT_EQ(a.mRanking.getNum(), b.mRanking.getNum());
    for (int i = 0; i < a.mRanking.getNum(); ++i) {
        const Score* x = a.mRanking.at(i);
        const Score* y = b.mRanking.at(i);
        EXPECT_EQ(x->mId, y->mId);
        EXPECT_EQ(x->mRank, y->mRank);
        EXPECT_EQ(x->mName, y->mName);
        EXPECT_EQ(x->mScore1, y->mScore1);
        EXPECT_EQ(x->mScore2, y->mScore2);
        EXPECT_EQ(x->mScore3, y->mScore3);
        EXPECT_EQ(x->mScore4, y->mScore4);
        EXPECT_EQ(x->mScore5, y->mScore5);
        EXPECT_EQ(x->mModified.getDateTime('-'), y->mModified.getDateTime('-'));
    }
}

}  // namespace

TEST(ScoreTest, JsonMembersInOrder) {
    Score score = makeRun(1200, 845, 12, 5, "3");
    // This is 2^32 + 1, which would come back as 1 if the id were cut to 32 bits.
    score.mId = 4294967297LL;
    Document document;
    score.getJson(&document);
    // The text is compared as a whole, so the order of the members counts. The rank is 0 because
    // this score was never added to a ranking.
    EXPECT_EQ(document.getJsonString(),
              "{\"id\":4294967297,\"rank\":0,\"name\":\"ジミー\",\"score1\":1200,\"score2\":845,"
              "\"score3\":12,\"score4\":5,\"score5\":\"3\",\"modified\":\"2016-05-03 09:05:07\"}");
}

TEST(ScoreTest, ObjectWithoutRankReadsRankZeroWithoutComplaint) {
    Document document(
        "{\"id\":1,\"name\":\"n\",\"score1\":1,\"score2\":2,\"score3\":3,\"score4\":4,\"score5\":\"5\","
        "\"modified\":\"2016-05-12 10:20:30\"}");
    // Starts after the document is parsed, so the count of asserts covers just the reading of the
    // score.
    TestSupport::LogCapture log;
    Score score(&document);
    EXPECT_EQ(score.mRank, 0);
    EXPECT_EQ(score.mScore4, 4);
    EXPECT_EQ(score.mModified.mSecond, 30);
    EXPECT_EQ(log.countAsserts(), 0);
}

TEST(RecordTest, NoRunsStoresAnEmptyObjectForTheRanking) {
    TestSupport::LogCapture log;
    Record record;
    const std::string text = jsonOf(record);
    EXPECT_EQ(text,
              "{\"ranking\":{},\"score_max\":0,\"score_total\":0,\"distance_max\":0,\"distance_total\":0,"
              "\"kill_max\":0,\"kill_total\":0,\"coin_max\":0,\"coin_total\":0}");
    Document document(text.c_str());
    Record back(&document);
    expectSameRecord(back, record);
    // Writing the loaded record again must give the same text, so saving repeatedly changes
    // nothing.
    EXPECT_EQ(jsonOf(back), text);
}

TEST(RecordTest, OneRunIsWrittenAsAListOfOneRankedScore) {
    Record record;
    Score run = makeRun(300, 120, 4, 2, "1");
    // The second argument is the coins of the run. After a first run, maximum and total are equal,
    // here 15 and 15.
    record.addScore(&run, 15);
    const std::string text = jsonOf(record);
    // A search backwards from position 0 can match at the very start alone, so this is a "starts
    // with" test.
    EXPECT_EQ(text.rfind("{\"ranking\":[{\"id\":0,\"rank\":1,\"name\":\"ジミー\",", 0), 0u) << text;
    EXPECT_NE(text.find("}],\"score_max\":300,\"score_total\":300,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"coin_max\":15,\"coin_total\":15}"), std::string::npos) << text;
}

TEST(RecordTest, RunsSurviveTheRoundTripInOrderWithTheirRanks) {
    Record record;
    record.mRanking.setNumMax(10);
    // Holds two ties and one value beyond 32 bits. Sorted, the runs are the 4th, 2nd, 6th, 1st,
    // 3rd and 5th.
    const int64_t points[] = {300, 900, 300, 5000000000LL, 20, 900};
    int coins = 1;
    for (int64_t p : points) {
        Score run = makeRun(p, p / 3, p % 7, 2, p > 500 ? "9" : "2");
        // The coin count doubles as the run's number in the name, which tells equal scores apart.
        // It is increased after the name is made, so the two agree.
        run.mName += std::to_string(coins);
        record.addScore(&run, coins++);
    }
    Document document(jsonOf(record).c_str());
    Record back(&document);
    expectSameRecord(back, record);
    // The limit of ten is lost on loading; code that needs it has to set it again.
    EXPECT_EQ(back.mRanking.mNumMax, 0);
    EXPECT_EQ(back.mRanking.at(0)->mScore1, 5000000000LL);
    // Equal points keep the order they were added in.
    EXPECT_EQ(back.mRanking.at(1)->mName, "ジミー2");
    EXPECT_EQ(back.mRanking.at(2)->mName, "ジミー6");
    EXPECT_EQ(back.mRanking.at(5)->mRank, 6);
}

TEST(RecordTest, AWeakerRunStillCountsInTheTotals) {
    Record record;
    Score best = makeRun(1000, 500, 10, 3, "1");
    EXPECT_TRUE(record.addScore(&best, 40));
    Score weaker = makeRun(200, 100, 2, 1, "1");
    // Adding 200 to 1000 leaves the maximum alone but brings the total to 1200; distance, kills
    // and coins follow the same rule, such as 40 and 47 for the coins.
    EXPECT_TRUE(record.addScore(&weaker, 7));
    EXPECT_EQ(record.mScoreMax, 1000);
    EXPECT_EQ(record.mDistanceMax, 500);
    EXPECT_EQ(record.mKillMax, 10);
    EXPECT_EQ(record.mCoinMax, 40);
    EXPECT_EQ(record.mScoreTotal, 1200);
    EXPECT_EQ(record.mDistanceTotal, 600);
    EXPECT_EQ(record.mKillTotal, 12);
    EXPECT_EQ(record.mCoinTotal, 47);
}

TEST(RecordTest, RunOutsideAFullRankingStillCounts) {
    Record record;
    record.mRanking.setNumMax(1);
    Score best = makeRun(1000, 10, 1, 1, "1");
    record.addScore(&best, 1);
    Score weaker = makeRun(999, 20, 1, 1, "1");
    // The ranking has room for one and 999 does not beat 1000, yet the call returns true. The
    // result therefore does not tell whether the run was ranked. Its distance of 20 still becomes
    // the maximum.
    EXPECT_TRUE(record.addScore(&weaker, 1));
    EXPECT_EQ(record.mRanking.getNum(), 1);
    EXPECT_EQ(record.mDistanceMax, 20);
    EXPECT_EQ(record.mScoreTotal, 1999);
}

TEST(RecordTest, TextWithMissingMembersReadsAsFarAsItGoes) {
    TestSupport::LogCapture log;
    // Members that are absent read as 0, and an absent ranking as an empty one.
    Document document("{\"score_max\":77}");
    Record record(&document);
    EXPECT_EQ(record.mScoreMax, 77);
    EXPECT_EQ(record.mCoinTotal, 0);
    EXPECT_EQ(record.mRanking.getNum(), 0);
    // Text cut off before the value is not valid JSON and gives a record of zeros.
    Document notJson("{\"score_max\":");
    Record fromBroken(&notJson);
    EXPECT_EQ(fromBroken.mScoreMax, 0);
}

TEST(RecordTest, CopyKeepsTheRankingLimit) {
    Record record;
    record.mRanking.setNumMax(10);
    Score run = makeRun(5, 1, 1, 1, "1");
    record.addScore(&run, 0);
    Record copy;
    copy = record;
    EXPECT_EQ(copy.mRanking.mNumMax, 10);
    EXPECT_EQ(copy.mRanking.getNum(), 1);
}
