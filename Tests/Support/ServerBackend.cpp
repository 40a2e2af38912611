/*
 * Gives tests real Redis and Postgres servers and a way to dump what a server program stored.
 * RedisProcess runs redis-server as a child process, while PostgresCluster drives a shell script
 * that starts and stops a whole cluster. ServerBackend combines the two kinds of storage: when an
 * environment variable names a conninfo file, it creates a database of its own in that running
 * cluster and starts a Redis beside it. Its options() then hands both addresses over as
 * command-line arguments, and snapshot() turns the tables into text for comparison. Each of the
 * three classes stops what it started in its destructor.
 */
#include "Support/ServerBackend.h"

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#ifndef BRINDLEMOOR_PG_CLUSTER_SCRIPT
#error "BRINDLEMOOR_PG_CLUSTER_SCRIPT comes from the build"
#endif

// POSIX declares it in no header (glibc does, with _GNU_SOURCE only).
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace TestSupport {

namespace {

// Binds to port 0 and reads back the port the kernel chose, or returns 0 on failure. The socket is
// closed before returning, so another process can take the port before the caller uses it;
// RedisProcess::start retries for that reason.
int freePort() {
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(sock);
    return port;
}

// A completed TCP connect only shows that something listens on the port, not which process it is.
bool canConnect(int port) {
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool isConnected = ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(sock);
    return isConnected;
}

// Runs a statement that returns nothing; false with the reason.
bool execute(const std::string& conninfo, const std::string& sql, std::string& error) {
    PGconn* connection = PQconnectdb(conninfo.c_str());
    bool isDone = PQstatus(connection) == CONNECTION_OK;
    if (isDone) {
        PGresult* result = PQexec(connection, sql.c_str());
        // Only commands without rows count as done; a SELECT would yield PGRES_TUPLES_OK and be
        // reported as a failure.
        isDone = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    if (!isDone) {
        // The message belongs to the connection, so it is copied before PQfinish frees it. A
        // failed connect also leaves its reason here.
        error = PQerrorMessage(connection);
    }
    PQfinish(connection);
    return isDone;
}

// A file that is missing or empty gives an empty string.
std::string readFirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

}  // namespace

RedisProcess::~RedisProcess() { stop(); }

bool RedisProcess::start(const std::string& folder, std::string& error, int port,
                         const std::vector<std::string>& extra) {
    // Ends a child from an earlier start, whose pid would otherwise be overwritten and lost.
    stop();
    if (port > 0) {
        mPort = port;
    }
    // A port given is kept; a free one taken meanwhile is traded for another.
    int attempts = port > 0 ? 1 : 5;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // The first attempt keeps the port given or the one from an earlier start, so a server
        // restarted without a port comes back at the same address. Later attempts pick a new one.
        if (mPort == 0 || attempt > 0) {
            mPort = freePort();
        }
        std::string portText = std::to_string(mPort);
        std::vector<std::string> args = {"redis-server",
                                         "--port",
                                         portText,
                                         "--bind",
                                         "127.0.0.1",
                                         "--save",
                                         "",
                                         "--appendonly",
                                         "no",
                                         "--dir",
                                         folder,
                                         "--logfile",
                                         folder + "/redis-" + portText + ".log"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change from here until the spawn.
        // The null pointer marks the end of the list.
        for (std::string& arg : args) argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        pid_t pid = -1;
        // A failed spawn returns at once, as another port would not help.
        if (posix_spawnp(&pid, "redis-server", nullptr, nullptr, argv.data(), environ) != 0) {
            error = "cannot start redis-server (apt-get install redis-server)";
            return false;
        }
        mPid = pid;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // Looked at before the connect, so that once the child has exited, another process
            // listening on the port is not taken for it. waitpid has reaped the child by then, so
            // mPid is cleared and the stop() below does nothing.
            if (::waitpid(mPid, &status, WNOHANG) == mPid) {
                mPid = -1;
                break;  // the port was taken meanwhile: another one
            }
            if (canConnect(mPort)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Reached with a live child only when it accepted no connection within five seconds; it is
        // killed before the next attempt.
        stop();
    }
    error = "redis-server did not start";
    return false;
}

void RedisProcess::stop() {
    if (mPid > 0) {
        ::kill(mPid, SIGKILL);
        // Waiting after the kill reaps the child, so its port is no longer held when stop()
        // returns. mPort is kept for the next start.
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mPid = -1;
    }
}

std::string RedisProcess::getAddress() const { return "127.0.0.1:" + std::to_string(mPort); }

PostgresCluster::~PostgresCluster() { stop(); }

bool PostgresCluster::start(const std::string& folder, std::string& error) {
    mFolder = folder;
    // The script's error output goes to a file beside the folder, named after it with ".err", and
    // its first line becomes the error text.
    std::string command = std::string("bash '") + BRINDLEMOOR_PG_CLUSTER_SCRIPT + "' start '" + folder +
                          "' fsync=off >/dev/null 2>'" + folder + ".err'";
    if (std::system(command.c_str()) != 0) {
        error = "pg-cluster.sh start failed: " + readFirstLine(folder + ".err");
        return false;
    }
    mConninfo = readFirstLine(folder + "/conninfo");
    // Set only after the script succeeded, so stop() does not run the script for a cluster that
    // failed to start.
    mIsRunning = true;
    return true;
}

void PostgresCluster::stop() {
    if (!mIsRunning) {
        return;
    }
    std::string command =
        std::string("bash '") + BRINDLEMOOR_PG_CLUSTER_SCRIPT + "' stop '" + mFolder + "' >/dev/null 2>&1";
    int ignored = std::system(command.c_str());
    (void)ignored;
    mIsRunning = false;
}

bool ServerBackend::isPostgres() {
    const char* file = std::getenv("BRINDLEMOOR_TEST_POSTGRES_FILE");
    return file && *file;
}

ServerBackend::~ServerBackend() { stop(); }

bool ServerBackend::start(const std::string& folder, std::string& error) {
    // Without the variable this succeeds with nothing started, and options() stays empty.
    if (!isPostgres() || !mDatabase.empty()) {
        return true;
    }
    mAdminConninfo = readFirstLine(std::getenv("BRINDLEMOOR_TEST_POSTGRES_FILE"));
    if (mAdminConninfo.empty()) {
        error = std::string("no conninfo in ") + std::getenv("BRINDLEMOOR_TEST_POSTGRES_FILE");
        return false;
    }
    // Unique across the test processes that share the cluster.
    static std::atomic<int> counter{0};
    // The process id separates concurrent test processes and the counter separates backends within
    // one: process 4242 gets test_4242_0, then test_4242_1.
    mDatabase = "test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    // The drop clears a leftover from an earlier process that had the same id. The two statements
    // go separately because Postgres refuses CREATE DATABASE inside a transaction block.
    if (!execute(mAdminConninfo, "DROP DATABASE IF EXISTS " + mDatabase, error) ||
        !execute(mAdminConninfo, "CREATE DATABASE " + mDatabase, error)) {
        mDatabase.clear();
        return false;
    }
    // Appending works for the "key=value" form of conninfo, where a later dbname replaces an
    // earlier one; a URI could not be extended like this.
    mConninfo = mAdminConninfo + " dbname=" + mDatabase;
    return mRedis.start(folder, error);
}

void ServerBackend::stop() {
    mRedis.stop();
    if (!mDatabase.empty()) {
        std::string ignored;
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail. Errors are ignored, as this also runs from the destructor.
        execute(mAdminConninfo, "DROP DATABASE IF EXISTS " + mDatabase + " WITH (FORCE)", ignored);
        mDatabase.clear();
    }
}

std::vector<std::string> ServerBackend::options() const {
    if (mDatabase.empty()) {
        return {};
    }
    return {"--postgres", mConninfo, "--redis", getRedisAddress()};
}

std::string ServerBackend::snapshot() const {
    return snapshotPostgres(mConninfo, {"gamers", "counters", "messages", "point_log", "sessions", "runs",
                                        "ranking_bests", "refused_pushes", "ranking_removals"});
}

std::string snapshotPostgres(const std::string& conninfo, const std::vector<std::string>& tables) {
    PGconn* connection = PQconnectdb(conninfo.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        PQfinish(connection);
        return "<cannot connect>";
    }
    std::string dump;
    for (const std::string& table : tables) {
        dump += "[" + table + "]\n";
        // Sorting by the first two columns keeps the dump independent of storage order, and needs
        // tables with at least two columns. Rows equal in both may still come in either order.
        PGresult* result = PQexec(connection, ("SELECT * FROM " + table + " ORDER BY 1, 2").c_str());
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            dump += "<missing>\n";
        } else {
            for (int row = 0; row < PQntuples(result); ++row) {
                for (int column = 0; column < PQnfields(result); ++column) {
                    // A null is written as NULL, so it differs from an empty string: the values 7,
                    // null and "" give "7|NULL||".
                    dump += PQgetisnull(result, row, column) ? "NULL" : PQgetvalue(result, row, column);
                    dump += '|';
                }
                dump += '\n';
            }
        }
        PQclear(result);
    }
    PQfinish(connection);
    return dump;
}

}  // namespace TestSupport
