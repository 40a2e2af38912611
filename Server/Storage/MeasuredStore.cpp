/*
 * Wraps another store so that its Status calls are timed without changing what they do. Each
 * public method here packs the matching call on the inner store into a lambda and gives it, with
 * the method's own name, to one helper that runs it, reads the clock on both sides and tells the
 * observer. Arguments and results pass through by reference, so the inner store fills the caller's
 * objects directly and nothing is copied or checked on the way. The caller gets the inner store's
 * status back unchanged, once the observer has returned.
 */
#include "Server/Storage/MeasuredStore.h"

#include <chrono>

namespace Server {
namespace Storage {

// Defined in this source file although declared in the header, which works because its callers are
// all below. The lambdas capture their arguments by reference; that holds because the call runs to
// its end in here and is not kept. An exception from the call passes straight on, and then nothing
// is reported.
template <typename Call>
Status MeasuredStore::measure(const char* operation, const Call& call) {
    // The steady clock never goes backwards, so a change of the system time cannot give a negative
    // or inflated duration. The result is in seconds as a fraction: a call of 2.5 ms is reported
    // as 0.0025.
    auto started = std::chrono::steady_clock::now();
    // The end time is read while the observer's arguments are built, so the observer's own work is
    // not in the reported seconds. The caller still waits for it, since it runs on the calling
    // thread before the status is returned.
    Status status = call();
    // NOT_FOUND and the taken names are answers; only FAILED is a failure of the store.
    mObserver(operation, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
              status != Status::FAILED);
    return status;
}

// The text given to measure is the label the observer sees. It is written by hand and not checked
// by the compiler, so a renamed or copied method needs its label changed too.
Status MeasuredStore::createAccount(const std::string& name, int64_t gamerNumber,
                                    const std::string& uuidDigest, Account& account) {
    return measure("createAccount",
                   [&] { return mInner.createAccount(name, gamerNumber, uuidDigest, account); });
}

Status MeasuredStore::findAccountByUuid(const std::string& uuidDigest, Account& account) {
    return measure("findAccountByUuid", [&] { return mInner.findAccountByUuid(uuidDigest, account); });
}

Status MeasuredStore::findAccountByName(const std::string& name, Account& account) {
    return measure("findAccountByName", [&] { return mInner.findAccountByName(name, account); });
}

Status MeasuredStore::findAccountById(int64_t gamerId, Account& account) {
    return measure("findAccountById", [&] { return mInner.findAccountById(gamerId, account); });
}

Status MeasuredStore::getReplay(int64_t runId, std::string& replay) {
    return measure("getReplay", [&] { return mInner.getReplay(runId, replay); });
}

Status MeasuredStore::banAccount(int64_t gamerId) {
    return measure("banAccount", [&] { return mInner.banAccount(gamerId); });
}

Status MeasuredStore::getCounter(int64_t owner, int index, int64_t& value) {
    return measure("getCounter", [&] { return mInner.getCounter(owner, index, value); });
}

Status MeasuredStore::setCounter(int64_t owner, int index, int64_t value) {
    return measure("setCounter", [&] { return mInner.setCounter(owner, index, value); });
}

Status MeasuredStore::getMessage(int64_t owner, int index, std::string& text) {
    return measure("getMessage", [&] { return mInner.getMessage(owner, index, text); });
}

Status MeasuredStore::setMessage(int64_t owner, int index, const std::string& text) {
    return measure("setMessage", [&] { return mInner.setMessage(owner, index, text); });
}

Status MeasuredStore::changePoints(int64_t gamerId, int64_t delta, int64_t limit, const std::string& reason,
                                   int64_t at, int64_t& balance) {
    return measure("changePoints",
                   [&] { return mInner.changePoints(gamerId, delta, limit, reason, at, balance); });
}

Status MeasuredStore::createSession(const std::string& tokenDigest, int64_t gamerId, int64_t expiresAtMs) {
    return measure("createSession", [&] { return mInner.createSession(tokenDigest, gamerId, expiresAtMs); });
}

Status MeasuredStore::endOldestSessions(int64_t gamerId, const std::string& keptDigest, int64_t keep) {
    return measure("endOldestSessions", [&] { return mInner.endOldestSessions(gamerId, keptDigest, keep); });
}

// nowMs is only handed on: the clock read in measure times the call and plays no part in which
// sessions count as expired.
Status MeasuredStore::findSession(const std::string& tokenDigest, int64_t nowMs, int64_t& gamerId) {
    return measure("findSession", [&] { return mInner.findSession(tokenDigest, nowMs, gamerId); });
}

Status MeasuredStore::deleteExpiredSessions(int64_t nowMs) {
    return measure("deleteExpiredSessions", [&] { return mInner.deleteExpiredSessions(nowMs); });
}

// The array is taken by reference with its length in the type, so the compiler rejects one of
// another size, and the lambda captures it without letting it decay to a pointer.
Status MeasuredStore::addRun(int64_t gamerId, const Run& run, const int64_t (&values)[RANKING_TYPE_COUNT],
                             unsigned improvedTypes, int64_t& runId) {
    return measure("addRun", [&] { return mInner.addRun(gamerId, run, values, improvedTypes, runId); });
}

Status MeasuredStore::getBest(int type, int64_t gamerId, Best& best) {
    return measure("getBest", [&] { return mInner.getBest(type, gamerId, best); });
}

Status MeasuredStore::getRankedRun(int64_t runId, RankedRun& ranked) {
    return measure("getRankedRun", [&] { return mInner.getRankedRun(runId, ranked); });
}

// Reported once under its own name. If the inner store calls its own methods to answer, those
// calls do not come back through this wrapper and are not reported separately.
Status MeasuredStore::getBests(int64_t gamerId, Best (&bests)[RANKING_TYPE_COUNT],
                               bool (&isFound)[RANKING_TYPE_COUNT]) {
    return measure("getBests", [&] { return mInner.getBests(gamerId, bests, isFound); });
}

Status MeasuredStore::getBestRun(int type, int64_t gamerId, Best& best, RankedRun& ranked) {
    return measure("getBestRun", [&] { return mInner.getBestRun(type, gamerId, best, ranked); });
}

// One report for the whole list, however many ids it holds; an empty list is still passed on and
// reported.
Status MeasuredStore::getRankedRuns(const std::vector<int64_t>& runIds, std::vector<RankedRun>& rankeds) {
    return measure("getRankedRuns", [&] { return mInner.getRankedRuns(runIds, rankeds); });
}

// Time spent in visit while the inner store runs it counts towards the operation. A visitor that
// takes 10 microseconds for each of 1000 entries adds 10 ms to the reported seconds.
Status MeasuredStore::forEachBest(int type, const std::function<void(const Best&)>& visit) {
    return measure("forEachBest", [&] { return mInner.forEachBest(type, visit); });
}

Status MeasuredStore::forEachBestSince(int type, int64_t since,
                                       const std::function<void(const Best&)>& visit) {
    return measure("forEachBestSince", [&] { return mInner.forEachBestSince(type, since, visit); });
}

// since is passed on as the pointer it is, null included; it is not read here.
Status MeasuredStore::forEachBestRun(int type, const int64_t* since,
                                     const std::function<void(const Best&, const RankedRun&)>& visit) {
    return measure("forEachBestRun", [&] { return mInner.forEachBestRun(type, since, visit); });
}

Status MeasuredStore::getRuns(int64_t gamerId, int64_t limit, std::vector<RankedRun>& runs) {
    return measure("getRuns", [&] { return mInner.getRuns(gamerId, limit, runs); });
}

Status MeasuredStore::startPushWindow(int64_t gamerId, int64_t atMs) {
    return measure("startPushWindow", [&] { return mInner.startPushWindow(gamerId, atMs); });
}

Status MeasuredStore::getPushHistory(int64_t gamerId, PushHistory& history) {
    return measure("getPushHistory", [&] { return mInner.getPushHistory(gamerId, history); });
}

Status MeasuredStore::addRefusedPush(int64_t gamerId, const Run& run, const std::string& rule) {
    return measure("addRefusedPush", [&] { return mInner.addRefusedPush(gamerId, run, rule); });
}

Status MeasuredStore::getRefusedPushes(int64_t gamerId, int64_t limit, std::vector<RefusedPush>& refused) {
    return measure("getRefusedPushes", [&] { return mInner.getRefusedPushes(gamerId, limit, refused); });
}

Status MeasuredStore::removeRuns(int64_t gamerId, int64_t& removedRuns) {
    return measure("removeRuns", [&] { return mInner.removeRuns(gamerId, removedRuns); });
}

Status MeasuredStore::getRemovalsAfter(int64_t seq, std::vector<Removal>& removals) {
    return measure("getRemovalsAfter", [&] { return mInner.getRemovalsAfter(seq, removals); });
}

Status MeasuredStore::getLastRemoval(int64_t& seq) {
    return measure("getLastRemoval", [&] { return mInner.getLastRemoval(seq); });
}

// The whole load is one report whatever count is, and the time make takes during the call is part
// of it.
Status MeasuredStore::loadPlayers(size_t count, const std::function<void(size_t, LoadedPlayer&)>& make,
                                  std::vector<int64_t>& gamerIds) {
    return measure("loadPlayers", [&] { return mInner.loadPlayers(count, make, gamerIds); });
}

}  // namespace Storage
}  // namespace Server
