/*
 * Carries out the store's account, counter, session, ranking and refused-push operations, mostly
 * as one prepared statement each. Lookups go through readRow() or read() and so survive one lost
 * connection; changes that report a result of their own hold a Lease, or use transaction(), and
 * are tried once. The take functions read columns by position, so they and the statements' column
 * lists must change together. Sessions are also remembered in mSessions under mSessionsMutex:
 * findSession() fills it and endOldestSessions() removes from it.
 */
#include <unordered_map>

#include "Server/Storage/Postgres/PostgresConnection.h"
#include "Server/Text/PlayerName.h"

namespace Server {
namespace Storage {

using namespace Postgres;

// Reads six columns in a row starting at first: with first = 3 these are columns 3 to 8, the fifth
// of them text. The replay is not among them; getReplay fetches it.
void PostgresStore::takeRun(const Query& query, int row, int first, Run& run) {
    run.score1 = query.integer(row, first);
    run.score2 = query.integer(row, first + 1);
    run.score3 = query.integer(row, first + 2);
    run.score4 = query.integer(row, first + 3);
    run.score5 = query.text(row, first + 4);
    run.modified = query.integer(row, first + 5);
}

// A row of runs joined with its player: id, gamer_id, name, the five scores, modified.
void PostgresStore::takeRankedRun(const Query& query, int row, RankedRun& ranked) {
    ranked.runId = query.integer(row, 0);
    ranked.gamerId = query.integer(row, 1);
    ranked.name = query.text(row, 2);
    takeRun(query, row, 3, ranked.run);
}

Status PostgresStore::createAccount(const std::string& name, int64_t gamerNumber,
                                    const std::string& uuidDigest, Account& account) {
    int64_t id = 0;
    // The key is stored beside the name so that a different name giving the same key is refused as
    // taken too.
    const std::string key = PlayerName::lookAlikeKey(name);
    Status status = transaction([&](Connection& connection) {
        Query insert(connection, INSERT_ACCOUNT,
                     Params().integer(gamerNumber).text(name).bytes(uuidDigest).text(key));
        // Leaves at once, since after an error PostgreSQL refuses further queries in this
        // transaction.
        if (!insert.isOk()) {
            return Status::FAILED;
        }
        if (insert.rows() == 1) {
            id = insert.integer(0, 0);
            return Status::OK;
        }
        // Nothing inserted: say which one was taken, the name first.
        Query byName(connection, NAME_EXISTS, Params().text(name));
        Query byKey(connection, LOOK_ALIKE_EXISTS, Params().text(key));
        if (byName.rows() > 0 || byKey.rows() > 0) {
            return Status::NAME_TAKEN;
        }
        Query byNumber(connection, NUMBER_EXISTS, Params().integer(gamerNumber));
        // FAILED here means no row came back yet neither name, key nor number is found, for
        // example when something else stood in the way.
        return byNumber.rows() > 0 ? Status::NUMBER_TAKEN : Status::FAILED;
    });
    // The account is filled only after the commit, so a failed one never hands out an id. isBanned
    // is left as the caller had it.
    if (status == Status::OK) {
        account.id = id;
        account.gamerNumber = gamerNumber;
        account.name = name;
    }
    return status;
}

// A row of gamers: id, gamer_number, name, banned.
void PostgresStore::takeAccount(const Query& query, Account& account) {
    account.id = query.integer(0, 0);
    account.gamerNumber = query.integer(0, 1);
    account.name = query.text(0, 2);
    // A boolean in text format is "t" or "f"; a NULL reads as an empty string and so as not
    // banned.
    account.isBanned = query.text(0, 3) == "t";
}

// This and the next two lookups differ only in the key. The digest goes as raw bytes, the form
// createAccount stored it in.
Status PostgresStore::findAccountByUuid(const std::string& uuidDigest, Account& account) {
    return readRow(FIND_BY_UUID, Params().bytes(uuidDigest),
                   [&](const Query& query) { takeAccount(query, account); });
}

Status PostgresStore::findAccountByName(const std::string& name, Account& account) {
    return readRow(FIND_BY_NAME, Params().text(name),
                   [&](const Query& query) { takeAccount(query, account); });
}

Status PostgresStore::findAccountById(int64_t gamerId, Account& account) {
    return readRow(FIND_BY_ID, Params().integer(gamerId),
                   [&](const Query& query) { takeAccount(query, account); });
}

Status PostgresStore::getReplay(int64_t runId, std::string& replay) {
    return readRow(GET_REPLAY, Params().integer(runId),
                   [&](const Query& query) { replay = query.text(0, 0); });
}

Status PostgresStore::banAccount(int64_t gamerId) { return write(BAN_ACCOUNT, Params().integer(gamerId)); }

// A counter without a row gives NOT_FOUND and leaves value alone, so the caller can tell it from a
// stored 0.
Status PostgresStore::getCounter(int64_t owner, int index, int64_t& value) {
    return readRow(GET_COUNTER, Params().integer(owner).integer(index),
                   [&](const Query& query) { value = query.integer(0, 0); });
}

Status PostgresStore::setCounter(int64_t owner, int index, int64_t value) {
    return write(SET_COUNTER, Params().integer(owner).integer(index).integer(value));
}

Status PostgresStore::getMessage(int64_t owner, int index, std::string& text) {
    return readRow(GET_MESSAGE, Params().integer(owner).integer(index),
                   [&](const Query& query) { text = query.text(0, 0); });
}

Status PostgresStore::setMessage(int64_t owner, int index, const std::string& text) {
    return write(SET_MESSAGE, Params().integer(owner).integer(index).text(text));
}

Status PostgresStore::changePoints(int64_t gamerId, int64_t delta, int64_t limit, const std::string& reason,
                                   int64_t at, int64_t& balance) {
    // One statement: the move, its bounds and its log line commit together.
    Lease lease(*this);
    // One attempt only, not read(): if the connection went after the change was committed, a
    // second run would apply delta twice.
    Connection* connection = lease.get();
    if (!connection) {
        return Status::FAILED;
    }
    Query query(*connection, CHANGE_POINTS,
                Params().integer(gamerId).integer(delta).integer(limit).text(reason).integer(at));
    if (!query.isOk()) {
        return Status::FAILED;
    }
    // No row back is NOT_FOUND, and balance keeps the caller's value.
    if (query.rows() == 0) {
        return Status::NOT_FOUND;
    }
    balance = query.integer(0, 0);
    return Status::OK;
}

// The new session is not put in mSessions here; the first findSession that reads it from the
// database does that.
Status PostgresStore::createSession(const std::string& tokenDigest, int64_t gamerId, int64_t expiresAtMs) {
    Lease lease(*this);
    Connection* connection = lease.get();
    if (!connection) {
        return Status::FAILED;
    }
    Query query(*connection, INSERT_SESSION,
                Params().bytes(tokenDigest).integer(gamerId).integer(expiresAtMs));
    return query.isOk() ? Status::OK : Status::FAILED;
}

Status PostgresStore::findSession(const std::string& tokenDigest, int64_t nowMs, int64_t& gamerId) {
    // A session changes only by its expiry, so one found stays valid until
    // then on every server: remembered, most requests save a round trip.
    {
        // Held for the lookup only, so a slow query below does not block requests whose session is
        // remembered.
        std::lock_guard<Server::Mutex> lock(mSessionsMutex);
        auto known = mSessions.find(tokenDigest);
        // A session ends at the very millisecond of its expiry: with expiresAtMs 5000 it is good
        // at 4999 and not at 5000. The database check below uses the same bound. An expired entry
        // falls through to that check.
        if (known != mSessions.end() && known->second.expiresAtMs > nowMs) {
            gamerId = known->second.gamerId;
            return Status::OK;
        }
    }
    int64_t expires = 0;
    Status status = read([&](Connection& connection) {
        Query query(connection, FIND_SESSION, Params().bytes(tokenDigest));
        if (!query.isOk()) {
            return Status::FAILED;
        }
        // Missing and expired sessions look the same to the caller.
        if (query.rows() == 0 || query.integer(0, 1) <= nowMs) {
            return Status::NOT_FOUND;
        }
        gamerId = query.integer(0, 0);
        expires = query.integer(0, 1);
        return Status::OK;
    });
    if (status == Status::OK) {
        std::lock_guard<Server::Mutex> lock(mSessionsMutex);
        // A full cache is emptied whole rather than by age. That bounds its memory and costs each
        // dropped session one more query on its next use.
        if (mSessions.size() >= SESSION_CACHE_SIZE) {
            mSessions.clear();
        }
        // Another thread may have stored the same session meanwhile; assigning simply overwrites
        // its entry.
        mSessions[tokenDigest] = KnownSession{gamerId, expires};
    }
    return status;
}

// mSessions needs no cleaning here, because findSession compares each entry's own expiry with the
// time.
Status PostgresStore::deleteExpiredSessions(int64_t nowMs) {
    return write(DELETE_EXPIRED, Params().integer(nowMs));
}

Status PostgresStore::endOldestSessions(int64_t gamerId, const std::string& keptDigest, int64_t keep) {
    Lease lease(*this);
    Connection* connection = lease.get();
    if (!connection) {
        return Status::FAILED;
    }
    // The session in keptDigest counts as one of those kept, hence the minus one: keep = 5 sends 4
    // for the others. keep should be at least 1, as 0 would send -1.
    Query query(*connection, END_OLDEST_SESSIONS,
                Params().integer(gamerId).bytes(keptDigest).integer(keep - 1));
    if (!query.isOk()) {
        return Status::FAILED;
    }
    // This instance stops taking them at once; another that has one in its
    // cache takes it until that entry's expiry.
    std::lock_guard<Server::Mutex> lock(mSessionsMutex);
    for (int row = 0; row < query.rows(); ++row) {
        std::string hex = query.text(row, 0);
        std::string digest;
        // The statement returns digests as hex while mSessions is keyed by raw bytes, so each pair
        // of digits becomes one byte: "4a6f" gives 0x4a, 0x6f. They must be plain digits, as
        // std::stoi throws on a pair such as "\x".
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            digest.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        }
        mSessions.erase(digest);
    }
    return Status::OK;
}

// The row holds only the run and its value; the player comes from the argument.
Status PostgresStore::getBest(int type, int64_t gamerId, Best& best) {
    return readRow(GET_BEST, Params().integer(type).integer(gamerId), [&](const Query& query) {
        best.runId = query.integer(0, 0);
        best.value = query.integer(0, 1);
        best.gamerId = gamerId;
    });
}

Status PostgresStore::getBestRun(int type, int64_t gamerId, Best& best, RankedRun& ranked) {
    return readRow(GET_BEST_RUN, Params().integer(type).integer(gamerId), [&](const Query& query) {
        takeRankedRun(query, 0, ranked);
        best.runId = ranked.runId;
        // The joined run fills columns 0 to 8, so the ranking value follows at 9.
        best.value = query.integer(0, 9);
        best.gamerId = gamerId;
    });
}

Status PostgresStore::getRankedRun(int64_t runId, RankedRun& ranked) {
    std::vector<RankedRun> rankeds;
    // OK promises one entry per id asked for, so rankeds[0] exists below; an unknown run comes
    // back as NOT_FOUND.
    Status status = getRankedRuns({runId}, rankeds);
    if (status == Status::OK) {
        ranked = std::move(rankeds[0]);
    }
    return status;
}

// All or nothing: if one id has no row, the result is NOT_FOUND and rankeds stays empty.
Status PostgresStore::getRankedRuns(const std::vector<int64_t>& runIds, std::vector<RankedRun>& rankeds) {
    rankeds.clear();
    if (runIds.empty()) {
        return Status::OK;
    }
    // Ids 7 and 9 become "{7,9}", a PostgreSQL array literal passed as one parameter, so one
    // prepared statement serves any number of ids. Digits need no quoting, unlike the text in
    // textArray.
    std::string array = "{";
    for (size_t i = 0; i < runIds.size(); ++i) {
        array += (i ? "," : "") + std::to_string(runIds[i]);
    }
    array += "}";
    // One query for the page; its rows come in any order, the page keeps the ids' order.
    return read([&](Connection& connection) {
        Query query(connection, GET_RANKED_RUNS, Params().text(array));
        if (!query.isOk()) {
            return Status::FAILED;
        }
        // Maps a run's id to its row, so each id is placed without searching all rows. An id asked
        // for twice is filled twice from the same row.
        std::unordered_map<int64_t, int> rowOf;
        for (int row = 0; row < query.rows(); ++row) {
            rowOf[query.integer(row, 0)] = row;
        }
        std::vector<RankedRun> found(runIds.size());
        for (size_t i = 0; i < runIds.size(); ++i) {
            auto at = rowOf.find(runIds[i]);
            if (at == rowOf.end()) {
                return Status::NOT_FOUND;
            }
            takeRankedRun(query, at->second, found[i]);
        }
        // Handed over only when complete; a repeated attempt starts with a fresh list.
        rankeds = std::move(found);
        return Status::OK;
    });
}

// A player without runs gives OK and an empty list, not NOT_FOUND.
Status PostgresStore::getRuns(int64_t gamerId, int64_t limit, std::vector<RankedRun>& runs) {
    runs.clear();
    return read([&](Connection& connection) {
        Query query(connection, LIST_RUNS, Params().integer(gamerId).integer(limit));
        if (!query.isOk()) {
            return Status::FAILED;
        }
        std::vector<RankedRun> found(static_cast<size_t>(query.rows()));
        for (int row = 0; row < query.rows(); ++row) {
            takeRankedRun(query, row, found[static_cast<size_t>(row)]);
        }
        runs = std::move(found);
        return Status::OK;
    });
}

Status PostgresStore::startPushWindow(int64_t gamerId, int64_t atMs) {
    return write(START_PUSH_WINDOW, Params().integer(gamerId).integer(atMs));
}

Status PostgresStore::getPushHistory(int64_t gamerId, PushHistory& history) {
    return readRow(GET_PUSH_HISTORY, Params().integer(gamerId), [&](const Query& query) {
        history.isBanned = query.text(0, 0) == "t";
        // A NULL window start reads as 0.
        history.windowStartMs = query.integer(0, 1);
    });
}

// The values follow the statement's order, with the rule before the scores. The run's replay is
// not passed on.
Status PostgresStore::addRefusedPush(int64_t gamerId, const Run& run, const std::string& rule) {
    return write(INSERT_REFUSED, Params()
                                     .integer(gamerId)
                                     .text(rule)
                                     .integer(run.score1)
                                     .integer(run.score2)
                                     .integer(run.score3)
                                     .integer(run.score4)
                                     .text(run.score5)
                                     .integer(run.modified));
}

// gamerId 0 asks for the refused pushes of all players.
Status PostgresStore::getRefusedPushes(int64_t gamerId, int64_t limit, std::vector<RefusedPush>& refused) {
    refused.clear();
    return read([&](Connection& connection) {
        Params params;
        // The limit comes first so that it is $1 in both statements. The player is added only for
        // the one that takes it, as PostgreSQL rejects a wrong number of parameters.
        params.integer(limit);
        if (gamerId != 0) {
            params.integer(gamerId);
        }
        Query query(connection, gamerId == 0 ? LIST_REFUSED : LIST_REFUSED_OF, params);
        if (!query.isOk()) {
            return Status::FAILED;
        }
        std::vector<RefusedPush> found(static_cast<size_t>(query.rows()));
        for (int row = 0; row < query.rows(); ++row) {
            RefusedPush& push = found[static_cast<size_t>(row)];
            push.id = query.integer(row, 0);
            push.gamerId = query.integer(row, 1);
            push.name = query.text(row, 2);
            push.rule = query.text(row, 3);
            // Four columns of the push itself come first, so the run takes columns 4 to 9.
            takeRun(query, row, 4, push.run);
        }
        refused = std::move(found);
        return Status::OK;
    });
}

Status PostgresStore::removeRuns(int64_t gamerId, int64_t& removedRuns) {
    // Tried once: a repeat after a removal that did commit could report a wrong count.
    Lease lease(*this);
    Connection* connection = lease.get();
    if (!connection) {
        return Status::FAILED;
    }
    Query query(*connection, REMOVE_RUNS, Params().integer(gamerId));
    // rows() is 0 for a failed query as well, so this one test covers errors too.
    if (query.rows() != 1) {
        return Status::FAILED;
    }
    removedRuns = query.integer(0, 0);
    return Status::OK;
}

// Nothing after seq is OK with an empty list.
Status PostgresStore::getRemovalsAfter(int64_t seq, std::vector<Removal>& removals) {
    removals.clear();
    return read([&](Connection& connection) {
        Query query(connection, REMOVALS_AFTER, Params().integer(seq));
        if (!query.isOk()) {
            return Status::FAILED;
        }
        for (int row = 0; row < query.rows(); ++row) {
            removals.push_back(Removal{query.integer(row, 0), static_cast<int>(query.integer(row, 1)),
                                       query.integer(row, 2), query.integer(row, 3)});
        }
        return Status::OK;
    });
}

Status PostgresStore::getLastRemoval(int64_t& seq) {
    return read([&](Connection& connection) {
        Query query(connection, LAST_REMOVAL, Params());
        // The statement has to return exactly one row even when there were no removals, or this
        // reports FAILED; a NULL in that row reads as 0.
        if (query.rows() != 1) {
            return Status::FAILED;
        }
        seq = query.integer(0, 0);
        return Status::OK;
    });
}

}  // namespace Storage
}  // namespace Server
