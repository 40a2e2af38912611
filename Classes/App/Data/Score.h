#pragma once

#include <cstdint>
#include <string>

#include "App/Data/DateTime.h"

namespace Library::File::Json {
class Document;
class Item;
}  // namespace Library::File::Json

namespace App {
namespace Data {

// One run, or one entry of a ranking: points, distance, monsters defeated,
// longest combo and the hero's id as text.
class Score {
public:
    Score();
    explicit Score(const Library::File::Json::Item* pItem);
    // Whether a server object carries a ranked entry: its "rank" and every
    // member the entry is read from, each of its kind.
    static bool isCompleteRanked(const Library::File::Json::Item* pItem);
    Score(const Score& other) = default;
    Score(Score&& other) = default;
    Score& operator=(const Score& other) = default;
    Score& operator=(Score&& other) = default;

    // Adds the nine members to the document's root object.
    void getJson(Library::File::Json::Document* pDocument) const;

    int64_t mId;
    int64_t mRank;
    std::string mName;
    DateTime mModified;
    int64_t mScore1;
    int64_t mScore2;
    int64_t mScore3;
    int64_t mScore4;
    std::string mScore5;
};

}  // namespace Data
}  // namespace App
