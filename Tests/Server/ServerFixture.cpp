/*
 * Runs a real server inside the test process and talks to it through an HTTP client. SetUp fills
 * one config, starts the backend and calls startServer, which builds the server and its client
 * from that config, so a test can stop, alter the config or the database, and start again. A
 * request goes from path and text through get or post to toAnswer, whose Answer yields marker
 * values for whatever did not arrive. snapshot and openStore look at the same database from beside
 * the server, and a non-empty mConfig.postgres is what selects PostgreSQL over the SQLite file.
 */
#include "Server/ServerFixture.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "Server/App/Options.h"
#include "Server/Storage/Postgres/PostgresStore.h"
#include "Server/Storage/Sqlite/SqliteStore.h"
#include "Server/Text/Base64.h"

namespace ServerTest {

// Gives 999 when the body is no JSON object or has no integer "result", so a check against 0 fails
// normally. The tests must stay in this order, because RapidJSON asserts when a member is looked
// up on a non-object.
int Answer::result() const {
    return json.IsObject() && json.HasMember("result") && json["result"].IsInt() ? json["result"].GetInt()
                                                                                 : 999;
}

int64_t Answer::integer(const char* key) const {
    return json.IsObject() && json.HasMember(key) && json[key].IsInt64() ? json[key].GetInt64() : -999;
}

std::string Answer::text(const char* key) const {
    return json.IsObject() && json.HasMember(key) && json[key].IsString() ? json[key].GetString() : "<none>";
}

// A fatal assertion here skips the test body but still runs TearDown, so stopServer has to cope
// with a server and client that were never made.
void ServerFixture::SetUp() {
    ASSERT_FALSE(mTemp.path().empty());
    mDir = mTemp.path();
    std::string command =
        std::string(BRINDLEMOOR_SOURCE_DIR) + "/scripts/make-certs.sh " + mDir + "/certs >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    mCaPath = mDir + "/certs/ca.pem";

    // The cast comes before the multiplication because 1798000000 * 1000 does not fit in 32 bits.
    mpNowMs = std::make_shared<std::atomic<int64_t>>(int64_t(1798000000) * 1000);
    mConfig = Server::Options::defaultConfig();
    // Port 0 lets the system choose a free port, so the real one is known only from getUrl after
    // the start.
    mConfig.port = 0;
    mConfig.dbPath = mDir + "/server.db";
    mConfig.certPath = mDir + "/certs/server.pem";
    mConfig.keyPath = mDir + "/certs/server-key.pem";
    mConfig.sessionSeconds = 600;
    mConfig.threads = 8;
    // The protocol's tests push made-up runs; the push rules' tests turn the rules on.
    mConfig.isTrustingPushes = true;
    auto now = mpNowMs;
    // The lambda holds its own share of the counter, so advanceSeconds moves the time of a server
    // that is already running, and a copied config still reads the same clock.
    mConfig.clockMs = [now] { return now->load(); };
    std::string error;
    ASSERT_TRUE(mBackend.start(mDir, error)) << error;
    mConfig.postgres = mBackend.getConninfo();
    if (!mConfig.postgres.empty()) {
        mConfig.redis = mBackend.getRedisAddress();
        mConfig.storeConnections = 4;
    }
    startServer();
}

void ServerFixture::TearDown() {
    stopServer();
    mBackend.stop();
}

void ServerFixture::startServer() {
    stopServer();
    mpServer = std::make_unique<Server::Application>(mConfig);
    std::string error;
    ASSERT_TRUE(mpServer->start(error)) << error;
    std::string url = mpServer->getUrl();
    // Drops the trailing slash, since the client takes just scheme, host and port. The last
    // character goes unchecked, so a URL without the slash would lose a digit of its port.
    url.pop_back();
    mpClient = std::make_unique<httplib::Client>(url);
    if (!mConfig.isHttp) {
        mpClient->set_ca_cert_path(mCaPath);
        mpClient->enable_server_certificate_verification(true);
    }
    mpClient->set_keep_alive(true);
}

void ServerFixture::stopServer() {
    // The client first, so that the server does not wait on its idle connection.
    mpClient.reset();
    mpServer.reset();
}

// The operation brings its own trailing slash and parameters are appended unescaped:
// "api/rankings/get/" with 1, 0 and 10 gives "/orvanesystem/api/rankings/get/1/0/10/". Free text
// must go through text() first.
std::string ServerFixture::path(const std::string& operation, std::initializer_list<std::string> params) {
    std::string full = "/orvanesystem/" + operation;
    for (const auto& param : params) {
        full += param + "/";
    }
    return full;
}

std::string ServerFixture::text(const std::string& plain) { return Server::Base64::encodeParameter(plain); }

namespace {

Answer toAnswer(const httplib::Result& result) {
    Answer answer;
    // Without a response the defaults stay: status 0 and a null document, for which result() gives
    // 999.
    if (!result) {
        return answer;
    }
    answer.isReceived = true;
    answer.status = result->status;
    answer.body = result->body;
    answer.setCookie = result->get_header_value("Set-Cookie");
    answer.json.Parse(answer.body.c_str());
    return answer;
}

httplib::Headers cookieHeaders(const std::string& cookie) {
    httplib::Headers headers;
    // An empty cookie means no header at all, which is how a request without a session is sent.
    if (!cookie.empty()) {
        headers.emplace("Cookie", cookie);
    }
    return headers;
}

}  // namespace

Answer ServerFixture::get(const std::string& fullPath, const std::string& cookie) {
    return toAnswer(mpClient->Get(fullPath, cookieHeaders(cookie)));
}

Answer ServerFixture::post(const std::string& fullPath, const std::string& body, const std::string& cookie) {
    return toAnswer(
        mpClient->Post(fullPath, cookieHeaders(cookie), body, "application/x-www-form-urlencoded"));
}

Player ServerFixture::signup(const std::string& name) {
    Player player;
    player.name = name;
    Answer answer = get(path("api/gamers/signup/", {text(mConfig.appCode), text(name)}));
    EXPECT_EQ(answer.result(), 0) << answer.body;
    player.uuid = answer.text("uuid");
    player.gamerNumber = answer.integer("gamer_number");
    // Keeps the name=value pair and drops the attributes: "a=b; Path=/" becomes "a=b". Without a
    // ';' the whole header is kept.
    player.cookie = answer.setCookie.substr(0, answer.setCookie.find(';'));
    return player;
}

Answer ServerFixture::login(Player& player) {
    Answer answer = get(path("api/gamers/login/", {text(mConfig.appCode), text(player.uuid)}));
    // A refused login leaves the old cookie in place, and the result is left for the caller to
    // judge.
    if (answer.result() == 0) {
        player.cookie = answer.setCookie.substr(0, answer.setCookie.find(';'));
    }
    return answer;
}

std::unique_ptr<Server::Storage::Store> ServerFixture::openStore() const {
    std::string error;
    if (!mConfig.postgres.empty()) {
        auto store = std::make_unique<Server::Storage::PostgresStore>();
        EXPECT_TRUE(store->open(mConfig.postgres, 1, error)) << error;
        return store;
    }
    auto store = std::make_unique<Server::Storage::SqliteStore>();
    EXPECT_TRUE(store->open(mConfig.dbPath, error)) << error;
    return store;
}

std::vector<std::string> ServerFixture::storeOptions() const {
    if (!mConfig.postgres.empty()) {
        return {"--postgres", mConfig.postgres, "--redis", mConfig.redis};
    }
    return {"--db", mConfig.dbPath};
}

std::string ServerFixture::snapshot() const {
    if (!mConfig.postgres.empty()) {
        return mBackend.snapshot();
    }
    sqlite3* db = nullptr;
    std::string dump;
    // Read-only mode makes a missing file an error instead of creating an empty database.
    if (sqlite3_open_v2(mConfig.dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "<cannot open>";
    }
    const char* tables[] = {"gamers",   "counters", "messages",     "point_log",
                            "sessions", "runs",     "ranking_bests"};
    for (const char* table : tables) {
        dump += std::string("[") + table + "]\n";
        // A fixed order by the first two columns lets two snapshots be compared as plain strings.
        std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY 1, 2";
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            dump += "<missing>\n";
            continue;
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const unsigned char* value = sqlite3_column_text(s, c);
                dump += value ? reinterpret_cast<const char*>(value) : "NULL";
                dump += '|';
            }
            dump += '\n';
        }
        // An unfinalized statement would make sqlite3_close refuse to close the database.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return dump;
}

}  // namespace ServerTest
