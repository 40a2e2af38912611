#pragma once

#include <string>
#include <vector>

namespace TestSupport {

// A redis-server of the test's own on a free loopback port, keeping nothing
// on disk, so that a restart comes back empty as after a crash.
class RedisProcess {
public:
    RedisProcess() = default;
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    // On the port given, else on the same port as before when it ran
    // already, else on a free one; extra options after the usual ones
    // (--replicaof HOST PORT...).
    bool start(const std::string& folder, std::string& error, int port = 0,
               const std::vector<std::string>& extra = {});
    void stop();
    // "127.0.0.1:PORT"
    std::string getAddress() const;
    int getPort() const { return mPort; }
    int getPid() const { return mPid; }

private:
    int mPid = -1;
    int mPort = 0;
};

// A PostgreSQL cluster in a folder, through scripts/pg-cluster.sh.
class PostgresCluster {
public:
    PostgresCluster() = default;
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Made where missing, started on the port it had; the conninfo of its database.
    bool start(const std::string& folder, std::string& error);
    void stop();
    const std::string& getConninfo() const { return mConninfo; }

private:
    std::string mFolder;
    std::string mConninfo;
    bool mIsRunning = false;
};

// The backend a server test runs on. With BRINDLEMOOR_TEST_POSTGRES_FILE
// set (a file holding the conninfo of a running cluster, as the test
// runner's fixture writes it), each test gets a fresh database on that
// cluster and a Redis of its own; otherwise the server uses SQLite.
class ServerBackend {
public:
    static bool isPostgres();

    ServerBackend() = default;
    ~ServerBackend();
    ServerBackend(const ServerBackend&) = delete;
    ServerBackend& operator=(const ServerBackend&) = delete;

    // Does nothing on SQLite.
    bool start(const std::string& folder, std::string& error);
    void stop();

    // The server options that select this backend ("--postgres", ... ; none on SQLite).
    std::vector<std::string> options() const;
    const std::string& getConninfo() const { return mConninfo; }
    std::string getRedisAddress() const { return mRedis.getAddress(); }
    RedisProcess& redis() { return mRedis; }

    // Every row of every table of the database, in a fixed order.
    std::string snapshot() const;

private:
    std::string mAdminConninfo;
    std::string mDatabase;
    std::string mConninfo;
    RedisProcess mRedis;
};

// Every row of the named tables, through libpq, ordered by their first columns.
std::string snapshotPostgres(const std::string& conninfo, const std::vector<std::string>& tables);

}  // namespace TestSupport
