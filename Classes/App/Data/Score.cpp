/*
 * Reads a score entry from JSON, writes it back, and can check beforehand that an object holds a
 * full ranked entry. The constructor does not run that check itself, so a caller that needs a
 * complete entry calls isCompleteRanked first.
 */
#include "App/Data/Score.h"

#include "Library/File/Json/Document.h"

namespace App {
namespace Data {

Score::Score() : mId(0), mRank(0), mScore1(0), mScore2(0), mScore3(0), mScore4(0) {}

Score::Score(const Library::File::Json::Item* pItem) : Score() {
    if (pItem == nullptr) {
        return;
    }
    mId = pItem->getMember("id").getInt64();
    // Entries the game has not ranked yet carry no rank.
    if (pItem->isHaveMember("rank")) {
        mRank = pItem->getMember("rank").getInt64();
    }
    mName = pItem->getMember("name").getString();
    mScore1 = pItem->getMember("score1").getInt64();
    mScore2 = pItem->getMember("score2").getInt64();
    mScore3 = pItem->getMember("score3").getInt64();
    mScore4 = pItem->getMember("score4").getInt64();
    mScore5 = pItem->getMember("score5").getString();
    // The '-' matches the separator getJson writes, so the date survives a save and reload. Only
    // the text is read here, and mTimestamp stays 0.
    mModified.set(pItem->getMember("modified").getString(), '-');
}

bool Score::isCompleteRanked(const Library::File::Json::Item* pItem) {
    using Type = Library::File::Json::Item::Type;
    if (pItem == nullptr) return false;
    // These two lists together name the nine members the constructor reads; a member added there
    // belongs here too.
    for (const char* name : {"id", "rank", "score1", "score2", "score3", "score4"}) {
        if (!pItem->isHaveMemberOf(name, Type::INT64)) return false;
    }
    for (const char* name : {"name", "score5", "modified"}) {
        if (!pItem->isHaveMemberOf(name, Type::STRING)) return false;
    }
    return true;
}

void Score::getJson(Library::File::Json::Document* pDocument) const {
    if (pDocument == nullptr) {
        return;
    }
    pDocument->addMember("id").setInt64(mId);
    // Written even when it is 0, so an unranked entry that is saved and reloaded has a "rank"
    // member.
    pDocument->addMember("rank").setInt64(mRank);
    pDocument->addMember("name").setString(mName.c_str());
    pDocument->addMember("score1").setInt64(mScore1);
    pDocument->addMember("score2").setInt64(mScore2);
    pDocument->addMember("score3").setInt64(mScore3);
    pDocument->addMember("score4").setInt64(mScore4);
    pDocument->addMember("score5").setString(mScore5.c_str());
    pDocument->addMember("modified").setString(mModified.getDateTime('-').c_str());
}

}  // namespace Data
}  // namespace App
