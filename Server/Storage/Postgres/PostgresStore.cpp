/*
 * Opens and closes the store's pool of PostgreSQL connections and prepares the statements on them.
 * open checks the statement table, migrates the schema on a connection of its own, then fills the
 * pool with prepared ones; close, which the destructor and a repeated open both call, finishes
 * them. write runs one statement on a leased connection, and occupancy reports on the pool and the
 * queued pushes.
 */
#include "Server/Storage/Postgres/PostgresStore.h"

#include <memory>

#include "Server/Storage/Postgres/PostgresConnection.h"

namespace Server {
namespace Storage {

using namespace Postgres;

PostgresStore::PostgresStore() = default;

PostgresStore::~PostgresStore() { close(); }

bool PostgresStore::open(const std::string& conninfo, int connections, std::string& error) {
    close();
    if (!checkStatements(error)) {
        return false;
    }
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
    // A count of zero or less still gives one connection. The pool is handed over only when all
    // are made: if the third fails, the two before it are finished here and mPool stays unopened.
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
    // Drops the old handle when a connection is made again; PQfinish does nothing on null.
    PQfinish(connection.mpConnection);
    // Our defaults first: what the connection string says comes after them and wins.
    const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"3", "brindlemoor-server", mConninfo.c_str(), nullptr};
    // The 1 turns on expand_dbname, without which the whole connection string would be taken for a
    // database name.
    connection.mpConnection = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(connection.mpConnection) != CONNECTION_OK) {
        error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(connection.mpConnection);
        return false;
    }
    // Notices ("already exists, skipping") are not for the server's log.
    PQsetNoticeProcessor(
        connection.mpConnection, [](void*, const char*) {}, nullptr);
    for (int id = 0; isPrepared && id < STATEMENT_COUNT; ++id) {
        PGresult* result = PQprepare(connection.mpConnection, statementName(id).c_str(),
                                     statementText(static_cast<StatementId>(id)), 0, nullptr);
        bool isDone = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!isDone) {
            error = std::string("cannot prepare a statement: ") + PQerrorMessage(connection.mpConnection);
            return false;
        }
    }
    // Reached only after each requested statement was prepared, so a failed attempt does not clear
    // the flag.
    connection.mIsBroken = false;
    return true;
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

Store::Occupancy PostgresStore::occupancy() const {
    Occupancy occupancy;
    occupancy.connections = static_cast<int64_t>(mPool.size());
    occupancy.connectionsInUse = static_cast<int64_t>(mPool.lent());
    // Guards the list of waiting pushes; the pool's counts were read before it, so the numbers may
    // belong to slightly different moments.
    std::lock_guard<std::mutex> lock(mRunsMutex);
    occupancy.queuedWrites = static_cast<int64_t>(mPendingRuns.size());
    return occupancy;
}

}  // namespace Storage
}  // namespace Server
