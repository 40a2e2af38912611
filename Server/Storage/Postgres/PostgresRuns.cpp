#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <unordered_map>

#include "Server/Storage/Postgres/PostgresConnection.h"
#include "Server/Text/PlayerName.h"

namespace Server {
namespace Storage {

using namespace Postgres;

// A push waiting for its group's commit.
struct PostgresStore::PendingRun {
    PendingRun(int64_t gamer, const Run& pushed, const int64_t (&bests)[RANKING_TYPE_COUNT],
               unsigned improved)
        : gamerId(gamer), run(pushed), values(bests), improvedTypes(improved) {}

    int64_t gamerId;
    const Run& run;
    const int64_t (&values)[RANKING_TYPE_COUNT];
    unsigned improvedTypes;
    int64_t runId = 0;
    Status status = Status::FAILED;
    bool isDone = false;
    const std::chrono::steady_clock::time_point arrived = std::chrono::steady_clock::now();
    // Woken when done, or to write the next group.
    std::condition_variable wake;
};

namespace {

// A group commits at most this many pushes at once, and at most this many
// groups commit at the same time (one commit waits for the disk while the
// next is sent).
const size_t RUN_GROUP_MAX = 512;
const int RUN_GROUPS_AT_ONCE = 4;
// While a group of this server commits, a push that would start another one
// waits up to this long for more to join it, unless this many wait already:
// with several servers each one's groups get small, and many small groups
// cost PostgreSQL more per push than fewer larger ones.
const auto RUN_GATHER = std::chrono::microseconds(1000);
const size_t RUN_GATHER_ENOUGH = 16;

// A bulk load sends this many players per statement.
const size_t LOAD_GROUP = 10000;

std::string hex(const std::string& bytes) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 15];
    }
    return text;
}

}  // namespace

namespace Postgres {

// A PostgreSQL array literal of text elements, each quoted.
std::string textArray(const std::vector<std::string>& elements) {
    std::string array = "{";
    for (size_t i = 0; i < elements.size(); ++i) {
        array += i ? ",\"" : "\"";
        for (char c : elements[i]) {
            if (c == '"' || c == '\\') {
                array += '\\';
            }
            array += c;
        }
        array += '"';
    }
    return array + "}";
}

}  // namespace Postgres

Status PostgresStore::addRun(int64_t gamerId, const Run& run, const int64_t (&values)[RANKING_TYPE_COUNT],
                             unsigned improvedTypes, int64_t& runId) {
    // Group commit: the pushes waiting at one moment go in one statement,
    // written by one of their threads, while the next group gathers. Each is
    // answered only after its group committed. A player is in one group at a
    // time, so his pushes follow each other and groups committing side by
    // side never wait for each other's rows.
    PendingRun pending(gamerId, run, values, improvedTypes);
    std::unique_lock<std::mutex> lock(mRunsMutex);
    mPendingRuns.push_back(&pending);
    while (!pending.isDone) {
        std::vector<PendingRun*> group;
        const bool isGathering = mWritingGroups > 0 && mPendingRuns.size() < RUN_GATHER_ENOUGH &&
                                 std::chrono::steady_clock::now() < pending.arrived + RUN_GATHER;
        if (mWritingGroups < RUN_GROUPS_AT_ONCE && !isGathering) {
            for (auto at = mPendingRuns.begin(); at != mPendingRuns.end() && group.size() < RUN_GROUP_MAX;) {
                if (mWritingPlayers.insert((*at)->gamerId).second) {
                    group.push_back(*at);
                    at = mPendingRuns.erase(at);
                } else {
                    ++at;
                }
            }
        }
        if (group.empty()) {
            // The oldest waiting push ends the gathering when its time is up;
            // the others wait for a group to end.
            if (isGathering && mPendingRuns.front() == &pending) {
                pending.wake.wait_until(lock, pending.arrived + RUN_GATHER);
            } else {
                pending.wake.wait(lock);
            }
            continue;
        }
        ++mWritingGroups;
        lock.unlock();
        Status status = writeRuns(group);
        lock.lock();
        for (PendingRun* written : group) {
            written->status = status;
            written->isDone = true;
            mWritingPlayers.erase(written->gamerId);
            written->wake.notify_one();
        }
        --mWritingGroups;
        // The oldest waiting push writes the next group: one thread woken, not all.
        if (!mPendingRuns.empty()) {
            mPendingRuns.front()->wake.notify_one();
        }
    }
    runId = pending.runId;
    return pending.status;
}

Status PostgresStore::writeRuns(const std::vector<PendingRun*>& group) {
    static_assert(RANKING_TYPE_COUNT == 3, "the statement names three ranking types");
    const int columns = 14;
    std::vector<std::string> elements[columns];
    for (const PendingRun* pending : group) {
        const Run& run = pending->run;
        const int64_t numbers[] = {pending->gamerId,   run.score1,         run.score2,
                                   run.score3,         run.score4,         run.modified,
                                   pending->values[0], pending->values[1], pending->values[2]};
        const int numberColumns[] = {0, 1, 2, 3, 4, 6, 7, 8, 9};
        for (size_t i = 0; i < sizeof(numbers) / sizeof(numbers[0]); ++i) {
            elements[numberColumns[i]].push_back(std::to_string(numbers[i]));
        }
        elements[5].push_back(run.score5);
        elements[13].push_back(run.replay);
        for (int type = 1; type <= RANKING_TYPE_COUNT; ++type) {
            elements[9 + type].push_back((pending->improvedTypes & (1u << (type - 1))) != 0 ? "t" : "f");
        }
    }
    Params params;
    for (const std::vector<std::string>& column : elements) {
        params.text(textArray(column));
    }
    Lease lease(*this);
    Connection* connection = lease.get();
    if (!connection) {
        return Status::FAILED;
    }
    Query query(*connection, ADD_RUNS, params);
    if (!query.isOk() || query.rows() != static_cast<int>(group.size())) {
        return Status::FAILED;
    }
    std::unordered_map<int64_t, int64_t> runOf;
    for (int row = 0; row < query.rows(); ++row) {
        runOf[query.integer(row, 1)] = query.integer(row, 0);
    }
    for (PendingRun* pending : group) {
        auto found = runOf.find(pending->gamerId);
        if (found == runOf.end()) {
            return Status::FAILED;
        }
        pending->runId = found->second;
    }
    return Status::OK;
}

Status PostgresStore::forEachBest(int type, const std::function<void(const Best&)>& visit) {
    return visitBests(type, nullptr, false, [&](PGresult*, const Best& best) { visit(best); });
}

Status PostgresStore::forEachBestSince(int type, int64_t since,
                                       const std::function<void(const Best&)>& visit) {
    return visitBests(type, &since, false, [&](PGresult*, const Best& best) { visit(best); });
}

Status PostgresStore::forEachBestRun(int type, const int64_t* since,
                                     const std::function<void(const Best&, const RankedRun&)>& visit) {
    return visitBests(type, since, true, [&](PGresult* result, const Best& best) {
        RankedRun ranked;
        ranked.runId = best.runId;
        ranked.gamerId = best.gamerId;
        ranked.name = readText(result, 0, 3);
        ranked.run.score1 = readInt(result, 0, 4);
        ranked.run.score2 = readInt(result, 0, 5);
        ranked.run.score3 = readInt(result, 0, 6);
        ranked.run.score4 = readInt(result, 0, 7);
        ranked.run.score5 = readText(result, 0, 8);
        ranked.run.modified = readInt(result, 0, 9);
        visit(best, ranked);
    });
}

Status PostgresStore::visitBests(int type, const int64_t* since, bool withRuns,
                                 const std::function<void(PGresult* row, const Best&)>& visit) {
    Lease lease(*this);
    Connection* connection = lease.get();
    if (!connection) {
        return Status::FAILED;
    }
    // Row by row, so a million bests never sit in memory at once.
    Params params;
    params.integer(type);
    if (since) {
        params.integer(*since);
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    params.point(values, lengths);
    PGconn* pg = connection->mpConnection;
    int id = withRuns ? (since ? EACH_BEST_RUN_SINCE : EACH_BEST_RUN) : since ? EACH_BEST_SINCE : EACH_BEST;
    if (!PQsendQueryPrepared(pg, statementName(id).c_str(), params.count(), values.data(), lengths.data(),
                             params.formats(), 0) ||
        !PQsetSingleRowMode(pg)) {
        connection->mIsBroken = PQstatus(pg) != CONNECTION_OK;
        return Status::FAILED;
    }
    bool isOk = true;
    while (PGresult* result = PQgetResult(pg)) {
        ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_SINGLE_TUPLE) {
            visit(result, Best{readInt(result, 0, 0), readInt(result, 0, 1), readInt(result, 0, 2)});
        } else if (status != PGRES_TUPLES_OK) {
            isOk = false;
        }
        PQclear(result);
    }
    connection->mIsBroken = PQstatus(pg) != CONNECTION_OK;
    return isOk ? Status::OK : Status::FAILED;
}

Status PostgresStore::loadPlayers(size_t count, const std::function<void(size_t, LoadedPlayer&)>& make,
                                  std::vector<int64_t>& gamerIds) {
    static_assert(RANKING_TYPE_COUNT == 3, "the statement names three ranking types");
    std::vector<int64_t> ids;
    ids.reserve(count);
    Status status = transaction([&](Connection& connection) {
        LoadedPlayer player;
        for (size_t first = 0; first < count; first += LOAD_GROUP) {
            const size_t end = std::min(count, first + LOAD_GROUP);
            const int columns = 13;
            std::vector<std::string> elements[columns];
            for (size_t i = first; i < end; ++i) {
                make(i, player);
                const Run& run = player.run;
                const int64_t numbers[] = {player.gamerNumber, run.score1,       run.score2,
                                           run.score3,         run.score4,       run.modified,
                                           player.values[0],   player.values[1], player.values[2]};
                const int numberColumns[] = {0, 3, 4, 5, 6, 8, 9, 10, 11};
                for (size_t k = 0; k < sizeof(numbers) / sizeof(numbers[0]); ++k) {
                    elements[numberColumns[k]].push_back(std::to_string(numbers[k]));
                }
                elements[1].push_back(player.name);
                elements[2].push_back(hex(player.uuidDigest));
                elements[7].push_back(run.score5);
                elements[12].push_back(PlayerName::lookAlikeKey(player.name));
            }
            Params params;
            for (const std::vector<std::string>& column : elements) {
                params.text(textArray(column));
            }
            Query query(connection, LOAD_PLAYERS, params);
            if (!query.isOk() || query.rows() != static_cast<int>(end - first)) {
                return Status::FAILED;
            }
            for (int row = 0; row < query.rows(); ++row) {
                ids.push_back(query.integer(row, 0));
            }
        }
        return Status::OK;
    });
    if (status != Status::OK) {
        return status;
    }
    gamerIds = std::move(ids);
    // A bulk load leaves every row for its first readers to mark as visible,
    // which would slow the first server to read them: vacuumed now, outside
    // the transaction as VACUUM must be.
    Lease lease(*this);
    Connection* connection = lease.get();
    if (!connection) {
        return Status::FAILED;
    }
    Query vacuum(*connection, "VACUUM (FREEZE, ANALYZE) gamers, runs, ranking_bests");
    return vacuum.isOk() ? Status::OK : Status::FAILED;
}

}  // namespace Storage
}  // namespace Server
