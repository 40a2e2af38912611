/*
 * Runs prepared statements on pooled libpq connections and turns their outcome into a Status. An
 * operation takes a Lease, fills a Params in the order of the statement's placeholders and builds
 * a Query, which executes at once and marks the connection broken when the link is lost. That mark
 * drives recovery: the next Lease of the connection reconnects it, and read() gives its body a
 * second try. transaction() makes one attempt only.
 */
#pragma once

// The connection, parameters, results and leases the parts of the
// PostgreSQL store share; only its own files include this.
#include <libpq-fe.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Server/Storage/Postgres/PostgresStatements.h"
#include "Server/Storage/Postgres/PostgresStore.h"

namespace Server {
namespace Storage {
namespace Postgres {

// Statement 12 is "s12". Executing works only in a database session where that very name was
// prepared.
inline std::string statementName(int id) { return "s" + std::to_string(id); }

// Expects text format. A SQL NULL arrives as an empty string and reads as 0, as would a boolean's
// "t", so booleans are read with readText.
inline int64_t readInt(PGresult* result, int row, int column) {
    return std::strtoll(PQgetvalue(result, row, column), nullptr, 10);
}

inline std::string readText(PGresult* result, int row, int column) {
    return std::string(PQgetvalue(result, row, column),
                       static_cast<size_t>(PQgetlength(result, row, column)));
}

// A PostgreSQL array literal of text elements, each quoted.
std::string textArray(const std::vector<std::string>& elements);

}  // namespace Postgres

struct PostgresStore::Connection {
    PGconn* mpConnection = nullptr;
    // Set after a query failed with the connection gone; made again on next use.
    bool mIsBroken = false;
};

// The values of one statement's parameters, in text form except the
// digests, which go as raw bytes.
class PostgresStore::Params {
public:
    // Values bind in call order: the first call fills $1, the next $2. Format 0 marks text, 1
    // binary.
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
    // Binary format needs no escaping and may hold zero bytes, since the length from point() tells
    // where the value ends.
    Params& bytes(const std::string& value) {
        mValues.push_back(value);
        mFormats.push_back(1);
        return *this;
    }

    int count() const { return static_cast<int>(mValues.size()); }
    // The pointers lead into mValues, so this object must stay alive and unchanged until libpq has
    // taken the values. Adding a value in between could move the strings.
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
        // The last 0 asks for results in text format, which readInt and the "t" tests on booleans
        // depend on.
        mpResult = PQexecPrepared(connection.mpConnection, Postgres::statementName(id).c_str(),
                                  params.count(), values.data(), lengths.data(), params.formats(), 0);
        noteBroken();
    }
    Query(Connection& connection, const char* sql) : mConnection(connection) {
        mpResult = PQexec(connection.mpConnection, sql);
        noteBroken();
    }
    ~Query() { PQclear(mpResult); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // A statement that returns rows gives TUPLES_OK even when there are none; one that cannot,
    // such as BEGIN, gives COMMAND_OK.
    bool isOk() const {
        ExecStatusType status = PQresultStatus(mpResult);
        return mpResult && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK);
    }
    // A failed query also counts 0 rows, so a caller that must tell failure from an empty result
    // checks isOk first.
    int rows() const { return isOk() ? PQntuples(mpResult) : 0; }
    int64_t integer(int row, int column) const { return Postgres::readInt(mpResult, row, column); }
    std::string text(int row, int column) const { return Postgres::readText(mpResult, row, column); }
    // libpq keeps this text per connection: read it before the next query there replaces it.
    std::string error() const { return PQerrorMessage(mConnection.mpConnection); }

private:
    // An error in the SQL leaves the connection OK and sets nothing here; only a lost link does.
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

// take runs only when there is a row 0 to read; on NOT_FOUND or FAILED the caller's output keeps
// its old value.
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

// The body can run twice, so it must be harmless to repeat: use it for reading, not for changes
// that add up.
template <typename Read>
Status PostgresStore::read(const Read& body) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Taken anew in each round: the broken connection goes back to the pool first, and leasing
        // is what repairs one.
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

// Not repeated after a lost connection, because a COMMIT whose answer never came may still have
// taken effect.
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
    // The body must return a status other than OK when one of its statements fails. PostgreSQL
    // answers COMMIT in an aborted transaction by rolling back without an error, which would pass
    // for success below.
    Status status = body(*connection);
    if (status != Status::OK) {
        Query rollback(*connection, "ROLLBACK");
        return status;
    }
    Query commit(*connection, "COMMIT");
    return commit.isOk() ? Status::OK : Status::FAILED;
}

}  // namespace Storage
}  // namespace Server
