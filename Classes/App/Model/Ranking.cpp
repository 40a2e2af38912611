/*
 * Turns ranking calls into server requests: Base::createUrl starts the address, parameters are
 * appended without names, and Base::connect sends it with a lambda that reads the reply. As the
 * values carry no names, their order is the contract with the server. The lambdas hold their own
 * copy of the caller's callback.
 */
#include "App/Model/Ranking.h"

#include "App/Data/Ranking.h"
#include "App/Data/Score.h"
#include "App/Model/Base.h"
#include "App/Model/Constant.h"
#include "Library/File/Json/Document.h"

namespace App {
namespace Model {

void Ranking::push(const ::App::Data::Score* pScore, const PushCallback& callback) {
    push(pScore, std::string(), callback);
}

void Ranking::push(const ::App::Data::Score* pScore, const std::string& replay,
                   const PushCallback& callback) {
    // Without a score nothing is sent and the callback is not called.
    if (pScore == nullptr) return;
    Library::Network::Url url = Base::createUrl(URL_RANKING_PUSH);
    // The wire takes 32-bit slots.
    url.addParamInt(static_cast<int>(pScore->mScore1));
    url.addParamInt(static_cast<int>(pScore->mScore2));
    url.addParamInt(static_cast<int>(pScore->mScore3));
    url.addParamInt(static_cast<int>(pScore->mScore4));
    url.addParamString(pScore->mScore5);
    // Left out when empty, not sent as an empty value; coming last, it leaves the five score slots
    // where they are.
    if (!replay.empty()) url.addParamString(replay);
    Base::connect(&url, [callback](Library::File::Json::Document* pDocument) {
        if (callback) callback(pDocument->getMember("id").getInt64());
    });
}

void Ranking::getMyScore(int type, const ScoreCallback& callback) {
    Library::Network::Url url = Base::createUrl(URL_RANKING_GET);
    url.addParamInt(type + 1);
    // "ranking" is null for a player without an entry, else the whole entry.
    auto isComplete = [](const Library::File::Json::Document& document) {
        // A missing member makes the reply incomplete, while a null one is a valid answer, so the
        // two are not confused.
        if (!document.isHaveMember("ranking")) return false;
        Library::File::Json::Item item = document.getMember("ranking");
        return item.isNull() || ::App::Data::Score::isCompleteRanked(&item);
    };
    Base::connect(&url, isComplete, [callback](Library::File::Json::Document* pDocument) {
        if (!callback) return;
        Library::File::Json::Item item = pDocument->getMember("ranking");
        if (item.isNull()) {
            callback(nullptr);
            return;
        }
        ::App::Data::Score score(&item);
        // The score lives on this lambda's stack: the receiver must copy what it wants to keep.
        callback(&score);
    });
}

void Ranking::getRanking(int type, int64_t offset, int64_t count, const RankingCallback& callback) {
    Library::Network::Url url = Base::createUrl(URL_RANKING_GET_LIST);
    url.addParamInt(type + 1);
    url.addParamInt64(offset);
    url.addParamInt64(count);
    Base::connect(&url, [callback, offset](Library::File::Json::Document* pDocument) {
        if (!callback) return;
        Library::File::Json::Item item = pDocument->getMember("ranking");
        ::App::Data::Ranking ranking(&item);
        // Narrowed from 64 bits, so the offset must fit an int; with 50, the page's first entry is
        // number 51.
        ranking.setOffset(static_cast<int>(offset));
        callback(&ranking);
    });
}

}  // namespace Model
}  // namespace App
