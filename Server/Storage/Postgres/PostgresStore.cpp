#include "Server/Storage/Postgres/PostgresStore.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <unordered_map>

namespace Server {
namespace Storage {

namespace {

// Each entry takes the schema from the version before it to its own number
// (its position + 1). Only ever append: a deployed database has run the
// earlier ones.
const char* const MIGRATIONS[] = {
    R"SQL(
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
    // The push rules' state and audit, bans, and the log of bests an
    // operator removed (running servers read it to patch their rankings).
    // push_since 1 for accounts from before: their window is not known.
    R"SQL(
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
    // A group of pushes, one element of each array per push and one push per
    // player, taken in the order of the players: groups of several servers
    // committing side by side then take their rows in one order and wait for
    // each other at worst, never in a circle.
    R"SQL(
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
};

const int SCHEMA_VERSION = static_cast<int>(sizeof(MIGRATIONS) / sizeof(MIGRATIONS[0]));

// Any constant shared by every server of this schema: only one migrates at a time.
const char* const MIGRATION_LOCK = "SELECT pg_advisory_xact_lock(7306514021)";

enum StatementId {
    INSERT_ACCOUNT,
    NAME_EXISTS,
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
    ADD_RUNS,
    GET_BEST,
    GET_RANKED_RUNS,
    EACH_BEST,
    EACH_BEST_SINCE,
    FIND_BY_NAME,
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
    STATEMENT_COUNT,
};

// Run ids come from one sequence, so among equal bests the smaller id was
// pushed first. A best only ever moves up, also when two servers push for
// the same player at once: the larger value wins whatever the order.
const char* const STATEMENTS[] = {
    "INSERT INTO gamers(gamer_number, name, uuid_digest) VALUES($1::bigint, $2::text, $3::bytea) "
    "ON CONFLICT DO NOTHING RETURNING id",
    "SELECT 1 FROM gamers WHERE name = $1::text",
    "SELECT 1 FROM gamers WHERE gamer_number = $1::bigint",
    "SELECT id, gamer_number, name, banned FROM gamers WHERE uuid_digest = $1::bytea",
    "SELECT value FROM counters WHERE owner = $1::bigint AND idx = $2::integer",
    "INSERT INTO counters(owner, idx, value) VALUES($1::bigint, $2::integer, $3::bigint) "
    "ON CONFLICT(owner, idx) DO UPDATE SET value = excluded.value",
    "SELECT value FROM messages WHERE owner = $1::bigint AND idx = $2::integer",
    "INSERT INTO messages(owner, idx, value) VALUES($1::bigint, $2::integer, $3::text) "
    "ON CONFLICT(owner, idx) DO UPDATE SET value = excluded.value",
    "WITH moved AS (UPDATE gamers SET points = points + $2::bigint "
    "WHERE id = $1::bigint AND points + $2::bigint BETWEEN 0 AND $3::bigint RETURNING points), "
    "logged AS (INSERT INTO point_log(gamer_id, delta, reason, at) "
    "SELECT $1::bigint, $2::bigint, $4::text, $5::bigint FROM moved) "
    "SELECT points FROM moved",
    "INSERT INTO sessions(token_digest, gamer_id, expires) VALUES($1::bytea, $2::bigint, $3::bigint)",
    "SELECT gamer_id, expires FROM sessions WHERE token_digest = $1::bytea",
    "DELETE FROM sessions WHERE expires <= $1::bigint",
    // A group of pushes in one statement, so one round trip and one commit:
    // the runs, the bests they beat and the players' push windows together.
    "SELECT new_run, new_gamer FROM add_runs($1::bigint[], $2::bigint[], $3::bigint[], $4::bigint[], "
    "$5::bigint[], $6::text[], $7::bigint[], $8::bigint[], $9::bigint[], $10::bigint[], $11::boolean[], "
    "$12::boolean[], $13::boolean[])",
    "SELECT run_id, value FROM ranking_bests WHERE type = $1::integer AND gamer_id = $2::bigint",
    "SELECT r.id, r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified "
    "FROM runs r JOIN gamers g ON g.id = r.gamer_id WHERE r.id = ANY($1::bigint[])",
    "SELECT run_id, value, gamer_id FROM ranking_bests WHERE type = $1::integer",
    "SELECT run_id, value, gamer_id FROM ranking_bests WHERE type = $1::integer AND reached >= $2::bigint",
    "SELECT id, gamer_number, name, banned FROM gamers WHERE name = $1::text",
    "UPDATE gamers SET banned = TRUE WHERE id = $1::bigint",
    "SELECT r.id, r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified "
    "FROM runs r JOIN gamers g ON g.id = r.gamer_id WHERE r.gamer_id = $1::bigint ORDER BY r.id DESC "
    "LIMIT $2::bigint",
    "UPDATE gamers SET push_since = $2::bigint WHERE id = $1::bigint AND push_since = 0",
    "SELECT banned, push_since FROM gamers WHERE id = $1::bigint",
    "INSERT INTO refused_pushes(gamer_id, rule, score1, score2, score3, score4, score5, at) "
    "VALUES($1::bigint, $2::text, $3::bigint, $4::bigint, $5::bigint, $6::bigint, $7::text, $8::bigint)",
    "SELECT p.id, p.gamer_id, g.name, p.rule, p.score1, p.score2, p.score3, p.score4, p.score5, p.at "
    "FROM refused_pushes p JOIN gamers g ON g.id = p.gamer_id ORDER BY p.id DESC LIMIT $1::bigint",
    "SELECT p.id, p.gamer_id, g.name, p.rule, p.score1, p.score2, p.score3, p.score4, p.score5, p.at "
    "FROM refused_pushes p JOIN gamers g ON g.id = p.gamer_id WHERE p.gamer_id = $2::bigint "
    "ORDER BY p.id DESC LIMIT $1::bigint",
    // One statement: the removals are logged, the bests and the runs go, together.
    "WITH bests AS (DELETE FROM ranking_bests WHERE gamer_id = $1::bigint RETURNING type, run_id, value), "
    "logged AS (INSERT INTO ranking_removals(type, run_id, value) SELECT type, run_id, value FROM bests "
    "ORDER BY type), "
    "gone AS (DELETE FROM runs WHERE gamer_id = $1::bigint RETURNING id) "
    "SELECT COUNT(*) FROM gone",
    "SELECT seq, type, run_id, value FROM ranking_removals WHERE seq > $1::bigint ORDER BY seq",
    "SELECT COALESCE(MAX(seq), 0) FROM ranking_removals",
    "SELECT r.id, r.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, r.modified, b.value "
    "FROM ranking_bests b JOIN runs r ON r.id = b.run_id JOIN gamers g ON g.id = r.gamer_id "
    "WHERE b.type = $1::integer AND b.gamer_id = $2::bigint",
    "SELECT b.run_id, b.value, b.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, "
    "r.modified "
    "FROM ranking_bests b JOIN runs r ON r.id = b.run_id JOIN gamers g ON g.id = b.gamer_id "
    "WHERE b.type = $1::integer",
    "SELECT b.run_id, b.value, b.gamer_id, g.name, r.score1, r.score2, r.score3, r.score4, r.score5, "
    "r.modified "
    "FROM ranking_bests b JOIN runs r ON r.id = b.run_id JOIN gamers g ON g.id = b.gamer_id "
    "WHERE b.type = $1::integer AND b.reached >= $2::bigint",
};

static_assert(sizeof(STATEMENTS) / sizeof(STATEMENTS[0]) == STATEMENT_COUNT, "one text per statement id");

std::string statementName(int id) { return "s" + std::to_string(id); }

int64_t readInt(PGresult* result, int row, int column) {
    return std::strtoll(PQgetvalue(result, row, column), nullptr, 10);
}

std::string readText(PGresult* result, int row, int column) {
    return std::string(PQgetvalue(result, row, column),
                       static_cast<size_t>(PQgetlength(result, row, column)));
}

}  // namespace

struct PostgresStore::Connection {
    PGconn* mpConnection = nullptr;
    // Set after a query failed with the connection gone; made again on next use.
    bool mIsBroken = false;
};

// The values of one statement's parameters, in text form except the
// digests, which go as raw bytes.
class PostgresStore::Params {
public:
    Params& integer(int64_t value) {
        mValues.push_back(std::to_string(value));
        mFormats.push_back(0);
        return *this;
    }
    Params& text(const std::string& value) {
        mValues.push_back(value);
        mFormats.push_back(0);
        return *this;
    }
    Params& bytes(const std::string& value) {
        mValues.push_back(value);
        mFormats.push_back(1);
        return *this;
    }

    int count() const { return static_cast<int>(mValues.size()); }
    void point(std::vector<const char*>& values, std::vector<int>& lengths) const {
        for (const std::string& value : mValues) {
            values.push_back(value.data());
            lengths.push_back(static_cast<int>(value.size()));
        }
    }
    const int* formats() const { return mFormats.data(); }

private:
    std::vector<std::string> mValues;
    std::vector<int> mFormats;
};

// One result, cleared when it goes.
class PostgresStore::Query {
public:
    Query(Connection& connection, int id, const Params& params) : mConnection(connection) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        params.point(values, lengths);
        mpResult = PQexecPrepared(connection.mpConnection, statementName(id).c_str(), params.count(),
                                  values.data(), lengths.data(), params.formats(), 0);
        noteBroken();
    }
    Query(Connection& connection, const char* sql) : mConnection(connection) {
        mpResult = PQexec(connection.mpConnection, sql);
        noteBroken();
    }
    ~Query() { PQclear(mpResult); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool isOk() const {
        ExecStatusType status = PQresultStatus(mpResult);
        return mpResult && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK);
    }
    int rows() const { return isOk() ? PQntuples(mpResult) : 0; }
    int64_t integer(int row, int column) const { return readInt(mpResult, row, column); }
    std::string text(int row, int column) const { return readText(mpResult, row, column); }
    std::string error() const { return PQerrorMessage(mConnection.mpConnection); }

private:
    void noteBroken() {
        if (PQstatus(mConnection.mpConnection) != CONNECTION_OK) {
            mConnection.mIsBroken = true;
        }
    }

    Connection& mConnection;
    PGresult* mpResult = nullptr;
};

// A connection taken from the pool for one operation, and given back; one
// the database dropped is made again first.
class PostgresStore::Lease {
public:
    explicit Lease(PostgresStore& store) : mLease(store.mPool) {
        Connection* connection = mLease.get();
        if (connection && (connection->mIsBroken || PQstatus(connection->mpConnection) != CONNECTION_OK)) {
            std::string ignored;
            connection->mIsBroken = !store.connect(*connection, true, ignored);
        }
    }

    // Null when no connection came free in time or the database is away.
    Connection* get() const {
        Connection* connection = mLease.get();
        return connection && !connection->mIsBroken ? connection : nullptr;
    }

private:
    ConnectionPool<Connection>::Lease mLease;
};

PostgresStore::PostgresStore() = default;

PostgresStore::~PostgresStore() { close(); }

int PostgresStore::schemaVersion() { return SCHEMA_VERSION; }

bool PostgresStore::open(const std::string& conninfo, int connections, std::string& error) {
    close();
    mConninfo = conninfo;
    auto first = std::make_unique<Connection>();
    // The statements are prepared only once the tables exist.
    if (!connect(*first, false, error) || !migrate(*first, error)) {
        PQfinish(first->mpConnection);
        return false;
    }
    PQfinish(first->mpConnection);
    first->mpConnection = nullptr;
    std::vector<std::unique_ptr<Connection>> pool;
    for (int i = 0; i < (connections > 0 ? connections : 1); ++i) {
        auto connection = std::make_unique<Connection>();
        if (!connect(*connection, true, error)) {
            for (auto& made : pool) {
                PQfinish(made->mpConnection);
            }
            PQfinish(connection->mpConnection);
            return false;
        }
        pool.push_back(std::move(connection));
    }
    mPool.open(std::move(pool));
    return true;
}

void PostgresStore::close() {
    mPool.close([](Connection& connection) { PQfinish(connection.mpConnection); });
}

bool PostgresStore::connect(Connection& connection, bool isPrepared, std::string& error) {
    PQfinish(connection.mpConnection);
    // Our defaults first: what the connection string says comes after them and wins.
    const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"3", "brindlemoor-server", mConninfo.c_str(), nullptr};
    connection.mpConnection = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(connection.mpConnection) != CONNECTION_OK) {
        error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(connection.mpConnection);
        return false;
    }
    // Notices ("already exists, skipping") are not for the server's log.
    PQsetNoticeProcessor(
        connection.mpConnection, [](void*, const char*) {}, nullptr);
    for (int id = 0; isPrepared && id < STATEMENT_COUNT; ++id) {
        PGresult* result =
            PQprepare(connection.mpConnection, statementName(id).c_str(), STATEMENTS[id], 0, nullptr);
        bool isDone = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!isDone) {
            error = std::string("cannot prepare a statement: ") + PQerrorMessage(connection.mpConnection);
            return false;
        }
    }
    connection.mIsBroken = false;
    return true;
}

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
                std::to_string(SCHEMA_VERSION);
        Query rollback(connection, "ROLLBACK");
        return false;
    }
    for (int next = current; next < SCHEMA_VERSION; ++next) {
        Query step(connection, MIGRATIONS[next]);
        if (!step.isOk()) {
            error = "cannot migrate the schema to version " + std::to_string(next + 1) + ": " + step.error();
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

template <typename Take>
Status PostgresStore::readRow(int id, const Params& params, const Take& take) {
    return read([&](Connection& connection) {
        Query query(connection, id, params);
        if (!query.isOk()) {
            return Status::FAILED;
        }
        if (query.rows() == 0) {
            return Status::NOT_FOUND;
        }
        take(query);
        return Status::OK;
    });
}

template <typename Read>
Status PostgresStore::read(const Read& body) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        Lease lease(*this);
        Connection* connection = lease.get();
        if (!connection) {
            return Status::FAILED;
        }
        Status status = body(*connection);
        if (!connection->mIsBroken) {
            return status;
        }
    }
    return Status::FAILED;
}

template <typename Body>
Status PostgresStore::transaction(const Body& body) {
    Lease lease(*this);
    Connection* connection = lease.get();
    if (!connection) {
        return Status::FAILED;
    }
    Query begin(*connection, "BEGIN");
    if (!begin.isOk()) {
        return Status::FAILED;
    }
    Status status = body(*connection);
    if (status != Status::OK) {
        Query rollback(*connection, "ROLLBACK");
        return status;
    }
    Query commit(*connection, "COMMIT");
    return commit.isOk() ? Status::OK : Status::FAILED;
}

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

Status PostgresStore::write(int id, const Params& params) {
    Lease lease(*this);
    Connection* connection = lease.get();
    if (!connection) {
        return Status::FAILED;
    }
    Query query(*connection, id, params);
    return query.isOk() ? Status::OK : Status::FAILED;
}

Status PostgresStore::createAccount(const std::string& name, int64_t gamerNumber,
                                    const std::string& uuidDigest, Account& account) {
    int64_t id = 0;
    Status status = transaction([&](Connection& connection) {
        Query insert(connection, INSERT_ACCOUNT, Params().integer(gamerNumber).text(name).bytes(uuidDigest));
        if (!insert.isOk()) {
            return Status::FAILED;
        }
        if (insert.rows() == 1) {
            id = insert.integer(0, 0);
            return Status::OK;
        }
        // Nothing inserted: say which one was taken, the name first.
        Query byName(connection, NAME_EXISTS, Params().text(name));
        if (byName.rows() > 0) {
            return Status::NAME_TAKEN;
        }
        Query byNumber(connection, NUMBER_EXISTS, Params().integer(gamerNumber));
        return byNumber.rows() > 0 ? Status::NUMBER_TAKEN : Status::FAILED;
    });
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
    account.isBanned = query.text(0, 3) == "t";
}

Status PostgresStore::findAccountByUuid(const std::string& uuidDigest, Account& account) {
    return readRow(FIND_BY_UUID, Params().bytes(uuidDigest),
                   [&](const Query& query) { takeAccount(query, account); });
}

Status PostgresStore::findAccountByName(const std::string& name, Account& account) {
    return readRow(FIND_BY_NAME, Params().text(name),
                   [&](const Query& query) { takeAccount(query, account); });
}

Status PostgresStore::banAccount(int64_t gamerId) { return write(BAN_ACCOUNT, Params().integer(gamerId)); }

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
    Connection* connection = lease.get();
    if (!connection) {
        return Status::FAILED;
    }
    Query query(*connection, CHANGE_POINTS,
                Params().integer(gamerId).integer(delta).integer(limit).text(reason).integer(at));
    if (!query.isOk()) {
        return Status::FAILED;
    }
    if (query.rows() == 0) {
        return Status::NOT_FOUND;
    }
    balance = query.integer(0, 0);
    return Status::OK;
}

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
        std::lock_guard<Server::Mutex> lock(mSessionsMutex);
        auto known = mSessions.find(tokenDigest);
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
        if (query.rows() == 0 || query.integer(0, 1) <= nowMs) {
            return Status::NOT_FOUND;
        }
        gamerId = query.integer(0, 0);
        expires = query.integer(0, 1);
        return Status::OK;
    });
    if (status == Status::OK) {
        std::lock_guard<Server::Mutex> lock(mSessionsMutex);
        if (mSessions.size() >= SESSION_CACHE_SIZE) {
            mSessions.clear();
        }
        mSessions[tokenDigest] = KnownSession{gamerId, expires};
    }
    return status;
}

Status PostgresStore::deleteExpiredSessions(int64_t nowMs) {
    return write(DELETE_EXPIRED, Params().integer(nowMs));
}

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
    // Woken when done, or to write the next group.
    std::condition_variable wake;
};

namespace {

// A group commits at most this many pushes at once, and at most this many
// groups commit at the same time (one commit waits for the disk while the
// next is sent).
const size_t RUN_GROUP_MAX = 512;
const int RUN_GROUPS_AT_ONCE = 4;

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

}  // namespace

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
        if (mWritingGroups < RUN_GROUPS_AT_ONCE) {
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
            pending.wake.wait(lock);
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
    const int columns = 13;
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
        best.value = query.integer(0, 9);
        best.gamerId = gamerId;
    });
}

Status PostgresStore::getRankedRun(int64_t runId, RankedRun& ranked) {
    std::vector<RankedRun> rankeds;
    Status status = getRankedRuns({runId}, rankeds);
    if (status == Status::OK) {
        ranked = std::move(rankeds[0]);
    }
    return status;
}

Status PostgresStore::getRankedRuns(const std::vector<int64_t>& runIds, std::vector<RankedRun>& rankeds) {
    rankeds.clear();
    if (runIds.empty()) {
        return Status::OK;
    }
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
        rankeds = std::move(found);
        return Status::OK;
    });
}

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
        history.windowStartMs = query.integer(0, 1);
    });
}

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

Status PostgresStore::getRefusedPushes(int64_t gamerId, int64_t limit, std::vector<RefusedPush>& refused) {
    refused.clear();
    return read([&](Connection& connection) {
        Params params;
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
            takeRun(query, row, 4, push.run);
        }
        refused = std::move(found);
        return Status::OK;
    });
}

Status PostgresStore::removeRuns(int64_t gamerId, int64_t& removedRuns) {
    Lease lease(*this);
    Connection* connection = lease.get();
    if (!connection) {
        return Status::FAILED;
    }
    Query query(*connection, REMOVE_RUNS, Params().integer(gamerId));
    if (query.rows() != 1) {
        return Status::FAILED;
    }
    removedRuns = query.integer(0, 0);
    return Status::OK;
}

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
        if (query.rows() != 1) {
            return Status::FAILED;
        }
        seq = query.integer(0, 0);
        return Status::OK;
    });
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

}  // namespace Storage
}  // namespace Server
