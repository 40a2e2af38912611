#pragma once

#include <string>
#include <vector>

#include "Support/ServerBackend.h"

namespace IntegrationTest {

// One brindlemoor-server process on a free loopback port with its own
// database (a SQLite file, or PostgreSQL and Redis when the test run selects
// them), stopped when this object goes; the database outlives a restart.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Makes the local certificates where missing; false with a reason.
    static bool makeCertificates(std::string& error);
    static std::string getCaFile();

    // Starts over HTTPS with the extra options; waits for "listening on URL".
    bool start(const std::string& folder, const std::vector<std::string>& extraOptions, std::string& error);
    void stop();
    // SIGKILL: no chance to finish anything, as in a crash.
    void kill();
    bool isRunning() const { return mPid > 0; }
    // "https://127.0.0.1:PORT/" as the server printed it.
    const std::string& getUrl() const { return mUrl; }

private:
    int mPid = -1;
    int mOutput = -1;
    std::string mUrl;
    TestSupport::ServerBackend mBackend;
};

}  // namespace IntegrationTest
