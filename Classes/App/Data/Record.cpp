/*
 * Accumulates the results of finished runs as bests, totals and a ranking, and stores them as
 * JSON. The constructor and getJson use the same member names, so a renamed key must change in
 * both or the saved value is no longer found. The ranking does its own reading and writing under a
 * single member.
 */
#include "App/Data/Record.h"

#include "Library/File/Json/Document.h"

namespace App {
namespace Data {

Record::Record()
    : mScoreMax(0),
      mScoreTotal(0),
      mDistanceMax(0),
      mDistanceTotal(0),
      mKillMax(0),
      mKillTotal(0),
      mCoinMax(0),
      mCoinTotal(0) {}

Record::Record(const Library::File::Json::Item* pItem) : Record() {
    if (pItem == nullptr) {
        return;
    }
    Library::File::Json::Item ranking = pItem->getMember("ranking");
    mRanking.set(&ranking);
    mScoreMax = pItem->getMember("score_max").getInt64();
    mScoreTotal = pItem->getMember("score_total").getInt64();
    mDistanceMax = pItem->getMember("distance_max").getInt64();
    mDistanceTotal = pItem->getMember("distance_total").getInt64();
    mKillMax = pItem->getMember("kill_max").getInt64();
    mKillTotal = pItem->getMember("kill_total").getInt64();
    mCoinMax = pItem->getMember("coin_max").getInt64();
    mCoinTotal = pItem->getMember("coin_total").getInt64();
}

void Record::getJson(Library::File::Json::Document* pDocument) const {
    if (pDocument == nullptr) {
        return;
    }
    // The ranking is written as an array at the root of its own document, which then becomes the
    // "ranking" member.
    Library::File::Json::Document ranking;
    mRanking.getJson(&ranking);
    pDocument->addMember("ranking").setObject(&ranking);
    pDocument->addMember("score_max").setInt64(mScoreMax);
    pDocument->addMember("score_total").setInt64(mScoreTotal);
    pDocument->addMember("distance_max").setInt64(mDistanceMax);
    pDocument->addMember("distance_total").setInt64(mDistanceTotal);
    pDocument->addMember("kill_max").setInt64(mKillMax);
    pDocument->addMember("kill_total").setInt64(mKillTotal);
    pDocument->addMember("coin_max").setInt64(mCoinMax);
    pDocument->addMember("coin_total").setInt64(mCoinTotal);
}

// The coins come separately because a Score has no field for them. A null score changes nothing,
// not even the coin total.
bool Record::addScore(const Score* pScore, int coin) {
    if (pScore == nullptr) {
        return true;
    }
    const int64_t coins = coin;
    // Each best is kept on its own and may come from a different run. From an empty record, runs
    // of 100 points with 5 kills and 80 points with 9 kills give a best of 100 and 9, and totals
    // of 180 and 14.
    if (pScore->mScore1 > mScoreMax) mScoreMax = pScore->mScore1;
    if (pScore->mScore2 > mDistanceMax) mDistanceMax = pScore->mScore2;
    if (pScore->mScore3 > mKillMax) mKillMax = pScore->mScore3;
    if (coins > mCoinMax) mCoinMax = coins;
    mScoreTotal += pScore->mScore1;
    mDistanceTotal += pScore->mScore2;
    mKillTotal += pScore->mScore3;
    mCoinTotal += coins;
    // A run outside the top list still counts in the bests and totals.
    mRanking.addScore(pScore);
    return true;
}

}  // namespace Data
}  // namespace App
