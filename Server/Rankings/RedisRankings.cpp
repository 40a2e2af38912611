#include "Server/Rankings/RedisRankings.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "Server/Base/Secret.h"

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
// A push waits this long at most for the replicas read from to hold it; one
// that did not is read from no more until it has caught up.
const char* const REPLICA_WAIT_MS = "100";
// Pages kept at most; more empty the cache, which fills again from the reads.
const size_t CACHED_PAGES_MAX = 16384;

// KEYS: set, who, building, next set, next who, rows, next rows, names.
// ARGV: mode ("live" or "next"), the rebuild's token, its claim's time, then
// (gamer, value, member, row, name) quintuples, row and name empty when not
// known. A best replaces the player's entry only when it ranks before it,
// so entries arriving in any order, twice, or from several servers end the
// same; its display row comes and goes with it.
const RedisClient::Script APPLY(R"LUA(
local function apply(set, who, rows, gamer, score, member, row)
  local old = redis.call('HGET', who, gamer)
  if old == member then
    if row ~= '' then redis.call('HSET', rows, member, row) end
    return
  end
  if old then
    local oldScore = tonumber(redis.call('ZSCORE', set, old))
    if oldScore and (oldScore > score or (oldScore == score and old > member)) then return end
    redis.call('ZREM', set, old)
    redis.call('HDEL', rows, old)
  end
  redis.call('ZADD', set, score, member)
  redis.call('HSET', who, gamer, member)
  if row ~= '' then redis.call('HSET', rows, member, row) end
end
local building = redis.call('GET', KEYS[3])
if ARGV[1] == 'next' then
  if building ~= ARGV[2] then return 0 end
  redis.call('PEXPIRE', KEYS[3], ARGV[3])
end
for i = 4, #ARGV, 5 do
  local score = tonumber(ARGV[i + 1])
  if ARGV[1] == 'live' then apply(KEYS[1], KEYS[2], KEYS[6], ARGV[i], score, ARGV[i + 2], ARGV[i + 3]) end
  if building then apply(KEYS[4], KEYS[5], KEYS[7], ARGV[i], score, ARGV[i + 2], ARGV[i + 3]) end
  if ARGV[i + 4] ~= '' then redis.call('HSET', KEYS[8], ARGV[i], ARGV[i + 4]) end
end
return 1
)LUA");

// KEYS: building, next set, next who, set, who, ready, stale, synced,
// removed, next rows, rows. ARGV: the rebuild's token, the synced time, the
// last removal it saw.
const RedisClient::Script FINISH(R"LUA(
if redis.call('GET', KEYS[1]) ~= ARGV[1] then return 0 end
local function move(from, to)
  if redis.call('EXISTS', from) == 1 then redis.call('RENAME', from, to) else redis.call('DEL', to) end
end
move(KEYS[2], KEYS[4])
move(KEYS[3], KEYS[5])
move(KEYS[10], KEYS[11])
redis.call('SET', KEYS[6], '1')
redis.call('DEL', KEYS[7])
redis.call('SET', KEYS[8], ARGV[2])
redis.call('SET', KEYS[9], ARGV[3])
redis.call('DEL', KEYS[1])
return 1
)LUA");

// KEYS: set, next set, removed, rows, next rows. ARGV: the last removal's
// seq, then the members of the removed bests. From a rebuild's set too,
// whose snapshot may have been read before the removal.
const RedisClient::Script REMOVE(R"LUA(
for i = 2, #ARGV do
  redis.call('ZREM', KEYS[1], ARGV[i])
  redis.call('ZREM', KEYS[2], ARGV[i])
  redis.call('HDEL', KEYS[4], ARGV[i])
  redis.call('HDEL', KEYS[5], ARGV[i])
end
redis.call('SET', KEYS[3], ARGV[1])
return 1
)LUA");

// KEYS: ready, set, rows, names. ARGV: first and last place. A page in one
// round trip: (member, row, name) for each entry, a row or name Redis lacks
// as nil; nil for all while the set is not ready.
const RedisClient::Script PAGE(R"LUA(
if redis.call('EXISTS', KEYS[1]) ~= 1 then return false end
local members = redis.call('ZREVRANGE', KEYS[2], ARGV[1], ARGV[2])
if #members == 0 then return {} end
local rows = redis.call('HMGET', KEYS[3], unpack(members))
local gamers = {}
for i = 1, #members do
  gamers[i] = rows[i] and string.match(rows[i], '^(%d+),') or '0'
end
local names = redis.call('HMGET', KEYS[4], unpack(gamers))
local page = {}
for i = 1, #members do
  page[3 * i - 2] = members[i]
  page[3 * i - 1] = rows[i]
  page[3 * i] = names[i]
end
return page
)LUA");

// KEYS: ready, who, set, rows, names. ARGV: the gamer. His entry as
// (member, rank, row, name), a row or name Redis lacks as nil; empty when
// the set does not hold him, nil while it is not ready.
const RedisClient::Script OWN(R"LUA(
if redis.call('EXISTS', KEYS[1]) ~= 1 then return false end
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return {} end
local rank = redis.call('ZREVRANK', KEYS[3], member)
if not rank then return {} end
return {member, rank, redis.call('HGET', KEYS[4], member), redis.call('HGET', KEYS[5], ARGV[1])}
)LUA");

// KEYS: set, rows, names. ARGV: (member, row, gamer, name) quadruples read
// from the store where Redis lacked them; a row only for an entry still in
// the set, so a best replaced meanwhile leaves nothing behind.
const RedisClient::Script FILL(R"LUA(
for i = 1, #ARGV, 4 do
  if redis.call('ZSCORE', KEYS[1], ARGV[i]) then redis.call('HSET', KEYS[2], ARGV[i], ARGV[i + 1]) end
  redis.call('HSET', KEYS[3], ARGV[i + 2], ARGV[i + 3])
end
return 1
)LUA");

const char* const NAMES_KEY = "brindlemoor:names";

// What an entry shows but its name and run id: "gamer,score1,score2,score3,
// score4,modified,score5", the free text last so it needs no escaping.
std::string displayRow(int64_t gamerId, const Storage::Run& run) {
    std::string row;
    for (int64_t number : {gamerId, run.score1, run.score2, run.score3, run.score4, run.modified}) {
        row += std::to_string(number);
        row += ',';
    }
    return row + run.score5;
}

bool parseDisplayRow(const std::string& row, Storage::RankedRun& ranked) {
    int64_t* numbers[] = {&ranked.gamerId,    &ranked.run.score1, &ranked.run.score2,
                          &ranked.run.score3, &ranked.run.score4, &ranked.run.modified};
    const char* at = row.data();
    const char* end = row.data() + row.size();
    for (int64_t* number : numbers) {
        std::from_chars_result read = std::from_chars(at, end, *number);
        if (read.ec != std::errc() || read.ptr == end || *read.ptr != ',') {
            return false;
        }
        at = read.ptr + 1;
    }
    ranked.run.score5.assign(at, end);
    return true;
}

bool isText(const redisReply* pReply) { return pReply && pReply->type == REDIS_REPLY_STRING; }

bool isOk(const RedisClient::Reply& reply) { return reply && !RedisClient::isError(reply.get()); }

bool isOne(const redisReply* pReply) {
    return pReply && pReply->type == REDIS_REPLY_INTEGER && pReply->integer == 1;
}

}  // namespace

// A field of INFO's text ("name:value" lines); empty when missing.
std::string infoField(const std::string& info, const std::string& name) {
    size_t at = info.find("\n" + name + ":");
    if (at == std::string::npos) {
        if (info.compare(0, name.size() + 1, name + ":") != 0) {
            return std::string();
        }
        at = 0;
    } else {
        at += 1;
    }
    at += name.size() + 1;
    size_t end = info.find_first_of("\r\n", at);
    return info.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

RedisRankings::RedisRankings(Storage::Store& store, RedisClient& redis, std::function<int64_t()> nowMs,
                             std::vector<RedisClient*> replicas)
    : mStore(store),
      mRedis(redis),
      mNowMs(std::move(nowMs)),
      mReplicas(std::move(replicas)),
      mIsFresh(std::make_unique<std::atomic<bool>[]>(mReplicas.size())) {
    for (size_t i = 0; i < mReplicas.size(); ++i) {
        mIsFresh[i] = false;
    }
}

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
    if (!mNoticeAddresses.empty()) {
        mNotices.start(mNoticeAddresses, key(1).substr(0, key(1).size() - 1), [this](int type) {
            for (int each = 1; each <= Storage::RANKING_TYPE_COUNT; ++each) {
                if (type == 0 || type == each) {
                    ++mChanges[each - 1];
                }
            }
        });
    }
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
    mNotices.stop();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mIsStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) {
        mThread.join();
    }
}

Rankings::Shape RedisRankings::shape(int type) const {
    const SeenShape& seen = mShapes[type - 1];
    return {seen.entries.load(), seen.isReady.load(), seen.isRebuilding.load()};
}

bool RedisRankings::maintain() {
    // First: with the primary away its replicas hold an old ranking, which
    // is not served.
    checkReplicas();
    bool isAllReady = true;
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        std::vector<RedisClient::Reply> state = mRedis.pipeline(
            {{"EXISTS", key(type, "ready")}, {"EXISTS", key(type, "stale")}, {"ZCARD", key(type)}});
        if (state.size() != 3) {
            return false;
        }
        SeenShape& seen = mShapes[type - 1];
        const redisReply* pEntries = state[2].get();
        if (pEntries && pEntries->type == REDIS_REPLY_INTEGER) {
            seen.entries = pEntries->integer;
        }
        seen.isReady = isOne(state[0].get());
        if (!isOne(state[0].get()) || isOne(state[1].get())) {
            seen.isRebuilding = true;
            bool isBuilt = rebuild(type);
            seen.isRebuilding = !isBuilt;
            seen.isReady = seen.isReady || isBuilt;
            isAllReady = isBuilt && isAllReady;
        } else {
            catchUp(type);
        }
    }
    applyRemovals();
    return isAllReady;
}

bool RedisRankings::checkReplicas() {
    if (mReplicas.empty()) {
        return true;
    }
    // The primary's offset first: a replica that reached it since holds
    // every push answered before this check.
    RedisClient::Reply primary = mRedis.command({"INFO", "replication"});
    std::string offset = isText(primary.get())
                             ? infoField(RedisClient::text(primary.get()), "master_repl_offset")
                             : std::string();
    bool isAllFresh = true;
    for (size_t i = 0; i < mReplicas.size(); ++i) {
        RedisClient::Reply reply = mReplicas[i]->command({"INFO", "replication"});
        std::string info = isText(reply.get()) ? RedisClient::text(reply.get()) : std::string();
        std::string replicated = infoField(info, "slave_repl_offset");
        bool isFresh =
            !offset.empty() && !replicated.empty() && infoField(info, "role") == "slave" &&
            infoField(info, "master_link_status") == "up" &&
            infoField(info, "master_sync_in_progress") == "0" &&
            std::strtoll(replicated.c_str(), nullptr, 10) >= std::strtoll(offset.c_str(), nullptr, 10);
        mIsFresh[i] = isFresh;
        isAllFresh = isAllFresh && isFresh;
    }
    return isAllFresh;
}

int RedisRankings::freshReplicas() const {
    int count = 0;
    for (size_t i = 0; i < mReplicas.size(); ++i) {
        count += mIsFresh[i] ? 1 : 0;
    }
    return count;
}

RedisClient& RedisRankings::reader(int& index) {
    size_t count = mReplicas.size();
    unsigned first = mNextReplica.fetch_add(1, std::memory_order_relaxed);
    for (size_t i = 0; i < count; ++i) {
        size_t at = (first + i) % count;
        if (mIsFresh[at]) {
            index = static_cast<int>(at);
            return *mReplicas[at];
        }
    }
    index = -1;
    return mRedis;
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
        mRedis.evaluate(
            REMOVE,
            {key(type), key(type, "next"), key(type, "removed"), key(type, "rows"), key(type, "next:rows")},
            arguments);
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
        !isOk(mRedis.command({"DEL", key(type, "next"), key(type, "next:who"), key(type, "next:rows")}))) {
        return false;
    }
    // Pushes from now on reach the next set too (the apply script sees the
    // claim), so the snapshot read below may miss them.
    std::vector<Shown> batch;
    bool isAlive = true;
    Status status = mStore.forEachBestRun(type, nullptr,
                                          [&](const Storage::Best& best, const Storage::RankedRun& ranked) {
                                              if (!isAlive) {
                                                  return;
                                              }
                                              batch.push_back(shown(best, ranked));
                                              if (batch.size() == BATCH) {
                                                  isAlive = apply(type, "next", token, batch);
                                                  batch.clear();
                                              }
                                          });
    if (status != Status::OK || !isAlive || (!batch.empty() && !apply(type, "next", token, batch))) {
        mRedis.command({"DEL", key(type, "next"), key(type, "next:who"), key(type, "next:rows")});
        return false;
    }
    RedisClient::Reply finished = mRedis.evaluate(
        FINISH,
        {key(type, "building"), key(type, "next"), key(type, "next:who"), key(type), key(type, "who"),
         key(type, "ready"), key(type, "stale"), key(type, "synced"), key(type, "removed"),
         key(type, "next:rows"), key(type, "rows")},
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
    std::vector<Shown> batch;
    bool isApplied = true;
    Status status =
        mStore.forEachBestRun(type, &since, [&](const Storage::Best& best, const Storage::RankedRun& ranked) {
            batch.push_back(shown(best, ranked));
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

RedisRankings::Shown RedisRankings::shown(const Storage::Best& best, const Storage::RankedRun& ranked) {
    return Shown{best, displayRow(ranked.gamerId, ranked.run), ranked.name};
}

std::vector<std::string> RedisRankings::applyKeys(int type) {
    return {key(type),
            key(type, "who"),
            key(type, "building"),
            key(type, "next"),
            key(type, "next:who"),
            key(type, "rows"),
            key(type, "next:rows"),
            NAMES_KEY};
}

bool RedisRankings::apply(int type, const char* mode, const std::string& token,
                          const std::vector<Shown>& bests) {
    std::vector<std::string> arguments = {mode, token, BUILD_CLAIM_MS};
    arguments.reserve(3 + bests.size() * 5);
    for (const Shown& shown : bests) {
        arguments.push_back(std::to_string(shown.best.gamerId));
        arguments.push_back(std::to_string(shown.best.value));
        arguments.push_back(member(shown.best.runId));
        arguments.push_back(shown.row);
        arguments.push_back(shown.name);
    }
    RedisClient::Reply reply = mRedis.evaluate(APPLY, applyKeys(type), arguments);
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
    if (mPageCacheMs > 0 || !mNoticeAddresses.empty()) {
        std::lock_guard<std::mutex> lock(mPageMutex);
        mPages.clear();
    }
    // The run is kept: a set that misses it (Redis away) is caught up or
    // rebuilt from the store, so the push succeeds either way.
    // The display row goes with the entry; the name is not known here and
    // is filled on the first page that lacks it.
    std::string row = displayRow(gamerId, run);
    std::vector<RedisClient::Command> applies;
    for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
        RedisClient::Command command = {"EVALSHA", APPLY.sha1, "8"};
        for (std::string& name : applyKeys(type)) {
            command.push_back(std::move(name));
        }
        for (std::string argument :
             {std::string("live"), std::string(), std::string(BUILD_CLAIM_MS), std::to_string(gamerId),
              std::to_string(values[type - 1]), member(runId), row, std::string()}) {
            command.push_back(std::move(argument));
        }
        applies.push_back(std::move(command));
    }
    // The replicas read from take the push before it answers, so that the
    // player's next rank is exact on any of them. WAIT counts the writes of
    // its own connection: it goes in the same pipeline.
    int waited = freshReplicas();
    if (waited > 0) {
        applies.push_back({"WAIT", std::to_string(waited), REPLICA_WAIT_MS});
    }
    std::vector<RedisClient::Reply> replies = mRedis.pipeline(applies);
    bool isScriptMissing = false;
    for (size_t i = 0; i < replies.size() && i < Storage::RANKING_TYPE_COUNT; ++i) {
        isScriptMissing = isScriptMissing || RedisClient::isError(replies[i].get());
    }
    if (isScriptMissing) {
        // A restarted Redis has forgotten the script: once more, after its text.
        mRedis.command({"SCRIPT", "LOAD", APPLY.source});
        replies = mRedis.pipeline(applies);
    }
    if (waited > 0 && replies.size() == applies.size()) {
        const redisReply* pWait = replies.back().get();
        if (!pWait || pWait->type != REDIS_REPLY_INTEGER || pWait->integer < waited) {
            for (size_t i = 0; i < mReplicas.size(); ++i) {
                mIsFresh[i] = false;
            }
        }
    }
    return Status::OK;
}

Status RedisRankings::getOwn(int type, int64_t gamerId, Entry& entry) {
    // One round trip to Redis while it holds the entry's display row.
    int index = -1;
    RedisClient::Reply reply = reader(index).evaluate(
        OWN, {key(type, "ready"), key(type, "who"), key(type), key(type, "rows"), NAMES_KEY},
        {std::to_string(gamerId)});
    if (reply && reply->type == REDIS_REPLY_ARRAY && reply->elements == 4 &&
        reply->element[1]->type == REDIS_REPLY_INTEGER &&
        runIdOf(RedisClient::text(reply->element[0]), entry.ranked.runId) && isText(reply->element[2]) &&
        isText(reply->element[3]) && parseDisplayRow(RedisClient::text(reply->element[2]), entry.ranked) &&
        entry.ranked.gamerId == gamerId) {
        entry.rank = reply->element[1]->integer + 1;
        entry.ranked.name = RedisClient::text(reply->element[3]);
        return Status::OK;
    }
    // Otherwise the store says: no best yet, or the row to fill in.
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
    fill(type, {&entry.ranked});
    return Status::OK;
}

Status RedisRankings::getPage(int type, int64_t offset, int64_t count, std::vector<Entry>& entries) {
    entries.clear();
    if (count <= 0) {
        return isReady(type) ? Status::OK : Status::FAILED;
    }
    const uint64_t cacheKey = static_cast<uint64_t>(type) << 56 ^ static_cast<uint64_t>(offset) << 16 ^
                              static_cast<uint64_t>(count);
    const bool isHearing = mNotices.isHearing();
    const bool isCaching = mPageCacheMs > 0 || isHearing;
    const int64_t now = mPageCacheMs > 0 ? mNowMs() : 0;
    // Read before the page: a change heard while it is read leaves it to the time alone.
    const int64_t changes = mChanges[type - 1].load();
    if (isCaching) {
        std::lock_guard<std::mutex> lock(mPageMutex);
        auto found = mPages.find(cacheKey);
        if (found != mPages.end() &&
            (now < found->second.expiresMs || (isHearing && found->second.changes == changes))) {
            entries = found->second.entries;
            return Status::OK;
        }
    }
    Status status = readFromRedis(type, offset, count, entries);
    if (status == Status::OK && isCaching) {
        bool isUnchanged = isHearing && mNotices.isHearing() && mChanges[type - 1].load() == changes;
        std::lock_guard<std::mutex> lock(mPageMutex);
        if (mPages.size() >= CACHED_PAGES_MAX) {
            mPages.clear();
        }
        mPages[cacheKey] =
            CachedPage{mPageCacheMs > 0 ? now + mPageCacheMs : 0, isUnchanged ? changes : -1, entries};
    }
    return status;
}

Status RedisRankings::readFromRedis(int type, int64_t offset, int64_t count, std::vector<Entry>& entries) {
    const std::vector<std::string> keys = {key(type, "ready"), key(type), key(type, "rows"), NAMES_KEY};
    const std::vector<std::string> arguments = {std::to_string(offset), std::to_string(offset + count - 1)};
    int index = -1;
    RedisClient::Reply reply = reader(index).evaluate(PAGE, keys, arguments);
    if (index >= 0 && (!reply || reply->type != REDIS_REPLY_ARRAY)) {
        // A replica that went away or is loading since its last check.
        reply = mRedis.evaluate(PAGE, keys, arguments);
    }
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements % 3 != 0) {
        return Status::FAILED;
    }
    std::vector<int64_t> runIds;
    bool isComplete = true;
    for (size_t i = 0; i < reply->elements; i += 3) {
        int64_t runId = 0;
        if (!runIdOf(RedisClient::text(reply->element[i]), runId)) {
            return Status::FAILED;
        }
        runIds.push_back(runId);
        Entry entry;
        entry.rank = offset + static_cast<int64_t>(runIds.size());
        entry.ranked.runId = runId;
        if (isComplete && isText(reply->element[i + 1]) && isText(reply->element[i + 2]) &&
            parseDisplayRow(RedisClient::text(reply->element[i + 1]), entry.ranked)) {
            entry.ranked.name = RedisClient::text(reply->element[i + 2]);
            entries.push_back(std::move(entry));
        } else {
            isComplete = false;
        }
    }
    if (isComplete) {
        return Status::OK;
    }
    // A row or a name Redis lacks (a push's new player, a set built before
    // rows were kept): the store answers and Redis learns them.
    Status status = readPage(mStore, runIds, offset, entries);
    if (status == Status::OK) {
        std::vector<const Storage::RankedRun*> rankeds;
        for (const Entry& entry : entries) {
            rankeds.push_back(&entry.ranked);
        }
        fill(type, rankeds);
    }
    return status;
}

void RedisRankings::fill(int type, const std::vector<const Storage::RankedRun*>& rankeds) {
    std::vector<std::string> arguments;
    for (const Storage::RankedRun* ranked : rankeds) {
        arguments.push_back(member(ranked->runId));
        arguments.push_back(displayRow(ranked->gamerId, ranked->run));
        arguments.push_back(std::to_string(ranked->gamerId));
        arguments.push_back(ranked->name);
    }
    if (!arguments.empty()) {
        mRedis.evaluate(FILL, {key(type), key(type, "rows"), NAMES_KEY}, arguments);
    }
}

bool RedisRankings::markStale(int type) { return isOk(mRedis.command({"SET", key(type, "stale"), "1"})); }

bool RedisRankings::isReady(int type) {
    RedisClient::Reply reply = mRedis.command({"EXISTS", key(type, "ready")});
    return reply && isOne(reply.get());
}

}  // namespace Server
