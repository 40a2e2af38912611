/*
 * Runs the store's statements on accounts, sessions, points, runs and removals, and turns SQLite's
 * result codes into Status values. Most reads go through useReadStatement, which lends a prepared
 * statement of a locked reader or of the writer's connection; readRow stops at the first row and
 * readRows goes on to the last. Changes run inside write(), so that steps which belong together
 * succeed or fail as one. Results leave through reference parameters, to be used only when the
 * status is OK. Parameters count from 1 and columns from 0, and both must match the order in each
 * statement's SQL.
 */
#include <sqlite3.h>

#include <algorithm>

#include "Server/Storage/Sqlite/SqliteStore.h"
#include "Server/Text/PlayerName.h"

namespace Server {
namespace Storage {

using namespace Sqlite;

namespace {

void bindInt(sqlite3_stmt* s, int index, int64_t value) { sqlite3_bind_int64(s, index, value); }

// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary may be passed, as
// loadPlayers does with a look-alike key. The explicit size spares SQLite the search for a
// terminating zero.
void bindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Digests go in as blobs because their columns are declared BLOB: SQLite never finds a text equal
// to a blob, even with the same bytes, so a digest bound as text would match no row.
void bindBlob(sqlite3_stmt* s, int index, const std::string& bytes) {
    sqlite3_bind_blob(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// The text is asked for before its length, since the first call may convert the value and the
// second then gives the size of the result. The bytes are copied because SQLite's pointer dies
// with the next step or reset. NULL becomes an empty string.
std::string columnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    int length = sqlite3_column_bytes(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length))
                : std::string();
}

// A run's numbers, hero and time sit in six columns or parameters in a row,
// from the given one on, in every statement that carries one.
void bindRun(sqlite3_stmt* s, int first, const Run& run) {
    // With first 2, as in INSERT_RUN, the six take parameters 2 to 7 and leave 8 for the replay;
    // with first 3, as in INSERT_REFUSED, they take 3 to 8.
    bindInt(s, first, run.score1);
    bindInt(s, first + 1, run.score2);
    bindInt(s, first + 2, run.score3);
    bindInt(s, first + 3, run.score4);
    bindText(s, first + 4, run.score5);
    bindInt(s, first + 5, run.modified);
}

// Mirrors bindRun column by column, so the two must change together. The run's replay is not among
// the six and stays as it was.
void takeRun(sqlite3_stmt* s, int first, Run& run) {
    run.score1 = sqlite3_column_int64(s, first);
    run.score2 = sqlite3_column_int64(s, first + 1);
    run.score3 = sqlite3_column_int64(s, first + 2);
    run.score4 = sqlite3_column_int64(s, first + 3);
    run.score5 = columnText(s, first + 4);
    run.modified = sqlite3_column_int64(s, first + 5);
}

// An account's id, number, name and ban, the four columns every account
// look-up reads.
void takeAccount(sqlite3_stmt* s, Account& account) {
    account.id = sqlite3_column_int64(s, 0);
    account.gamerNumber = sqlite3_column_int64(s, 1);
    account.name = columnText(s, 2);
    account.isBanned = sqlite3_column_int64(s, 3) != 0;
}

}  // namespace

// Lends the statement to use, already reset and without bindings, and passes its code back. The
// row is gone once this returns, so use must copy what it wants to keep.
template <typename Use>
int SqliteStore::useReadStatement(StatementId id, const Use& use) {
    // SQLITE_MISUSE is neither SQLITE_ROW nor SQLITE_DONE, so the callers report a closed store as
    // FAILED.
    if (!mIsOpen) {
        return SQLITE_MISUSE;
    }
    // The readers stay the same from open to close. A statement that they do
    // not prepare, and every read of a memory database, runs on the writer's
    // connection and so waits for its lock.
    std::unique_lock<Server::Mutex> lock(mMutex, std::defer_lock);
    sqlite3_stmt* s = mStatements[id];
    Reader* reader = nullptr;
    bool isShared = false;
    // The first reader answers for all of them, which holds only while every reader prepares the
    // same set of statements.
    if (!mReaders.empty() && mReaders.front()->mStatements[id]) {
        // While tShared names this store, its reads use one reader inside one transaction, so that
        // they all see the same state of the database. The first read picks the reader and begins;
        // later ones find it in tShared and do not lock it again.
        if (tShared.store == this) {
            if (!tShared.reader) {
                // The transaction begins with the first read, as without BEGIN.
                Reader* taken = lockReader();
                bool isBegun = sqlite3_step(taken->mpBegin) == SQLITE_DONE;
                // Reset whatever the step returned, so that the same BEGIN can run again for a
                // later transaction.
                sqlite3_reset(taken->mpBegin);
                if (isBegun) {
                    tShared.reader = taken;
                } else {
                    // Without a transaction the reader is given back and tShared stays empty: this
                    // read takes a reader for itself below, and the next one tries to begin again.
                    mReadersInUse.fetch_sub(1, std::memory_order_relaxed);
                    taken->mMutex.unlock();
                }
            }
            reader = tShared.reader;
            isShared = reader != nullptr;
        }
        if (!reader) {
            reader = lockReader();
        }
        // The statement must come from the reader that was locked, since that reader's mutex is
        // what keeps other threads off it.
        s = reader->mStatements[id];
    } else {
        lock.lock();
    }
    sqlite3_reset(s);
    // Parameters that use does not bind are NULL, not left over from the last call. The short last
    // page of getRankedRuns relies on this.
    sqlite3_clear_bindings(s);
    int code = use(s);
    // A SELECT stopped at a row keeps its read transaction open until it is reset, and readRow
    // stops at one. The reset comes before the unlock, as another thread may take the statement
    // right after it.
    sqlite3_reset(s);
    // A shared reader stays locked with its transaction open for the reads that follow; only one
    // taken for this read alone is given back.
    if (reader && !isShared) {
        mReadersInUse.fetch_sub(1, std::memory_order_relaxed);
        reader->mMutex.unlock();
    }
    return code;
}

// Steps once and returns SQLite's own code: SQLITE_ROW after take has seen the row, SQLITE_DONE
// when there is none, anything else for an error. Further rows are never looked at.
template <typename Bind, typename Take>
int SqliteStore::readRow(StatementId id, const Bind& bind, const Take& take) {
    return useReadStatement(id, [&](sqlite3_stmt* s) {
        bind(s);
        int code = sqlite3_step(s);
        if (code == SQLITE_ROW) {
            take(s);
        }
        return code;
    });
}

// No row at all is OK here, so callers that must tell it apart keep a flag of their own. An error
// may come after take has already seen some rows.
template <typename Bind, typename Take>
Status SqliteStore::readRows(StatementId id, const Bind& bind, const Take& take) {
    int code = useReadStatement(id, [&](sqlite3_stmt* s) {
        bind(s);
        int step;
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
            take(s);
        }
        return step;
    });
    return code == SQLITE_DONE ? Status::OK : Status::FAILED;
}

// Wraps a single statement in a write of its own. The status says only whether it ran, not how
// many rows it touched.
template <typename Bind>
Status SqliteStore::writeRow(StatementId id, const Bind& bind) {
    return write([&] {
        bind(statement(id));
        return runStatement(id) ? Status::OK : Status::FAILED;
    });
}

// The checks share one write with the insert, so what they found still holds when the row goes in.
// Their order decides the answer: with both name and number in use, the caller hears NAME_TAKEN.
// The digest has no check of its own, so a duplicate fails the insert on its UNIQUE column and
// gives FAILED.
Status SqliteStore::createAccount(const std::string& name, int64_t gamerNumber, const std::string& uuidDigest,
                                  Account& account) {
    return write([&] {
        bindText(statement(NAME_EXISTS), 1, name);
        if (exists(NAME_EXISTS)) {
            return Status::NAME_TAKEN;
        }
        const std::string key = PlayerName::lookAlikeKey(name);
        bindText(statement(LOOK_ALIKE_EXISTS), 1, key);
        if (exists(LOOK_ALIKE_EXISTS)) {
            return Status::NAME_TAKEN;
        }
        bindInt(statement(NUMBER_EXISTS), 1, gamerNumber);
        if (exists(NUMBER_EXISTS)) {
            return Status::NUMBER_TAKEN;
        }
        sqlite3_stmt* s = statement(INSERT_ACCOUNT);
        bindInt(s, 1, gamerNumber);
        bindText(s, 2, name);
        bindBlob(s, 3, uuidDigest);
        bindText(s, 4, key);
        if (!runStatement(INSERT_ACCOUNT)) {
            return Status::FAILED;
        }
        // Read before anything else is inserted on this connection, as the next insert would
        // replace it. Only the id, number and name are filled in; isBanned keeps the caller's
        // value.
        account.id = sqlite3_last_insert_rowid(mpDatabase);
        account.gamerNumber = gamerNumber;
        account.name = name;
        return Status::OK;
    });
}

Status SqliteStore::findAccountByUuid(const std::string& uuidDigest, Account& account) {
    int code = readRow(
        FIND_BY_UUID, [&](sqlite3_stmt* s) { bindBlob(s, 1, uuidDigest); },
        [&](sqlite3_stmt* s) { takeAccount(s, account); });
    // The single-row look-ups share this mapping: a row is OK, the end without a row is NOT_FOUND,
    // and any other code, a closed store's included, is FAILED.
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

// Steps to the end even after a match, so an error behind the row is still reported, although
// account has been filled by then.
Status SqliteStore::findAccountByName(const std::string& name, Account& account) {
    bool isFound = false;
    Status status = readRows(
        FIND_BY_NAME, [&](sqlite3_stmt* s) { bindText(s, 1, name); },
        [&](sqlite3_stmt* s) {
            isFound = true;
            takeAccount(s, account);
        });
    return status != Status::OK ? status : isFound ? Status::OK : Status::NOT_FOUND;
}

Status SqliteStore::findAccountById(int64_t gamerId, Account& account) {
    bool isFound = false;
    Status status = readRows(
        FIND_BY_ID, [&](sqlite3_stmt* s) { bindInt(s, 1, gamerId); },
        [&](sqlite3_stmt* s) {
            isFound = true;
            takeAccount(s, account);
        });
    return status != Status::OK ? status : isFound ? Status::OK : Status::NOT_FOUND;
}

// NOT_FOUND means that the query gave no row; a row with an empty replay is still OK.
Status SqliteStore::getReplay(int64_t runId, std::string& replay) {
    int code = readRow(
        GET_REPLAY, [&](sqlite3_stmt* s) { bindInt(s, 1, runId); },
        [&](sqlite3_stmt* s) { replay = columnText(s, 0); });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

Status SqliteStore::banAccount(int64_t gamerId) {
    return writeRow(BAN_ACCOUNT, [&](sqlite3_stmt* s) { bindInt(s, 1, gamerId); });
}

// Without a row, value is left alone, so a caller can put its default there beforehand.
Status SqliteStore::getCounter(int64_t owner, int index, int64_t& value) {
    int code = readRow(
        GET_COUNTER,
        [&](sqlite3_stmt* s) {
            bindInt(s, 1, owner);
            bindInt(s, 2, index);
        },
        [&](sqlite3_stmt* s) { value = sqlite3_column_int64(s, 0); });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

Status SqliteStore::setCounter(int64_t owner, int index, int64_t value) {
    return writeRow(SET_COUNTER, [&](sqlite3_stmt* s) {
        bindInt(s, 1, owner);
        bindInt(s, 2, index);
        bindInt(s, 3, value);
    });
}

Status SqliteStore::getMessage(int64_t owner, int index, std::string& text) {
    int code = readRow(
        GET_MESSAGE,
        [&](sqlite3_stmt* s) {
            bindInt(s, 1, owner);
            bindInt(s, 2, index);
        },
        [&](sqlite3_stmt* s) { text = columnText(s, 0); });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

Status SqliteStore::setMessage(int64_t owner, int index, const std::string& text) {
    return writeRow(SET_MESSAGE, [&](sqlite3_stmt* s) {
        bindInt(s, 1, owner);
        bindInt(s, 2, index);
        bindText(s, 3, text);
    });
}

// Balance and log entry are written together, so the log accounts for each change made here.
// NOT_FOUND stands for an unknown account and also for a change that would leave the range, with
// nothing written in either case.
Status SqliteStore::changePoints(int64_t gamerId, int64_t delta, int64_t limit, const std::string& reason,
                                 int64_t at, int64_t& balance) {
    return write([&] {
        sqlite3_stmt* s = statement(GET_POINTS);
        bindInt(s, 1, gamerId);
        int code = sqlite3_step(s);
        int64_t current = code == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        // The balance is copied out first, because the reset discards the row; without the reset
        // the SELECT would still be active during the updates below.
        sqlite3_reset(s);
        if (code != SQLITE_ROW) {
            return code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
        }
        // Both operands stay within [0, limit] and |delta| <= limit, so no overflow.
        int64_t next = current + delta;
        // Both ends are allowed. With limit 100, a balance of 80 and a delta of 20 give 100 and
        // pass; a balance of 30 and a delta of -50 give -20 and are refused.
        if (next < 0 || next > limit) {
            return Status::NOT_FOUND;
        }
        s = statement(SET_POINTS);
        bindInt(s, 1, gamerId);
        bindInt(s, 2, next);
        bool isDone = runStatement(SET_POINTS);
        s = statement(LOG_POINTS);
        bindInt(s, 1, gamerId);
        bindInt(s, 2, delta);
        bindText(s, 3, reason);
        bindInt(s, 4, at);
        // The log entry is not attempted when the balance could not be set, and either failure
        // fails the whole write.
        if (!isDone || !runStatement(LOG_POINTS)) {
            return Status::FAILED;
        }
        balance = next;
        return Status::OK;
    });
}

Status SqliteStore::createSession(const std::string& tokenDigest, int64_t gamerId, int64_t expiresAtMs) {
    return writeRow(INSERT_SESSION, [&](sqlite3_stmt* s) {
        bindBlob(s, 1, tokenDigest);
        bindInt(s, 2, gamerId);
        bindInt(s, 3, expiresAtMs);
    });
}

// Expiry is judged here, not left to deleteExpiredSessions, so a session stops working on time
// however seldom that one runs. An expired session still writes gamerId, which counts only with
// OK.
Status SqliteStore::findSession(const std::string& tokenDigest, int64_t nowMs, int64_t& gamerId) {
    bool isLive = false;
    int code = readRow(
        FIND_SESSION, [&](sqlite3_stmt* s) { bindBlob(s, 1, tokenDigest); },
        [&](sqlite3_stmt* s) {
            gamerId = sqlite3_column_int64(s, 0);
            // The expiry moment itself is already too late: a session that expires at 5000 is live
            // at 4999 and not at 5000.
            isLive = sqlite3_column_int64(s, 1) > nowMs;
        });
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        return Status::FAILED;
    }
    return isLive ? Status::OK : Status::NOT_FOUND;
}

Status SqliteStore::deleteExpiredSessions(int64_t nowMs) {
    return writeRow(DELETE_EXPIRED, [&](sqlite3_stmt* s) { bindInt(s, 1, nowMs); });
}

Status SqliteStore::endOldestSessions(int64_t gamerId, const std::string& keptDigest, int64_t keep) {
    return writeRow(END_OLDEST_SESSIONS, [&](sqlite3_stmt* s) {
        bindInt(s, 1, gamerId);
        bindBlob(s, 2, keptDigest);
        // The session of keptDigest takes one of the places, so the statement gets the number of
        // others: a keep of 5 passes 4.
        bindInt(s, 3, keep - 1);
    });
}

// Stores the run, the bests it improved and the push window in one write, so no best can point to
// a run that was not stored. Which types improved is the caller's decision; the values are not
// compared with the old bests here.
Status SqliteStore::addRun(int64_t gamerId, const Run& run, const int64_t (&values)[RANKING_TYPE_COUNT],
                           unsigned improvedTypes, int64_t& runId) {
    return write([&] {
        sqlite3_stmt* s = statement(INSERT_RUN);
        bindInt(s, 1, gamerId);
        bindRun(s, 2, run);
        bindText(s, 8, run.replay);
        bool isDone = runStatement(INSERT_RUN);
        // Taken straight after the insert, before other statements run. After a failed insert it
        // is meaningless, but then isDone keeps it from being used.
        int64_t id = sqlite3_last_insert_rowid(mpDatabase);
        for (int type = 1; isDone && type <= RANKING_TYPE_COUNT; ++type) {
            // Bit type - 1 stands for a type: improvedTypes 5, binary 101, writes types 1 and 3
            // from values[0] and values[2] and skips the others.
            if ((improvedTypes & (1u << (type - 1))) == 0) {
                continue;
            }
            s = statement(SET_BEST);
            bindInt(s, 1, type);
            bindInt(s, 2, gamerId);
            bindInt(s, 3, id);
            bindInt(s, 4, values[type - 1]);
            isDone = runStatement(SET_BEST);
        }
        if (isDone) {
            s = statement(SET_PUSH_WINDOW);
            bindInt(s, 1, gamerId);
            // The run's time is in seconds and the window in milliseconds, so 1700 is stored as
            // 1700000. startPushWindow takes milliseconds already.
            bindInt(s, 2, run.modified * 1000);
            isDone = runStatement(SET_PUSH_WINDOW);
        }
        if (!isDone) {
            return Status::FAILED;
        }
        runId = id;
        return Status::OK;
    });
}

// Sets the run id and value only; what else best holds stays as the caller left it.
Status SqliteStore::getBest(int type, int64_t gamerId, Best& best) {
    int code = readRow(
        GET_BEST,
        [&](sqlite3_stmt* s) {
            bindInt(s, 1, type);
            bindInt(s, 2, gamerId);
        },
        [&](sqlite3_stmt* s) {
            best.runId = sqlite3_column_int64(s, 0);
            best.value = sqlite3_column_int64(s, 1);
        });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

// Type n goes to index n - 1 of both arrays. The flags are cleared first, and an entry of bests
// means something only where its flag is true.
Status SqliteStore::getBests(int64_t gamerId, Best (&bests)[RANKING_TYPE_COUNT],
                             bool (&isFound)[RANKING_TYPE_COUNT]) {
    for (bool& found : isFound) {
        found = false;
    }
    return readRows(
        GET_BESTS, [&](sqlite3_stmt* s) { bindInt(s, 1, gamerId); },
        [&](sqlite3_stmt* s) {
            int64_t type = sqlite3_column_int64(s, 0);
            // A row of a type outside the range would index past the arrays, so it is passed over.
            if (type >= 1 && type <= RANKING_TYPE_COUNT) {
                bests[type - 1].runId = sqlite3_column_int64(s, 1);
                bests[type - 1].value = sqlite3_column_int64(s, 2);
                isFound[type - 1] = true;
            }
        });
}

// Expects the gamer's id, the name and then the run in columns 2 to 7. The run id is passed in
// because its place is not common to the statements: getRankedRun knows it already and
// getRankedRuns finds it in column 8.
void SqliteStore::takeRankedRun(sqlite3_stmt* s, int64_t runId, RankedRun& ranked) {
    ranked.runId = runId;
    ranked.gamerId = sqlite3_column_int64(s, 0);
    ranked.name = columnText(s, 1);
    takeRun(s, 2, ranked.run);
}

Status SqliteStore::getRankedRun(int64_t runId, RankedRun& ranked) {
    int code = readRow(
        GET_RANKED_RUN, [&](sqlite3_stmt* s) { bindInt(s, 1, runId); },
        [&](sqlite3_stmt* s) { takeRankedRun(s, runId, ranked); });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

// Fills rankeds in the order of runIds, all or nothing: one id without a row empties the list and
// gives NOT_FOUND. No ids at all give OK and an empty list.
Status SqliteStore::getRankedRuns(const std::vector<int64_t>& runIds, std::vector<RankedRun>& rankeds) {
    rankeds.assign(runIds.size(), RankedRun());
    std::vector<bool> isFound(runIds.size(), false);
    // One query per hundred ids (a page is at most that), its rows in any order.
    for (size_t first = 0; first < runIds.size(); first += PAGE_IDS) {
        // With pages of 100, 250 ids are read as 0 to 99, 100 to 199 and 200 to 249.
        size_t end = std::min(runIds.size(), first + PAGE_IDS);
        Status status = readRows(
            GET_RANKED_RUNS,
            [&](sqlite3_stmt* s) {
                for (size_t i = first; i < end; ++i) {
                    // Each page starts again at parameter 1: on the second page, i = 100 and first
                    // = 100 give 1.
                    bindInt(s, static_cast<int>(i - first + 1), runIds[i]);
                }
            },
            [&](sqlite3_stmt* s) {
                int64_t runId = sqlite3_column_int64(s, 8);
                // The search does not stop at the first match, so an id that is listed twice gets
                // its run in both places.
                for (size_t i = first; i < end; ++i) {
                    if (runIds[i] == runId) {
                        takeRankedRun(s, runId, rankeds[i]);
                        isFound[i] = true;
                    }
                }
            });
        if (status != Status::OK) {
            rankeds.clear();
            return status;
        }
    }
    for (bool found : isFound) {
        if (!found) {
            rankeds.clear();
            return Status::NOT_FOUND;
        }
    }
    return Status::OK;
}

// Walks the bests on the writer's connection with the lock held throughout, so a slow visit holds
// up whatever else needs that connection. When this returns FAILED, visit may already have been
// called for some of the bests.
Status SqliteStore::forEachBest(int type, const std::function<void(const Best&)>& visit) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    if (!mpDatabase) {
        return Status::FAILED;
    }
    sqlite3_stmt* s = statement(EACH_BEST);
    bindInt(s, 1, type);
    int code;
    while ((code = sqlite3_step(s)) == SQLITE_ROW) {
        visit(Best{sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2)});
    }
    sqlite3_reset(s);
    return code == SQLITE_DONE ? Status::OK : Status::FAILED;
}

// A player without runs gives OK and an empty list. The run id comes first in these rows, which
// moves the run to columns 3 to 8, so takeRankedRun does not fit.
Status SqliteStore::getRuns(int64_t gamerId, int64_t limit, std::vector<RankedRun>& runs) {
    runs.clear();
    return readRows(
        LIST_RUNS,
        [&](sqlite3_stmt* s) {
            bindInt(s, 1, gamerId);
            bindInt(s, 2, limit);
        },
        [&](sqlite3_stmt* s) {
            RankedRun ranked;
            ranked.runId = sqlite3_column_int64(s, 0);
            ranked.gamerId = sqlite3_column_int64(s, 1);
            ranked.name = columnText(s, 2);
            takeRun(s, 3, ranked.run);
            runs.push_back(std::move(ranked));
        });
}

Status SqliteStore::startPushWindow(int64_t gamerId, int64_t atMs) {
    return writeRow(START_PUSH_WINDOW, [&](sqlite3_stmt* s) {
        bindInt(s, 1, gamerId);
        bindInt(s, 2, atMs);
    });
}

// The ban and the window start come from one row and so describe the same moment.
Status SqliteStore::getPushHistory(int64_t gamerId, PushHistory& history) {
    int code = readRow(
        GET_PUSH_HISTORY, [&](sqlite3_stmt* s) { bindInt(s, 1, gamerId); },
        [&](sqlite3_stmt* s) {
            history.isBanned = sqlite3_column_int64(s, 0) != 0;
            history.windowStartMs = sqlite3_column_int64(s, 1);
        });
    return code == SQLITE_ROW ? Status::OK : code == SQLITE_DONE ? Status::NOT_FOUND : Status::FAILED;
}

// The run's time lands in parameter 8, the last of the six. Its replay is not kept, as the table
// of refused pushes has no column for it.
Status SqliteStore::addRefusedPush(int64_t gamerId, const Run& run, const std::string& rule) {
    return writeRow(INSERT_REFUSED, [&](sqlite3_stmt* s) {
        bindInt(s, 1, gamerId);
        bindText(s, 2, rule);
        bindRun(s, 3, run);
    });
}

// A gamerId of 0 asks for the refused pushes of all players. The limit is the first parameter of
// both statements, so only the second one depends on the choice.
Status SqliteStore::getRefusedPushes(int64_t gamerId, int64_t limit, std::vector<RefusedPush>& refused) {
    refused.clear();
    return readRows(
        gamerId == 0 ? LIST_REFUSED : LIST_REFUSED_OF,
        [&](sqlite3_stmt* s) {
            bindInt(s, 1, limit);
            if (gamerId != 0) {
                bindInt(s, 2, gamerId);
            }
        },
        [&](sqlite3_stmt* s) {
            RefusedPush push;
            push.id = sqlite3_column_int64(s, 0);
            push.gamerId = sqlite3_column_int64(s, 1);
            push.name = columnText(s, 2);
            push.rule = columnText(s, 3);
            takeRun(s, 4, push.run);
            refused.push_back(std::move(push));
        });
}

// The order matters: the removed bests must be logged while they still exist, and the runs go last
// for the count below. A failure at any step fails all three.
Status SqliteStore::removeRuns(int64_t gamerId, int64_t& removedRuns) {
    return write([&] {
        for (StatementId id : {LOG_REMOVALS, DELETE_BESTS, DELETE_RUNS}) {
            bindInt(statement(id), 1, gamerId);
            if (!runStatement(id)) {
                return Status::FAILED;
            }
        }
        // Counts the rows of the latest statement alone, so DELETE_RUNS has to stay last in the
        // list. A player without runs gives 0 and OK.
        removedRuns = sqlite3_changes(mpDatabase);
        return Status::OK;
    });
}

// Each read asks for the entry after the last one taken. From seq 7, with entries 8 and 9 in the
// log, it takes 8, then 9, and ends when nothing follows 9. Outside a shared read, entries added
// meanwhile are picked up too.
Status SqliteStore::getRemovalsAfter(int64_t seq, std::vector<Removal>& removals) {
    removals.clear();
    // One row per step on a reader: the common answer is no row at all.
    int code = SQLITE_ROW;
    int64_t after = seq;
    while (code == SQLITE_ROW) {
        Removal removal;
        code = readRow(
            REMOVALS_AFTER, [&](sqlite3_stmt* s) { bindInt(s, 1, after); },
            [&](sqlite3_stmt* s) {
                removal.seq = sqlite3_column_int64(s, 0);
                removal.type = static_cast<int>(sqlite3_column_int64(s, 1));
                removal.runId = sqlite3_column_int64(s, 2);
                removal.value = sqlite3_column_int64(s, 3);
            });
        if (code == SQLITE_ROW) {
            // Moves the starting point on; otherwise the next read would return the same entry and
            // the loop would not end.
            after = removal.seq;
            removals.push_back(removal);
        }
    }
    return code == SQLITE_DONE ? Status::OK : Status::FAILED;
}

// No row counts as a failure here, unlike in the look-ups above, so LAST_REMOVAL has to give a row
// even for an empty log. A NULL in it reads as 0.
Status SqliteStore::getLastRemoval(int64_t& seq) {
    int code = readRow(
        LAST_REMOVAL, [](sqlite3_stmt*) {}, [&](sqlite3_stmt* s) { seq = sqlite3_column_int64(s, 0); });
    return code == SQLITE_ROW ? Status::OK : Status::FAILED;
}

// Creates count accounts, each with one run that is its best in every type. There are no checks as
// in createAccount: a name, number, digest or key already in use breaks a UNIQUE rule and fails
// the whole load. On OK, gamerIds[i] belongs to the player that make filled for i.
Status SqliteStore::loadPlayers(size_t count, const std::function<void(size_t, LoadedPlayer&)>& make,
                                std::vector<int64_t>& gamerIds) {
    std::vector<int64_t> ids;
    ids.reserve(count);
    // One write, so one transaction: a failure leaves no player of the load.
    Status status = write([&] {
        // One object serves all players, so whatever make does not set carries over from the
        // player before.
        LoadedPlayer player;
        for (size_t i = 0; i < count; ++i) {
            make(i, player);
            sqlite3_stmt* s = statement(LOAD_ACCOUNT);
            bindInt(s, 1, player.gamerNumber);
            bindText(s, 2, player.name);
            bindBlob(s, 3, player.uuidDigest);
            bindText(s, 4, PlayerName::lookAlikeKey(player.name));
            if (!runStatement(LOAD_ACCOUNT)) {
                return Status::FAILED;
            }
            // Must be read before the run is inserted, since that insert replaces the connection's
            // last row id with the run's.
            const int64_t gamerId = sqlite3_last_insert_rowid(mpDatabase);
            s = statement(INSERT_RUN);
            bindInt(s, 1, gamerId);
            bindRun(s, 2, player.run);
            bindText(s, 8, player.run.replay);
            if (!runStatement(INSERT_RUN)) {
                return Status::FAILED;
            }
            const int64_t runId = sqlite3_last_insert_rowid(mpDatabase);
            for (int type = 1; type <= RANKING_TYPE_COUNT; ++type) {
                s = statement(SET_BEST);
                bindInt(s, 1, type);
                bindInt(s, 2, gamerId);
                bindInt(s, 3, runId);
                bindInt(s, 4, player.values[type - 1]);
                if (!runStatement(SET_BEST)) {
                    return Status::FAILED;
                }
            }
            ids.push_back(gamerId);
        }
        return Status::OK;
    });
    // The ids are handed over on the status of the whole write rather than inside it, so after any
    // failure gamerIds is still what the caller passed.
    if (status == Status::OK) {
        gamerIds = std::move(ids);
    }
    return status;
}

}  // namespace Storage
}  // namespace Server
