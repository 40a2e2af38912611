#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <atomic>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Server/App/Application.h"
#include "Server/App/Config.h"
#include "Server/Storage/Store.h"
#include "Support/ServerBackend.h"
#include "Support/TempDir.h"

namespace ServerTest {

// An answer of the server as a test reads it.
struct Answer {
    bool isReceived = false;
    int status = 0;
    std::string body;
    std::string setCookie;
    rapidjson::Document json;

    int result() const;
    int64_t integer(const char* key) const;
    std::string text(const char* key) const;
};

// A signed-up player: the secret uuid and the cookie of the current session.
struct Player {
    std::string name;
    std::string uuid;
    int64_t gamerNumber = 0;
    std::string cookie;  // "orvane_session=..." as a client sends it back
};

// A server started in-process on a free loopback port over HTTPS, with a
// temporary database (SQLite, or PostgreSQL and Redis when the test run
// selects them), the local certificate authority and a hand-moved clock.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (again) with the current config; the database file survives restarts.
    void startServer();
    void stopServer();

    // "/orvanesystem/" + operation + each parameter and '/'.
    static std::string path(const std::string& operation, std::initializer_list<std::string> params = {});
    static std::string text(const std::string& plain);  // the game's Base64 form

    Answer get(const std::string& fullPath, const std::string& cookie = "");
    Answer post(const std::string& fullPath, const std::string& body, const std::string& cookie = "");

    Player signup(const std::string& name);
    Answer login(Player& player);

    // Every row of every table, to show that a request changed nothing.
    std::string snapshot() const;

    // The server's store opened beside it, on whichever backend it runs.
    std::unique_ptr<Server::Storage::Store> openStore() const;
    // The options that point the operator's tool at the server's store (and Redis).
    std::vector<std::string> storeOptions() const;

    void advanceSeconds(int64_t seconds) { *mpNowMs += seconds * 1000; }

    TestSupport::TempDir mTemp{"brindlemoor-server-test"};
    std::string mDir;
    std::string mCaPath;
    TestSupport::ServerBackend mBackend;
    Server::Config mConfig;
    std::shared_ptr<std::atomic<int64_t>> mpNowMs;
    std::unique_ptr<Server::Application> mpServer;
    std::unique_ptr<httplib::Client> mpClient;
};

}  // namespace ServerTest
