#pragma once

#include <vector>

#include "App/Data/Score.h"

namespace App {
namespace Data {

// An ordered list of scores, best points first, with rank numbers and an
// optional limit on its length. Serves the local best runs and one page of
// an online ranking.
class Ranking {
public:
    Ranking();
    explicit Ranking(const Library::File::Json::Item* pItem);
    Ranking(const Ranking& other) = default;
    Ranking(Ranking&& other) = default;
    Ranking& operator=(const Ranking& other) = default;
    Ranking& operator=(Ranking&& other) = default;

    // Replaces the entries with the array's, in the order received. Limit
    // and offset end as 0.
    void set(const Library::File::Json::Item* pItem);
    // Appends each entry to the document as an array; an empty ranking leaves
    // the document as it is.
    void getJson(Library::File::Json::Document* pDocument) const;

    // Inserts a copy in its sorted place. On a list exactly at its limit a
    // score that does not beat the last entry is refused (false).
    bool addScore(const Score* pScore);
    static bool compareScore(const Score& a, const Score& b);
    // Rank of each entry = index + offset + 1.
    void updateOrder();
    void setOffset(int offset);
    // Entries beyond a new, smaller limit stay.
    void setNumMax(int numMax);
    int getNum() const;
    // Callers stay below getNum(); another index is reported and reads a
    // blank score.
    const Score* at(int index) const;
    const Score* operator[](int index) const;
    // Also drops the limit and the offset.
    void clear();

    std::vector<Score> mList;
    // 0 or less: no limit.
    int mNumMax;
    int mOffset;
};

}  // namespace Data
}  // namespace App
