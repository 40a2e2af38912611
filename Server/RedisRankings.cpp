#include "Server/RedisRankings.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "Server/Secret.h"

namespace Server {

using Storage::RedisClient;
using Storage::Status;

namespace {

// Bests go to Redis this many at a time during a rebuild or a catch-up. A
// script holds Redis for every other client while it runs, so small steps
// let the requests of the types already served through between them (4000
// at a time held it for tens of milliseconds and cut their pages tenfold).
const size_t BATCH = 256;
// A rebuild that stops refreshing its claim (its server died) frees the type after this.
const char* const BUILD_CLAIM_MS = "10000";
const auto MAINTAIN_EVERY = std::chrono::seconds(1);
// A catch-up starts this far before the last one ended: a push committed
// meanwhile on a server whose clock is a little behind is still seen.
const int64_t CATCH_UP_OVERLAP_SECONDS = 5;
const char* const CATCH_UP_CLAIM_MS = "4000";

// KEYS: set, who, building, next set, next who. ARGV: mode ("live" or
// "next"), the rebuild's token, then (gamer, value, member) triples. A best
// replaces the player's entry only when it ranks before it, so entries
// arriving in any order, twice, or from several servers end the same.
const RedisClient::Script APPLY(R"LUA(
local function apply(set, who, gamer, score, member)
  local old = redis.call('HGET', who, gamer)
  if old == member then return end
  if old then
    local oldScore = tonumber(redis.call('ZSCORE', set, old))
    if oldScore and (oldScore > score or (oldScore == score and old > member)) then return end
    redis.call('ZREM', set, old)
  end
  redis.call('ZADD', set, score, member)
  redis.call('HSET', who, gamer, member)
end
local building = redis.call('GET', KEYS[3])
if ARGV[1] == 'next' then
  if building ~= ARGV[2] then return 0 end
  redis.call('PEXPIRE', KEYS[3], ARGV[3])
end
for i = 4, #ARGV, 3 do
  local score = tonumber(ARGV[i + 1])
  if ARGV[1] == 'live' then apply(KEYS[1], KEYS[2], ARGV[i], score, ARGV[i + 2]) end
  if building then apply(KEYS[4], KEYS[5], ARGV[i], score, ARGV[i + 2]) end
end
return 1
)LUA");

// KEYS: building, next set, next who, set, who, ready, stale, synced, removed.
// ARGV: the rebuild's token, the synced time, the last removal it saw.
const RedisClient::Script FINISH(R"LUA(
if redis.call('GET', KEYS[1]) ~= ARGV[1] then return 0 end
if redis.call('EXISTS', KEYS[2]) == 1 then redis.call('RENAME', KEYS[2], KEYS[4]) else redis.call('DEL', KEYS[4]) end
if redis.call('EXISTS', KEYS[3]) == 1 then redis.call('RENAME', KEYS[3], KEYS[5]) else redis.call('DEL', KEYS[5]) end
redis.call('SET', KEYS[6], '1')
redis.call('DEL', KEYS[7])
redis.call('SET', KEYS[8], ARGV[2])
redis.call('SET', KEYS[9], ARGV[3])
redis.call('DEL', KEYS[1])
return 1
)LUA");

// KEYS: set, next set, removed. ARGV: the last removal's seq, then the
// members of the removed bests. From a rebuild's set too, whose snapshot
// may have been read before the removal.
const RedisClient::Script REMOVE(R"LUA(
for i = 2, #ARGV do
  redis.call('ZREM', KEYS[1], ARGV[i])
  redis.call('ZREM', KEYS[2], ARGV[i])
end
redis.call('SET', KEYS[3], ARGV[1])
return 1
)LUA");

bool isOk(const RedisClient::Reply& reply) { return reply && !RedisClient::isError(reply.get()); }

bool isOne(const redisReply* pReply) {
    return pReply && pReply->type == REDIS_REPLY_INTEGER && pReply->integer == 1;
}

}  // namespace

RedisRankings::RedisRankings(Storage::Store& store, RedisClient& redis, std::function<int64_t()> nowMs)
    : mStore(store), mRedis(redis), mNowMs(std::move(nowMs)) {}

RedisRankings::~RedisRankings() { stop(); }

std::string RedisRankings::key(int type, const char* part) {
    std::string name = "brindlemoor:ranking:" + std::to_string(type);
    if (part) {
        name += ':';
        name += part;
    }
    return name;
}

std::string RedisRankings::member(int64_t runId) {
    char text[24];
    std::snprintf(text, sizeof(text), "%016" PRIx64, static_cast<uint64_t>(INT64_MAX - runId));
    return text;
}

bool RedisRankings::runIdOf(const std::string& text, int64_t& runId) {
    if (text.size() != 16) {
        return false;
    }
    uint64_t value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            return false;
        }
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    if (value > static_cast<uint64_t>(INT64_MAX)) {
        return false;
    }
    runId = INT64_MAX - static_cast<int64_t>(value);
    return true;
}

void RedisRankings::start(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mMutex);
    mIsStopping = false;
    mIsFirstRoundDone = false;
    mThread = std::thread([this] {
        maintain();
        std::unique_lock<std::mutex> guard(mMutex);
        mIsFirstRoundDone = true;
        mWake.notify_all();
        while (!mWake.wait_for(guard, MAINTAIN_EVERY, [this] { return mIsStopping; })) {
            guard.unlock();
            maintain();
            guard.lock();
        }
    });
    // A small ranking is ready before the first request; a large one is
    // built while the server already serves (its type answers -3 meanwhile).
    mWake.wait_for(lock, wait, [this] { return mIsFirstRoundDone; });
}

void RedisRankings::stop() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mIsStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) {
        mThread.join();
    }
}

bool RedisRankings::maintain() {
    bool isAllReady = true;
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        std::vector<RedisClient::Reply> state =
            mRedis.pipeline({{"EXISTS", key(type, "ready")}, {"EXISTS", key(type, "stale")}});
        if (state.size() != 2) {
            return false;
        }
        if (!isOne(state[0].get()) || isOne(state[1].get())) {
            isAllReady = rebuild(type) && isAllReady;
        } else {
            catchUp(type);
        }
    }
    applyRemovals();
    return isAllReady;
}

void RedisRankings::applyRemovals() {
    std::vector<RedisClient::Command> reads;
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        reads.push_back({"GET", key(type, "removed")});
    }
    std::vector<RedisClient::Reply> seens = mRedis.pipeline(reads);
    if (seens.size() != reads.size()) {
        return;
    }
    int64_t seen[Storage::RANKING_TYPE_COUNT];
    int64_t oldest = INT64_MAX;
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        const redisReply* pReply = seens[type - 1].get();
        seen[type - 1] = pReply->type == REDIS_REPLY_STRING ? std::strtoll(pReply->str, nullptr, 10) : 0;
        oldest = std::min(oldest, seen[type - 1]);
    }
    std::vector<Storage::Removal> removals;
    if (mStore.getRemovalsAfter(oldest, removals) != Status::OK || removals.empty()) {
        return;
    }
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        std::vector<std::string> arguments = {std::to_string(removals.back().seq)};
        for (const Storage::Removal& removal : removals) {
            if (removal.type == type && removal.seq > seen[type - 1]) {
                arguments.push_back(member(removal.runId));
            }
        }
        mRedis.evaluate(REMOVE, {key(type), key(type, "next"), key(type, "removed")}, arguments);
    }
}

bool RedisRankings::rebuild(int type) {
    std::string token = Secret::newToken();
    RedisClient::Reply claim =
        mRedis.command({"SET", key(type, "building"), token, "NX", "PX", BUILD_CLAIM_MS});
    if (!claim || claim->type != REDIS_REPLY_STATUS) {
        // Another server is building it, or Redis is away.
        return false;
    }
    int64_t started = nowSeconds();
    // The mark before the bests: a removal in between is then applied twice,
    // which changes nothing.
    int64_t lastRemoval = 0;
    if (mStore.getLastRemoval(lastRemoval) != Status::OK ||
        !isOk(mRedis.command({"DEL", key(type, "next"), key(type, "next:who")}))) {
        return false;
    }
    // Pushes from now on reach the next set too (the apply script sees the
    // claim), so the snapshot read below may miss them.
    std::vector<Storage::Best> batch;
    bool isAlive = true;
    Status status = mStore.forEachBest(type, [&](const Storage::Best& best) {
        if (!isAlive) {
            return;
        }
        batch.push_back(best);
        if (batch.size() == BATCH) {
            isAlive = apply(type, "next", token, batch);
            batch.clear();
        }
    });
    if (status != Status::OK || !isAlive || (!batch.empty() && !apply(type, "next", token, batch))) {
        mRedis.command({"DEL", key(type, "next"), key(type, "next:who")});
        return false;
    }
    RedisClient::Reply finished = mRedis.evaluate(
        FINISH,
        {key(type, "building"), key(type, "next"), key(type, "next:who"), key(type), key(type, "who"),
         key(type, "ready"), key(type, "stale"), key(type, "synced"), key(type, "removed")},
        {token, std::to_string(started - CATCH_UP_OVERLAP_SECONDS), std::to_string(lastRemoval)});
    return finished && isOne(finished.get());
}

bool RedisRankings::catchUp(int type) {
    std::string token = Secret::newToken();
    // One server every few seconds is enough; the others skip it meanwhile.
    RedisClient::Reply claim =
        mRedis.command({"SET", key(type, "catching-up"), token, "NX", "PX", CATCH_UP_CLAIM_MS});
    if (!claim || claim->type != REDIS_REPLY_STATUS) {
        return false;
    }
    int64_t started = nowSeconds();
    RedisClient::Reply synced = mRedis.command({"GET", key(type, "synced")});
    if (!isOk(synced)) {
        return false;
    }
    int64_t since = RedisClient::isNil(synced.get()) ? started - 60 : std::strtoll(synced->str, nullptr, 10);
    std::vector<Storage::Best> batch;
    bool isApplied = true;
    Status status = mStore.forEachBestSince(type, since, [&](const Storage::Best& best) {
        batch.push_back(best);
        if (batch.size() == BATCH) {
            isApplied = apply(type, "live", std::string(), batch) && isApplied;
            batch.clear();
        }
    });
    if (status != Status::OK || !isApplied ||
        (!batch.empty() && !apply(type, "live", std::string(), batch))) {
        return false;
    }
    return isOk(
        mRedis.command({"SET", key(type, "synced"), std::to_string(started - CATCH_UP_OVERLAP_SECONDS)}));
}

bool RedisRankings::apply(int type, const char* mode, const std::string& token,
                          const std::vector<Storage::Best>& bests) {
    std::vector<std::string> arguments = {mode, token, BUILD_CLAIM_MS};
    arguments.reserve(3 + bests.size() * 3);
    for (const Storage::Best& best : bests) {
        arguments.push_back(std::to_string(best.gamerId));
        arguments.push_back(std::to_string(best.value));
        arguments.push_back(member(best.runId));
    }
    RedisClient::Reply reply = mRedis.evaluate(
        APPLY, {key(type), key(type, "who"), key(type, "building"), key(type, "next"), key(type, "next:who")},
        arguments);
    return reply && isOne(reply.get());
}

Status RedisRankings::push(int64_t gamerId, const Storage::Run& run, int64_t& runId) {
    // Every type is offered: the store keeps a best only when the run beats
    // it (also against another server pushing for this player at the same
    // moment), and the apply script keeps whichever entry ranks first.
    int64_t values[Storage::RANKING_TYPE_COUNT];
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        values[type - 1] = valueOf(type, run);
    }
    Status status = mStore.addRun(gamerId, run, values, (1u << Storage::RANKING_TYPE_COUNT) - 1, runId);
    if (status != Status::OK) {
        return status;
    }
    // The run is kept: a set that misses it (Redis away) is caught up or
    // rebuilt from the store, so the push succeeds either way.
    std::vector<RedisClient::Command> applies;
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        applies.push_back({"EVALSHA", APPLY.sha1, "5", key(type), key(type, "who"), key(type, "building"),
                           key(type, "next"), key(type, "next:who"), "live", "", BUILD_CLAIM_MS,
                           std::to_string(gamerId), std::to_string(values[type - 1]), member(runId)});
    }
    std::vector<RedisClient::Reply> replies = mRedis.pipeline(applies);
    for (size_t i = 0; i < replies.size(); ++i) {
        // A restarted Redis has forgotten the script: once more, with its text.
        if (RedisClient::isError(replies[i].get())) {
            apply(static_cast<int>(i) + 1, "live", std::string(), {Storage::Best{runId, values[i], gamerId}});
        }
    }
    return Status::OK;
}

Status RedisRankings::getOwn(int type, int64_t gamerId, Entry& entry) {
    // The best and its run in one read of the store, then its rank: two round trips.
    Storage::Best best;
    Status status = mStore.getBestRun(type, gamerId, best, entry.ranked);
    if (status != Status::OK) {
        return status;
    }
    std::vector<RedisClient::Reply> replies =
        mRedis.pipeline({{"EXISTS", key(type, "ready")}, {"ZREVRANK", key(type), member(best.runId)}});
    if (replies.size() != 2 || !isOne(replies[0].get()) || replies[1]->type != REDIS_REPLY_INTEGER) {
        // Being rebuilt, or this best has not reached Redis yet.
        return Status::FAILED;
    }
    entry.rank = replies[1]->integer + 1;
    return Status::OK;
}

Status RedisRankings::getPage(int type, int64_t offset, int64_t count, std::vector<Entry>& entries) {
    entries.clear();
    if (count <= 0) {
        return isReady(type) ? Status::OK : Status::FAILED;
    }
    std::vector<RedisClient::Reply> replies = mRedis.pipeline(
        {{"EXISTS", key(type, "ready")},
         {"ZREVRANGE", key(type), std::to_string(offset), std::to_string(offset + count - 1)}});
    if (replies.size() != 2 || !isOne(replies[0].get()) || replies[1]->type != REDIS_REPLY_ARRAY) {
        return Status::FAILED;
    }
    std::vector<int64_t> runIds;
    for (size_t i = 0; i < replies[1]->elements; ++i) {
        int64_t runId = 0;
        if (!runIdOf(RedisClient::text(replies[1]->element[i]), runId)) {
            return Status::FAILED;
        }
        runIds.push_back(runId);
    }
    return readPage(mStore, runIds, offset, entries);
}

bool RedisRankings::markStale(int type) { return isOk(mRedis.command({"SET", key(type, "stale"), "1"})); }

bool RedisRankings::isReady(int type) {
    RedisClient::Reply reply = mRedis.command({"EXISTS", key(type, "ready")});
    return reply && isOne(reply.get());
}

}  // namespace Server
