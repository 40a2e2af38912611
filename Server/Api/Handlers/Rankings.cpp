// The rankings: a run pushed past the push rules, a gamer's own rank, a page.
#include <climits>

#include "Server/Api/Call.h"
#include "Server/Api/Results.h"
#include "Server/Base/Clock.h"
#include "Server/Replays/ReplayPool.h"

namespace Server {

using Storage::Status;

namespace {

const int64_t SCORE_MAX = INT32_MAX;
// The longest replay taken, in the wire's text: an hour of a busy player.
const size_t REPLAY_MAX_CHARS = 64 * 1024;
const int64_t OFFSET_MAX = int64_t(1) << 53;

// Builds the JSON object that rankingSelf and rankingList both answer with. Strings are copied
// into the answer's allocator, because the entry and the local time text are gone before the
// answer is written out.
void scoreObject(const Rankings::Entry& entry, rapidjson::Value& object,
                 rapidjson::Document::AllocatorType& allocator) {
    const Storage::RankedRun& ranked = entry.ranked;
    object.SetObject();
    object.AddMember("id", rapidjson::Value(static_cast<int64_t>(ranked.runId)), allocator);
    object.AddMember("rank", rapidjson::Value(static_cast<int64_t>(entry.rank)), allocator);
    object.AddMember("name", rapidjson::Value(ranked.name.c_str(), allocator), allocator);
    object.AddMember("score1", rapidjson::Value(static_cast<int64_t>(ranked.run.score1)), allocator);
    object.AddMember("score2", rapidjson::Value(static_cast<int64_t>(ranked.run.score2)), allocator);
    object.AddMember("score3", rapidjson::Value(static_cast<int64_t>(ranked.run.score3)), allocator);
    object.AddMember("score4", rapidjson::Value(static_cast<int64_t>(ranked.run.score4)), allocator);
    object.AddMember("score5", rapidjson::Value(ranked.run.score5.c_str(), allocator), allocator);
    std::string modified = Api::formatTime(ranked.run.modified, '-');
    object.AddMember("modified", rapidjson::Value(modified.c_str(), allocator), allocator);
}

}  // namespace

// Reads the run, passes it through checkPush and then checkReplay as the configuration asks, and
// stores it only when neither refuses. The two switches are independent: with isTrustingPushes
// set, a required replay is still checked.
int Api::rankingPush(Call& call) const {
    Storage::Run run;
    // Parameters 0 to 3 fill score1 to score4 in this order, which checkPush and checkReplay rely
    // on when they compare them as score, distance, kills and combo.
    int64_t* scores[] = {&run.score1, &run.score2, &run.score3, &run.score4};
    for (size_t i = 0; i < 4; ++i) {
        if (!Parameter::readInt(call.param(i), 0, SCORE_MAX, *scores[i])) {
            return Result::VALUE_NOT_CORRECT;
        }
    }
    if (!Parameter::readText(call.param(4), SCORE5_MAX_BYTES, false, run.score5)) {
        return Result::VALUE_NOT_CORRECT;
    }
    run.modified = nowMs(mConfig.clockMs) / 1000;
    // Kept with the run, so that an operator can watch it; the push rules
    // and the replay check see the run without it.
    const std::string* replay = call.param(5);
    // A replay that is too long is left out of the run without refusing the push here; where
    // replays are required, checkReplay refuses it by its own length test.
    if (replay != nullptr && replay->size() <= REPLAY_MAX_CHARS) run.replay = *replay;
    if (!mConfig.isTrustingPushes) {
        int verdict = checkPush(call.gamerId, run, call.refusedRule);
        if (verdict != Result::SUCCESS) {
            return verdict;
        }
    }
    // The push rules are the cheap first filter; the replay is played only
    // for a push they let through.
    if (mConfig.isRequiringReplays) {
        int verdict = checkReplay(call.gamerId, run, call.param(5), call.refusedRule);
        if (verdict != Result::SUCCESS) {
            return verdict;
        }
    }
    int64_t runId = 0;
    if (mRankings.push(call.gamerId, run, runId) != Status::OK) {
        return Result::DATABASE_UPDATE;
    }
    call.addInt("id", runId);
    return Result::SUCCESS;
}

// Gathers the gamer's history and the run's numbers into one claim and asks PushRules for the
// first rule it breaks. A failed history read answers DATABASE_FIND and leaves refusedRule unset,
// so it does not look like a broken rule.
int Api::checkPush(int64_t gamerId, const Storage::Run& run, const char*& refusedRule) const {
    const int64_t now = nowMs(mConfig.clockMs);
    Storage::PushHistory history;
    if (mStore.getPushHistory(gamerId, history) != Status::OK) {
        return Result::DATABASE_FIND;
    }
    PushClaim claim;
    claim.score = run.score1;
    claim.distance = run.score2;
    claim.kills = run.score3;
    claim.combo = run.score4;
    claim.hero = run.score5;
    claim.isBanned = history.isBanned;
    claim.pushesInMinute = mPushRate.count(gamerId, now);
    // A window in the future (the clock stepped back) is as good as unknown.
    if (history.windowStartMs > 0 && history.windowStartMs <= now) {
        // Dividing by 1000.0 keeps fractions of a second. A window opened 90500 ms ago counts as
        // 90.5 seconds at timeScale 1 and as 905 at timeScale 10.
        claim.windowSeconds = static_cast<double>(now - history.windowStartMs) / 1000.0 *
                              static_cast<double>(mConfig.timeScale);
    }
    const PushRule* broken = PushRules::firstBroken(claim);
    if (!broken) {
        return Result::SUCCESS;
    }
    // Refused whether or not the audit row could be written.
    if (PushRules::isAudited(*broken, claim)) {
        mStore.addRefusedPush(gamerId, run, broken->name);
    }
    refusedRule = broken->name;
    return Result::VALUE_NOT_CORRECT;
}

// Succeeds only when the replay is well formed, plays to its end and matches both the account and
// the run. Everything else falls through to one refusal at the bottom, including a missing replay
// pool or a failed account lookup.
int Api::checkReplay(int64_t gamerId, const Storage::Run& run, const std::string* replay,
                     const char*& refusedRule) const {
    const char* rule = RULE_REPLAY;
    bool isWellFormed = replay != nullptr && !replay->empty() && replay->size() <= REPLAY_MAX_CHARS;
    // isWellFormed in the loop condition ends the scan at the first bad character, and also keeps
    // a null replay from being dereferenced. The alphabet is Base64 with '-' in place of '/',
    // which Parameters::fromPath would take as a separator.
    for (size_t i = 0; isWellFormed && i < replay->size(); ++i) {
        const char c = (*replay)[i];
        isWellFormed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '+' || c == '-' || c == '=';
    }
    if (isWellFormed && mpReplays != nullptr) {
        const ReplayAnswer answer = mpReplays->play(*replay);
        Storage::Account account;
        // An unknown version is recorded under its own rule name, which separates it in the audit
        // row and the metrics from a replay that does not match.
        if (answer.verdict == ReplayAnswer::Verdict::UNKNOWN_VERSION) {
            // The account is looked up only once the replay has played. Comparing gamerNumber ties
            // the replay to this gamer, so another gamer's replay with the same scores is refused.
            // The hero is compared as text: hero 3 matches a score5 of "3" but not "03".
            rule = RULE_REPLAY_VERSION;
        } else if (answer.verdict == ReplayAnswer::Verdict::PLAYED &&
                   mStore.findAccountById(gamerId, account) == Status::OK &&
                   answer.gamerNumber == account.gamerNumber && answer.score == run.score1 &&
                   answer.distance == run.score2 && answer.kills == run.score3 &&
                   answer.combo == run.score4 && std::to_string(answer.hero) == run.score5) {
            return Result::SUCCESS;
        }
    }
    // Refused whether or not the audit row could be written.
    mStore.addRefusedPush(gamerId, run, rule);
    refusedRule = rule;
    return Result::VALUE_NOT_CORRECT;
}

// A gamer without a rank is not an error: any status but OK and FAILED leaves the value as it was
// constructed, and the answer carries "ranking": null.
int Api::rankingSelf(Call& call) const {
    int64_t type = 0;
    if (!Parameter::readInt(call.param(0), 1, Storage::RANKING_TYPE_COUNT, type)) {
        return Result::INDEX_NOT_CORRECT;
    }
    Rankings::Entry entry;
    Status status = mRankings.getOwn(static_cast<int>(type), call.gamerId, entry);
    if (status == Status::FAILED) {
        return Result::DATABASE_FIND;
    }
    rapidjson::Value ranking;
    if (status == Status::OK) {
        scoreObject(entry, ranking, call.allocator());
    }
    call.addValue("ranking", ranking);
    return Result::SUCCESS;
}

// A count of 0 is accepted, and a page without entries is answered as an empty array, where
// rankingSelf answers null.
int Api::rankingList(Call& call) const {
    int64_t type = 0;
    int64_t offset = 0;
    int64_t count = 0;
    if (!Parameter::readInt(call.param(0), 1, Storage::RANKING_TYPE_COUNT, type)) {
        return Result::INDEX_NOT_CORRECT;
    }
    if (!Parameter::readInt(call.param(1), 0, OFFSET_MAX, offset) ||
        !Parameter::readInt(call.param(2), 0, PAGE_MAX_COUNT, count)) {
        return Result::VALUE_NOT_CORRECT;
    }
    std::vector<Rankings::Entry> entries;
    if (mRankings.getPage(static_cast<int>(type), offset, count, entries) != Status::OK) {
        return Result::DATABASE_FIND;
    }
    rapidjson::Value ranking(rapidjson::kArrayType);
    for (const auto& entry : entries) {
        rapidjson::Value object;
        scoreObject(entry, object, call.allocator());
        // PushBack moves the object into the array and leaves it null, so each entry needs a fresh
        // one.
        ranking.PushBack(object, call.allocator());
    }
    call.addValue("ranking", ranking);
    return Result::SUCCESS;
}

}  // namespace Server
