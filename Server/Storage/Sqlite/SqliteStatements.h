#pragma once

#include <string>
#include <vector>

#include "Server/Storage/StatementTable.h"

namespace Server {
namespace Storage {
namespace Sqlite {

enum StatementId {
    NAME_EXISTS,
    LOOK_ALIKE_EXISTS,
    NUMBER_EXISTS,
    INSERT_ACCOUNT,
    FIND_BY_UUID,
    GET_COUNTER,
    SET_COUNTER,
    GET_MESSAGE,
    SET_MESSAGE,
    GET_POINTS,
    SET_POINTS,
    LOG_POINTS,
    INSERT_SESSION,
    FIND_SESSION,
    DELETE_EXPIRED,
    END_OLDEST_SESSIONS,
    INSERT_RUN,
    SET_BEST,
    GET_BEST,
    GET_BESTS,
    GET_RANKED_RUN,
    EACH_BEST,
    FIND_BY_NAME,
    FIND_BY_ID,
    GET_REPLAY,
    BAN_ACCOUNT,
    LIST_RUNS,
    START_PUSH_WINDOW,
    SET_PUSH_WINDOW,
    GET_PUSH_HISTORY,
    INSERT_REFUSED,
    LIST_REFUSED,
    LIST_REFUSED_OF,
    LOG_REMOVALS,
    DELETE_BESTS,
    DELETE_RUNS,
    REMOVALS_AFTER,
    LAST_REMOVAL,
    GET_RANKED_RUNS,
    LOAD_ACCOUNT,
    BEGIN,
    COMMIT,
    ROLLBACK,
    SAVEPOINT,
    RELEASE,
    ROLLBACK_TO,
    STATEMENT_COUNT,
};

// A ranking page is one query: up to this many run ids, unused places NULL.
constexpr int PAGE_IDS = 100;

// Every statement of the store as {id, text}.
const std::vector<StatementText>& statementTable();

// The texts by id, checked once; false (with why) when the table misses an
// id or has one twice. The store does not open then.
bool checkStatements(std::string& error);

// The text of a statement; only after checkStatements succeeded.
const char* statementText(StatementId id);

}  // namespace Sqlite
}  // namespace Storage
}  // namespace Server
