#pragma once

#include <cstdint>

#include "App/Data/Ranking.h"

namespace App {
namespace Data {

// The player's local record: best and total values over all runs and the
// ranking of the best runs.
class Record {
public:
    Record();
    // The ranking read from JSON has no limit; the holder sets it again.
    explicit Record(const Library::File::Json::Item* pItem);
    Record(const Record& other) = default;
    Record(Record&& other) = default;
    Record& operator=(const Record& other) = default;
    Record& operator=(Record&& other) = default;

    void getJson(Library::File::Json::Document* pDocument) const;
    // Folds one finished run into the bests and totals, and offers it to the
    // ranking. Always true.
    bool addScore(const Score* pScore, int coin);

    Ranking mRanking;
    int64_t mScoreMax;
    int64_t mScoreTotal;
    int64_t mDistanceMax;
    int64_t mDistanceTotal;
    int64_t mKillMax;
    int64_t mKillTotal;
    int64_t mCoinMax;
    int64_t mCoinTotal;
};

}  // namespace Data
}  // namespace App
