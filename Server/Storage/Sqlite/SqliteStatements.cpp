/*
 * Holds the SQL text of the store's statements and finds it by StatementId. The table is built on
 * first use, an index is made over it, and checkStatements() and statementText() both go through
 * that index. Rows are found by id and not by position: the table has NUMBER_EXISTS before
 * LOOK_ALIKE_EXISTS, the enum the other way round. The texts bind by number and are read by
 * column, so changing a ?n or a column list means changing the code that binds or reads it.
 */
#include "Server/Storage/Sqlite/SqliteStatements.h"

namespace Server {
namespace Storage {
namespace Sqlite {

namespace {

// Builds the ranking page query with its PAGE_IDS places. A NULL in an IN list matches no row, so
// a page of 3 ids binds ?1 to ?3 and leaves ?4 to ?100 NULL. Without an ORDER BY the rows come in
// no promised order, and an id given twice yields one row; r.id is therefore selected too, and
// last, so that the eight columns before it stand as in GET_RANKED_RUN.
std::string makePageSql() {
    std::string sql =
        "SELECT r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified, r.id "
        "FROM runs r JOIN gamers g ON g.id = r.gamer_id WHERE r.id IN (?1";
    // Starts at 2 because ?1 is already in the literal; the last place added is ?100.
    for (int i = 2; i <= PAGE_IDS; ++i) {
        sql += ", ?" + std::to_string(i);
    }
    return sql + ")";
}

// A function-local static is built by the first caller, even with several threads, and only after
// the table it is made from.
const IndexedStatements& index() {
    static const IndexedStatements made(statementTable(), STATEMENT_COUNT);
    return made;
}

}  // namespace

// Run ids grow with time (AUTOINCREMENT never reuses one), so the smaller run
// id of two equal bests is the one reached first.
const std::vector<StatementText>& statementTable() {
    // Must be static and come before TABLE: the page row takes a pointer to its characters, which
    // have to stay valid as long as the table is used.
    static const std::string PAGE_SQL = makePageSql();
    // Some texts depend on order or on a guard. LOG_REMOVALS copies from ranking_bests, so it has
    // to run before DELETE_BESTS empties those rows. START_PUSH_WINDOW changes a row only while
    // push_since is 0, so a repeated start keeps the first time. END_OLDEST_SESSIONS spares the
    // session ?2 and the ?3 others that expire last: of five sessions with ?3 = 2, three stay and
    // two go. LIST_REFUSED_OF keeps the limit at ?1, as in LIST_REFUSED, and adds the gamer as ?2.
    static const std::vector<StatementText> TABLE = {
        {NAME_EXISTS, "SELECT 1 FROM gamers WHERE name = ?1"},
        {NUMBER_EXISTS, "SELECT 1 FROM gamers WHERE gamer_number = ?1"},
        {LOOK_ALIKE_EXISTS, "SELECT 1 FROM gamers WHERE name_key = ?1"},
        {INSERT_ACCOUNT,
         "INSERT INTO gamers(gamer_number, name, uuid_digest, name_key) VALUES(?1, ?2, ?3, ?4)"},
        {FIND_BY_UUID, "SELECT id, gamer_number, name, banned FROM gamers WHERE uuid_digest = ?1"},
        {GET_COUNTER, "SELECT value FROM counters WHERE owner = ?1 AND idx = ?2"},
        {SET_COUNTER,
         "INSERT INTO counters(owner, idx, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(owner, idx) DO UPDATE SET value = excluded.value"},
        {GET_MESSAGE, "SELECT value FROM messages WHERE owner = ?1 AND idx = ?2"},
        {SET_MESSAGE,
         "INSERT INTO messages(owner, idx, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(owner, idx) DO UPDATE SET value = excluded.value"},
        {GET_POINTS, "SELECT points FROM gamers WHERE id = ?1"},
        {SET_POINTS, "UPDATE gamers SET points = ?2 WHERE id = ?1"},
        {LOG_POINTS, "INSERT INTO point_log(gamer_id, delta, reason, at) VALUES(?1, ?2, ?3, ?4)"},
        {INSERT_SESSION, "INSERT INTO sessions(token_digest, gamer_id, expires) VALUES(?1, ?2, ?3)"},
        {FIND_SESSION, "SELECT gamer_id, expires FROM sessions WHERE token_digest = ?1"},
        {DELETE_EXPIRED, "DELETE FROM sessions WHERE expires <= ?1"},
        {END_OLDEST_SESSIONS,
         "DELETE FROM sessions WHERE gamer_id = ?1 AND token_digest <> ?2 AND token_digest NOT IN "
         "(SELECT token_digest FROM sessions WHERE gamer_id = ?1 AND token_digest <> ?2 "
         "ORDER BY expires DESC LIMIT ?3)"},
        {INSERT_RUN,
         "INSERT INTO runs(gamer_id, score1, score2, score3, score4, score5, modified, replay) "
         "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"},
        {SET_BEST,
         "INSERT INTO ranking_bests(type, gamer_id, run_id, value) VALUES(?1, ?2, ?3, ?4) "
         "ON CONFLICT(type, gamer_id) DO UPDATE SET run_id = excluded.run_id, value = excluded.value"},
        {GET_BEST, "SELECT run_id, value FROM ranking_bests WHERE type = ?1 AND gamer_id = ?2"},
        {GET_BESTS, "SELECT type, run_id, value FROM ranking_bests WHERE gamer_id = ?1"},
        {GET_RANKED_RUN,
         "SELECT r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified "
         "FROM runs r JOIN gamers g ON g.id = r.gamer_id WHERE r.id = ?1"},
        {EACH_BEST, "SELECT run_id, value, gamer_id FROM ranking_bests WHERE type = ?1"},
        {FIND_BY_NAME, "SELECT id, gamer_number, name, banned FROM gamers WHERE name = ?1"},
        {FIND_BY_ID, "SELECT id, gamer_number, name, banned FROM gamers WHERE id = ?1"},
        {GET_REPLAY, "SELECT replay FROM runs WHERE id = ?1"},
        {BAN_ACCOUNT, "UPDATE gamers SET banned = 1 WHERE id = ?1"},
        {LIST_RUNS,
         "SELECT r.id, r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified "
         "FROM runs r JOIN gamers g ON g.id = r.gamer_id WHERE r.gamer_id = ?1 ORDER BY r.id DESC "
         "LIMIT ?2"},
        {START_PUSH_WINDOW, "UPDATE gamers SET push_since = ?2 WHERE id = ?1 AND push_since = 0"},
        {SET_PUSH_WINDOW, "UPDATE gamers SET push_since = ?2 WHERE id = ?1"},
        {GET_PUSH_HISTORY, "SELECT banned, push_since FROM gamers WHERE id = ?1"},
        {INSERT_REFUSED,
         "INSERT INTO refused_pushes(gamer_id, rule, score1, score2, score3, score4, score5, at) "
         "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"},
        {LIST_REFUSED,
         "SELECT p.id, p.gamer_id, g.name, p.rule, p.score1, p.score2, p.score3, p.score4, p.score5, "
         "p.at FROM refused_pushes p JOIN gamers g ON g.id = p.gamer_id ORDER BY p.id DESC LIMIT ?1"},
        {LIST_REFUSED_OF,
         "SELECT p.id, p.gamer_id, g.name, p.rule, p.score1, p.score2, p.score3, p.score4, "
         "p.score5, p.at FROM refused_pushes p JOIN gamers g ON g.id = p.gamer_id "
         "WHERE p.gamer_id = ?2 ORDER BY p.id DESC LIMIT ?1"},
        {LOG_REMOVALS,
         "INSERT INTO ranking_removals(type, run_id, value) "
         "SELECT type, run_id, value FROM ranking_bests WHERE gamer_id = ?1 ORDER BY type"},
        {DELETE_BESTS, "DELETE FROM ranking_bests WHERE gamer_id = ?1"},
        {DELETE_RUNS, "DELETE FROM runs WHERE gamer_id = ?1"},
        {REMOVALS_AFTER, "SELECT seq, type, run_id, value FROM ranking_removals WHERE seq > ?1 ORDER BY seq"},
        {LAST_REMOVAL, "SELECT COALESCE(MAX(seq), 0) FROM ranking_removals"},
        {GET_RANKED_RUNS, PAGE_SQL.c_str()},
        // A loaded player's push window is not known, as for accounts from
        // before it was kept: the time rule assumes nothing of his first push.
        {LOAD_ACCOUNT,
         "INSERT INTO gamers(gamer_number, name, uuid_digest, push_since, name_key) VALUES(?1, ?2, ?3, 1, "
         "?4)"},
        {BEGIN, "BEGIN IMMEDIATE"},
        {COMMIT, "COMMIT"},
        {ROLLBACK, "ROLLBACK"},
        {SAVEPOINT, "SAVEPOINT one_write"},
        {RELEASE, "RELEASE one_write"},
        {ROLLBACK_TO, "ROLLBACK TO one_write"},
    };
    return TABLE;
}

// The first call also builds the table and the index, so this cost falls into opening the store
// and not into a request.
bool checkStatements(std::string& error) { return index().check(error); }

const char* statementText(StatementId id) { return index().text(id); }

}  // namespace Sqlite
}  // namespace Storage
}  // namespace Server
