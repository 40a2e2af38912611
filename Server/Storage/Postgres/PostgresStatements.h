#pragma once

#include <string>
#include <vector>

#include "Server/Storage/StatementTable.h"

namespace Server {
namespace Storage {
namespace Postgres {

enum StatementId {
    INSERT_ACCOUNT,
    NAME_EXISTS,
    LOOK_ALIKE_EXISTS,
    NUMBER_EXISTS,
    FIND_BY_UUID,
    GET_COUNTER,
    SET_COUNTER,
    GET_MESSAGE,
    SET_MESSAGE,
    CHANGE_POINTS,
    INSERT_SESSION,
    FIND_SESSION,
    DELETE_EXPIRED,
    END_OLDEST_SESSIONS,
    ADD_RUNS,
    GET_BEST,
    GET_RANKED_RUNS,
    EACH_BEST,
    EACH_BEST_SINCE,
    FIND_BY_NAME,
    FIND_BY_ID,
    GET_REPLAY,
    BAN_ACCOUNT,
    LIST_RUNS,
    START_PUSH_WINDOW,
    GET_PUSH_HISTORY,
    INSERT_REFUSED,
    LIST_REFUSED,
    LIST_REFUSED_OF,
    REMOVE_RUNS,
    REMOVALS_AFTER,
    LAST_REMOVAL,
    GET_BEST_RUN,
    EACH_BEST_RUN,
    EACH_BEST_RUN_SINCE,
    LOAD_PLAYERS,
    STATEMENT_COUNT,
};

// Every statement of the store as {id, text}; each is prepared on every
// connection under the name "s" and its id.
const std::vector<StatementText>& statementTable();

// The texts by id, checked once; false (with why) when the table misses an
// id or has one twice. The store does not open then.
bool checkStatements(std::string& error);

// The text of a statement; only after checkStatements succeeded.
const char* statementText(StatementId id);

}  // namespace Postgres
}  // namespace Storage
}  // namespace Server
