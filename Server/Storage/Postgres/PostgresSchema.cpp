#include <set>
#include <string>
#include <vector>

#include "Server/Storage/Postgres/PostgresConnection.h"
#include "Server/Text/PlayerName.h"

namespace Server {
namespace Storage {

using namespace Postgres;

namespace {

// Gives the accounts of a database from before look-alike keys theirs. They
// kept every name, look-alikes included: the oldest of each group holds the
// key, which is enough to refuse new ones, and the others keep none.
bool fillNameKeys(PostgresStore::Connection& connection, std::string& error);

// Each entry takes the schema from the version before it to its own number
// (its position + 1), with its SQL and then, where SQL cannot do it, the
// store's own code. Only ever append: a deployed database has run the
// earlier ones.
const struct {
    const char* sql;
    bool (*fill)(PostgresStore::Connection& connection, std::string& error);
} MIGRATIONS[] = {
    {R"SQL(
CREATE TABLE gamers(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  gamer_number BIGINT NOT NULL UNIQUE,
  name TEXT NOT NULL UNIQUE,
  uuid_digest BYTEA NOT NULL UNIQUE,
  points BIGINT NOT NULL DEFAULT 0);
CREATE TABLE counters(
  owner BIGINT NOT NULL, idx INTEGER NOT NULL, value BIGINT NOT NULL, PRIMARY KEY(owner, idx));
CREATE TABLE messages(
  owner BIGINT NOT NULL, idx INTEGER NOT NULL, value TEXT NOT NULL, PRIMARY KEY(owner, idx));
CREATE TABLE point_log(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, gamer_id BIGINT NOT NULL, delta BIGINT NOT NULL,
  reason TEXT NOT NULL, at BIGINT NOT NULL);
CREATE TABLE sessions(
  token_digest BYTEA PRIMARY KEY, gamer_id BIGINT NOT NULL, expires BIGINT NOT NULL);
CREATE INDEX sessions_expires ON sessions(expires);
CREATE TABLE runs(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, gamer_id BIGINT NOT NULL,
  score1 BIGINT NOT NULL, score2 BIGINT NOT NULL, score3 BIGINT NOT NULL, score4 BIGINT NOT NULL,
  score5 TEXT NOT NULL, modified BIGINT NOT NULL);
CREATE TABLE ranking_bests(
  type INTEGER NOT NULL, gamer_id BIGINT NOT NULL, run_id BIGINT NOT NULL, value BIGINT NOT NULL,
  reached BIGINT NOT NULL, PRIMARY KEY(type, gamer_id));
CREATE INDEX ranking_bests_reached ON ranking_bests(type, reached);
)SQL",
     nullptr},
    // The push rules' state and audit, bans, and the log of bests an
    // operator removed (running servers read it to patch their rankings).
    // push_since 1 for accounts from before: their window is not known.
    {R"SQL(
ALTER TABLE gamers ADD COLUMN banned BOOLEAN NOT NULL DEFAULT FALSE;
ALTER TABLE gamers ADD COLUMN push_since BIGINT NOT NULL DEFAULT 0;
UPDATE gamers SET push_since = 1;
CREATE INDEX runs_gamer ON runs(gamer_id, id);
CREATE TABLE refused_pushes(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, gamer_id BIGINT NOT NULL, rule TEXT NOT NULL,
  score1 BIGINT NOT NULL, score2 BIGINT NOT NULL, score3 BIGINT NOT NULL, score4 BIGINT NOT NULL,
  score5 TEXT NOT NULL, at BIGINT NOT NULL);
CREATE INDEX refused_pushes_gamer ON refused_pushes(gamer_id, id);
CREATE TABLE ranking_removals(
  seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, type INTEGER NOT NULL, run_id BIGINT NOT NULL,
  value BIGINT NOT NULL);
)SQL",
     nullptr},
    // A group of pushes, one element of each array per push and one push per
    // player, taken in the order of the players: groups of several servers
    // committing side by side then take their rows in one order and wait for
    // each other at worst, never in a circle.
    {R"SQL(
CREATE FUNCTION add_runs(a_gamer BIGINT[], a_score1 BIGINT[], a_score2 BIGINT[], a_score3 BIGINT[],
    a_score4 BIGINT[], a_score5 TEXT[], a_modified BIGINT[], a_value1 BIGINT[], a_value2 BIGINT[],
    a_value3 BIGINT[], a_chosen1 BOOLEAN[], a_chosen2 BOOLEAN[], a_chosen3 BOOLEAN[])
RETURNS TABLE(new_run BIGINT, new_gamer BIGINT) LANGUAGE plpgsql AS $$
DECLARE
  i INTEGER;
BEGIN
  FOR i IN SELECT u.o FROM unnest(a_gamer) WITH ORDINALITY AS u(g, o) ORDER BY u.g LOOP
    INSERT INTO runs(gamer_id, score1, score2, score3, score4, score5, modified)
      VALUES (a_gamer[i], a_score1[i], a_score2[i], a_score3[i], a_score4[i], a_score5[i], a_modified[i])
      RETURNING id INTO new_run;
    INSERT INTO ranking_bests AS b(type, gamer_id, run_id, value, reached)
      SELECT t.type, a_gamer[i], new_run, t.value, a_modified[i]
      FROM (VALUES (1, a_value1[i], a_chosen1[i]), (2, a_value2[i], a_chosen2[i]),
                   (3, a_value3[i], a_chosen3[i])) AS t(type, value, chosen)
      WHERE t.chosen
      ON CONFLICT(type, gamer_id) DO UPDATE SET run_id = excluded.run_id, value = excluded.value,
        reached = excluded.reached WHERE b.value < excluded.value;
    UPDATE gamers SET push_since = a_modified[i] * 1000 WHERE id = a_gamer[i];
    new_gamer := a_gamer[i];
    RETURN NEXT;
  END LOOP;
END $$;
)SQL",
     nullptr},
    // The replay pushed with each run, so that an operator can watch a best
    // run; the runs from before have none. add_runs takes the replays too.
    {R"SQL(
ALTER TABLE runs ADD COLUMN replay TEXT NOT NULL DEFAULT '';
DROP FUNCTION add_runs(BIGINT[], BIGINT[], BIGINT[], BIGINT[], BIGINT[], TEXT[], BIGINT[], BIGINT[], BIGINT[],
    BIGINT[], BOOLEAN[], BOOLEAN[], BOOLEAN[]);
CREATE FUNCTION add_runs(a_gamer BIGINT[], a_score1 BIGINT[], a_score2 BIGINT[], a_score3 BIGINT[],
    a_score4 BIGINT[], a_score5 TEXT[], a_modified BIGINT[], a_value1 BIGINT[], a_value2 BIGINT[],
    a_value3 BIGINT[], a_chosen1 BOOLEAN[], a_chosen2 BOOLEAN[], a_chosen3 BOOLEAN[], a_replay TEXT[])
RETURNS TABLE(new_run BIGINT, new_gamer BIGINT) LANGUAGE plpgsql AS $$
DECLARE
  i INTEGER;
BEGIN
  FOR i IN SELECT u.o FROM unnest(a_gamer) WITH ORDINALITY AS u(g, o) ORDER BY u.g LOOP
    INSERT INTO runs(gamer_id, score1, score2, score3, score4, score5, modified, replay)
      VALUES (a_gamer[i], a_score1[i], a_score2[i], a_score3[i], a_score4[i], a_score5[i], a_modified[i],
              a_replay[i])
      RETURNING id INTO new_run;
    INSERT INTO ranking_bests AS b(type, gamer_id, run_id, value, reached)
      SELECT t.type, a_gamer[i], new_run, t.value, a_modified[i]
      FROM (VALUES (1, a_value1[i], a_chosen1[i]), (2, a_value2[i], a_chosen2[i]),
                   (3, a_value3[i], a_chosen3[i])) AS t(type, value, chosen)
      WHERE t.chosen
      ON CONFLICT(type, gamer_id) DO UPDATE SET run_id = excluded.run_id, value = excluded.value,
        reached = excluded.reached WHERE b.value < excluded.value;
    UPDATE gamers SET push_since = a_modified[i] * 1000 WHERE id = a_gamer[i];
    new_gamer := a_gamer[i];
    RETURN NEXT;
  END LOOP;
END $$;
)SQL",
     nullptr},
    // Each name's look-alike key (PlayerName::lookAlikeKey), which no two
    // accounts share.
    {R"SQL(
ALTER TABLE gamers ADD COLUMN name_key TEXT;
CREATE UNIQUE INDEX gamers_look_alike ON gamers(name_key);
)SQL",
     fillNameKeys},
    // An account's sessions by their expiry, so that a login can end the
    // oldest beyond the bound.
    {R"SQL(
CREATE INDEX sessions_gamer ON sessions(gamer_id, expires);
)SQL",
     nullptr},
};

bool fillNameKeys(PostgresStore::Connection& connection, std::string& error) {
    using Query = PostgresStore::Query;
    Query names(connection, "SELECT id, name FROM gamers ORDER BY id");
    if (!names.isOk()) {
        error = names.error();
        return false;
    }
    std::vector<std::string> ids;
    std::vector<std::string> keys;
    std::set<std::string> seen;
    for (int row = 0; row < names.rows(); ++row) {
        std::string key = PlayerName::lookAlikeKey(names.text(row, 1));
        if (seen.insert(key).second) {
            ids.push_back(std::to_string(names.integer(row, 0)));
            keys.push_back(std::move(key));
        }
    }
    if (ids.empty()) {
        return true;
    }
    const std::string sql =
        "UPDATE gamers g SET name_key = u.key FROM unnest($1::bigint[], $2::text[]) "
        "AS u(id, key) WHERE g.id = u.id";
    const std::string idArray = textArray(ids);
    const std::string keyArray = textArray(keys);
    const char* values[] = {idArray.c_str(), keyArray.c_str()};
    PGresult* result =
        PQexecParams(connection.mpConnection, sql.c_str(), 2, nullptr, values, nullptr, nullptr, 0);
    const bool isOk = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!isOk) {
        error = PQerrorMessage(connection.mpConnection);
    }
    PQclear(result);
    return isOk;
}

const int SCHEMA_VERSION = static_cast<int>(sizeof(MIGRATIONS) / sizeof(MIGRATIONS[0]));

// Any constant shared by every server of this schema: only one migrates at a time.
const char* const MIGRATION_LOCK = "SELECT pg_advisory_xact_lock(7306514021)";

}  // namespace

int PostgresStore::schemaVersion() { return SCHEMA_VERSION; }

bool PostgresStore::migrate(Connection& connection, std::string& error) {
    Query begin(connection, "BEGIN");
    Query lock(connection, MIGRATION_LOCK);
    Query table(connection, "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    Query version(connection, "SELECT version FROM schema_version");
    if (!begin.isOk() || !lock.isOk() || !table.isOk() || !version.isOk()) {
        error = "cannot read the schema version: " + version.error();
        Query rollback(connection, "ROLLBACK");
        return false;
    }
    int current = version.rows() > 0 ? static_cast<int>(version.integer(0, 0)) : 0;
    if (current > SCHEMA_VERSION) {
        error = "the database has schema version " + std::to_string(current) + ", newer than this server's " +
                std::to_string(SCHEMA_VERSION) +
                " (written by a newer brindlemoor-server: run that one, or restore a dump from before it)";
        Query rollback(connection, "ROLLBACK");
        return false;
    }
    for (int next = current; next < SCHEMA_VERSION; ++next) {
        Query step(connection, MIGRATIONS[next].sql);
        std::string filling;
        if (!step.isOk() || (MIGRATIONS[next].fill && !MIGRATIONS[next].fill(connection, filling))) {
            error = "cannot migrate the schema to version " + std::to_string(next + 1) + ": " +
                    (step.isOk() ? filling : step.error());
            Query rollback(connection, "ROLLBACK");
            return false;
        }
    }
    std::string record = current == 0
                             ? "INSERT INTO schema_version VALUES(" + std::to_string(SCHEMA_VERSION) + ")"
                             : "UPDATE schema_version SET version = " + std::to_string(SCHEMA_VERSION);
    Query recorded(connection, record.c_str());
    Query commit(connection, "COMMIT");
    if (!recorded.isOk() || !commit.isOk()) {
        error = "cannot record the schema version: " + commit.error();
        return false;
    }
    return true;
}

}  // namespace Storage
}  // namespace Server
