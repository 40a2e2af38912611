/*
 * Holds the SQL of the store's statements and hands each text out by its StatementId.
 * statementTable makes the list of {id, text} pairs once, index() builds a lookup from it on first
 * use, and checkStatements and statementText both answer from that lookup. PostgresStore::open
 * runs the check before it connects, and connect then prepares the texts on each pooled
 * connection. Parameters carry casts such as $1::bigint because PQprepare is given no parameter
 * types there. Results are read by column position, so reordering a SELECT or RETURNING list means
 * changing the code that reads it as well.
 */
#include "Server/Storage/Postgres/PostgresStatements.h"

namespace Server {
namespace Storage {
namespace Postgres {

namespace {

// Shared by checkStatements and statementText, so a text handed out comes from the same lookup
// that was checked. statementTable is defined further down, but the header declares it, so it can
// be called here.
const IndexedStatements& index() {
    // A function-local static is built on the first call, once, even when several threads arrive
    // together. Building it calls statementTable, which makes its own static first, so neither
    // depends on the order in which globals of different source files are initialized.
    // STATEMENT_COUNT equals the number of ids because it stands last in an enum without explicit
    // values: INSERT_ACCOUNT is 0 and LOAD_PLAYERS is STATEMENT_COUNT - 1. A new id has to go in
    // before it.
    static const IndexedStatements made(statementTable(), STATEMENT_COUNT);
    return made;
}

}  // namespace

// Run ids come from one sequence, so among equal bests the smaller id was
// pushed first. A best only ever moves up, also when two servers push for
// the same player at once: the larger value wins whatever the order.
const std::vector<StatementText>& statementTable() {
    // Several entries decide and write in one statement, and the rows they return tell the
    // outcome. CHANGE_POINTS with a balance of 30, a delta of -50 and a limit of 100 would reach
    // -20, outside 0 to 100: moved is empty, nothing is logged and no row returns. A delta of 20
    // is logged and returns 50. END_OLDEST_SESSIONS spares the session $2: with four others and $3
    // = 2, the two that expire last stay, and the digests of the other two return in hex.
    // INSERT_ACCOUNT returns no row on any unique conflict, which the EXISTS lookups help to tell
    // apart.
    static const std::vector<StatementText> TABLE = {
        {INSERT_ACCOUNT,
         "INSERT INTO gamers(gamer_number, name, uuid_digest, name_key) "
         "VALUES($1::bigint, $2::text, $3::bytea, $4::text) ON CONFLICT DO NOTHING RETURNING id"},
        {NAME_EXISTS, "SELECT 1 FROM gamers WHERE name = $1::text"},
        {LOOK_ALIKE_EXISTS, "SELECT 1 FROM gamers WHERE name_key = $1::text"},
        {NUMBER_EXISTS, "SELECT 1 FROM gamers WHERE gamer_number = $1::bigint"},
        {FIND_BY_UUID, "SELECT id, gamer_number, name, banned FROM gamers WHERE uuid_digest = $1::bytea"},
        {GET_COUNTER, "SELECT value FROM counters WHERE owner = $1::bigint AND idx = $2::integer"},
        {SET_COUNTER,
         "INSERT INTO counters(owner, idx, value) VALUES($1::bigint, $2::integer, $3::bigint) "
         "ON CONFLICT(owner, idx) DO UPDATE SET value = excluded.value"},
        {GET_MESSAGE, "SELECT value FROM messages WHERE owner = $1::bigint AND idx = $2::integer"},
        {SET_MESSAGE,
         "INSERT INTO messages(owner, idx, value) VALUES($1::bigint, $2::integer, $3::text) "
         "ON CONFLICT(owner, idx) DO UPDATE SET value = excluded.value"},
        {CHANGE_POINTS,
         "WITH moved AS (UPDATE gamers SET points = points + $2::bigint "
         "WHERE id = $1::bigint AND points + $2::bigint BETWEEN 0 AND $3::bigint RETURNING points), "
         "logged AS (INSERT INTO point_log(gamer_id, delta, reason, at) "
         "SELECT $1::bigint, $2::bigint, $4::text, $5::bigint FROM moved) "
         "SELECT points FROM moved"},
        {INSERT_SESSION,
         "INSERT INTO sessions(token_digest, gamer_id, expires) VALUES($1::bytea, $2::bigint, $3::bigint)"},
        {FIND_SESSION, "SELECT gamer_id, expires FROM sessions WHERE token_digest = $1::bytea"},
        {DELETE_EXPIRED, "DELETE FROM sessions WHERE expires <= $1::bigint"},
        {END_OLDEST_SESSIONS,
         "DELETE FROM sessions WHERE gamer_id = $1::bigint AND token_digest <> $2::bytea AND token_digest "
         "NOT IN "
         "(SELECT token_digest FROM sessions WHERE gamer_id = $1::bigint AND token_digest <> $2::bytea "
         "ORDER BY expires DESC LIMIT $3::bigint) "
         "RETURNING encode(token_digest, 'hex')"},
        // A group of pushes in one statement, so one round trip and one commit:
        // the runs, the bests they beat and the players' push windows together.
        {ADD_RUNS,
         "SELECT new_run, new_gamer FROM add_runs($1::bigint[], $2::bigint[], $3::bigint[], $4::bigint[], "
         "$5::bigint[], $6::text[], $7::bigint[], $8::bigint[], $9::bigint[], $10::bigint[], $11::boolean[], "
         "$12::boolean[], $13::boolean[], $14::text[])"},
        {GET_BEST,
         "SELECT run_id, value FROM ranking_bests WHERE type = $1::integer AND gamer_id = $2::bigint"},
        {GET_RANKED_RUNS,
         "SELECT r.id, r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified "
         "FROM runs r JOIN gamers g ON g.id = r.gamer_id WHERE r.id = ANY($1::bigint[])"},
        {EACH_BEST, "SELECT run_id, value, gamer_id FROM ranking_bests WHERE type = $1::integer"},
        {EACH_BEST_SINCE,
         "SELECT run_id, value, gamer_id FROM ranking_bests WHERE type = $1::integer AND reached >= "
         "$2::bigint"},
        {FIND_BY_NAME, "SELECT id, gamer_number, name, banned FROM gamers WHERE name = $1::text"},
        {FIND_BY_ID, "SELECT id, gamer_number, name, banned FROM gamers WHERE id = $1::bigint"},
        {GET_REPLAY, "SELECT replay FROM runs WHERE id = $1::bigint"},
        {BAN_ACCOUNT, "UPDATE gamers SET banned = TRUE WHERE id = $1::bigint"},
        {LIST_RUNS,
         "SELECT r.id, r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified "
         "FROM runs r JOIN gamers g ON g.id = r.gamer_id WHERE r.gamer_id = $1::bigint ORDER BY r.id DESC "
         "LIMIT $2::bigint"},
        {START_PUSH_WINDOW,
         "UPDATE gamers SET push_since = $2::bigint WHERE id = $1::bigint AND push_since = 0"},
        {GET_PUSH_HISTORY, "SELECT banned, push_since FROM gamers WHERE id = $1::bigint"},
        {INSERT_REFUSED,
         "INSERT INTO refused_pushes(gamer_id, rule, score1, score2, score3, score4, score5, at) "
         "VALUES($1::bigint, $2::text, $3::bigint, $4::bigint, $5::bigint, $6::bigint, $7::text, "
         "$8::bigint)"},
        {LIST_REFUSED,
         "SELECT p.id, p.gamer_id, g.name, p.rule, p.score1, p.score2, p.score3, p.score4, p.score5, p.at "
         "FROM refused_pushes p JOIN gamers g ON g.id = p.gamer_id ORDER BY p.id DESC LIMIT $1::bigint"},
        {LIST_REFUSED_OF,
         "SELECT p.id, p.gamer_id, g.name, p.rule, p.score1, p.score2, p.score3, p.score4, p.score5, p.at "
         "FROM refused_pushes p JOIN gamers g ON g.id = p.gamer_id WHERE p.gamer_id = $2::bigint "
         "ORDER BY p.id DESC LIMIT $1::bigint"},
        // One statement: the removals are logged, the bests and the runs go, together.
        {REMOVE_RUNS,
         "WITH bests AS (DELETE FROM ranking_bests WHERE gamer_id = $1::bigint RETURNING type, run_id, "
         "value), "
         "logged AS (INSERT INTO ranking_removals(type, run_id, value) SELECT type, run_id, value FROM bests "
         "ORDER BY type), "
         "gone AS (DELETE FROM runs WHERE gamer_id = $1::bigint RETURNING id) "
         "SELECT COUNT(*) FROM gone"},
        {REMOVALS_AFTER,
         "SELECT seq, type, run_id, value FROM ranking_removals WHERE seq > $1::bigint ORDER BY seq"},
        {LAST_REMOVAL, "SELECT COALESCE(MAX(seq), 0) FROM ranking_removals"},
        {GET_BEST_RUN,
         "SELECT r.id, r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified, "
         "b.value "
         "FROM ranking_bests b JOIN runs r ON r.id = b.run_id JOIN gamers g ON g.id = r.gamer_id "
         "WHERE b.type = $1::integer AND b.gamer_id = $2::bigint"},
        {EACH_BEST_RUN,
         "SELECT b.run_id, b.value, b.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, "
         "r.modified "
         "FROM ranking_bests b JOIN runs r ON r.id = b.run_id JOIN gamers g ON g.id = b.gamer_id "
         "WHERE b.type = $1::integer"},
        {EACH_BEST_RUN_SINCE,
         "SELECT b.run_id, b.value, b.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, "
         "r.modified "
         "FROM ranking_bests b JOIN runs r ON r.id = b.run_id JOIN gamers g ON g.id = b.gamer_id "
         "WHERE b.type = $1::integer AND b.reached >= $2::bigint"},
        // Players of a bulk load with their runs and bests, one array
        // element of each parameter per player (digests in hex).
        {LOAD_PLAYERS,
         "WITH input AS (SELECT * FROM unnest($1::bigint[], $2::text[], $3::text[], $4::bigint[], "
         "$5::bigint[], "
         "$6::bigint[], $7::bigint[], $8::text[], $9::bigint[], $10::bigint[], $11::bigint[], $12::bigint[], "
         "$13::text[]) "
         "WITH ORDINALITY AS u(number, name, digest, score1, score2, score3, score4, score5, modified, "
         "value1, "
         "value2, value3, name_key, o)), "
         "players AS (INSERT INTO gamers(gamer_number, name, uuid_digest, push_since, name_key) "
         "SELECT number, name, decode(digest, 'hex'), 1, name_key FROM input ORDER BY o "
         "RETURNING id, gamer_number), "
         "added AS (INSERT INTO runs(gamer_id, score1, score2, score3, score4, score5, modified) "
         "SELECT p.id, i.score1, i.score2, i.score3, i.score4, i.score5, i.modified "
         "FROM input i JOIN players p ON p.gamer_number = i.number ORDER BY i.o RETURNING id, gamer_id, "
         "modified), "
         "bests AS (INSERT INTO ranking_bests(type, gamer_id, run_id, value, reached) "
         "SELECT t.type, a.gamer_id, a.id, CASE t.type WHEN 1 THEN i.value1 WHEN 2 THEN i.value2 ELSE "
         "i.value3 END, "
         "a.modified FROM added a JOIN players p ON p.id = a.gamer_id JOIN input i ON i.number = "
         "p.gamer_number "
         "CROSS JOIN (VALUES (1), (2), (3)) AS t(type)) "
         "SELECT p.id FROM input i JOIN players p ON p.gamer_number = i.number ORDER BY i.o"},
    };
    // The parts of a WITH see the tables as they were when the statement began, so new rows pass
    // between them only through RETURNING. That is why LOAD_PLAYERS joins the ids from players
    // back to input by gamer_number and does not read gamers again. It has no ON CONFLICT, so one
    // name, number, digest or key already taken fails the whole load.
    return TABLE;
}

// Opening the store runs this before any connection is made, so an id added to the enum but not to
// the table stops the server's store at startup, with the reason in error, and not at the first
// use of that id.
bool checkStatements(std::string& error) { return index().check(error); }

// PostgresStore::connect walks the numbers from 0 to STATEMENT_COUNT - 1 and casts each to a
// StatementId, so there must be a text for each number in that range; checkStatements establishes
// this beforehand.
const char* statementText(StatementId id) { return index().text(id); }

}  // namespace Postgres
}  // namespace Storage
}  // namespace Server
