#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Server/Api/Api.h"
#include "Server/App/Config.h"
#include "Server/Http/HttpServer.h"
#include "Server/Http/Metrics.h"
#include "Server/Rankings/Rankings.h"
#include "Server/Rankings/RedisClient.h"
#include "Server/Replays/ReplayPool.h"
#include "Server/Storage/Store.h"
#include "Server/Text/NgWordList.h"

namespace Server {

// One whole server: the store (SQLite, or PostgreSQL), the rankings (in this
// process, or on Redis), the banned words, the API and its HTTP(S) front.
// What the binary runs, and what tests start in-process on port 0.
class Application {
public:
    explicit Application(Config config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens everything and starts serving; false with a message otherwise.
    bool start(std::string& error);
    void stop();

    // True while the database answers; Redis away leaves the instance serving.
    bool isHealthy();

    int getPort() const { return mpHttp ? mpHttp->getPort() : 0; }
    std::string getUrl() const { return mpHttp ? mpHttp->getUrl() : std::string(); }
    const Config& getConfig() const { return mConfig; }
    // As --log-format and --log-level set it, from start on.
    const Log& log() const { return mLog; }

private:
    bool openStore(std::string& error);
    bool openRankings(std::string& error);
    // What the front reports, to the log and the metrics.
    FrontEvents frontEvents();
    // The rankings' and the store's figures in the metrics.
    void addGauges();

    Config mConfig;
    Log mLog;
    Metrics mMetrics;
    std::unique_ptr<Storage::Store> mpDatabase;
    // The database as everyone else sees it: with each call's time in the metrics.
    std::unique_ptr<Storage::Store> mpStore;
    std::unique_ptr<Storage::RedisClient> mpRedis;
    std::vector<std::unique_ptr<Storage::RedisClient>> mReplicas;
    // Whether Redis answered its last round trip.
    std::atomic<bool> mIsRedisUp{false};
    NgWordList mNgWords;
    std::unique_ptr<Rankings> mpRankings;
    std::unique_ptr<ReplayPool> mpReplays;
    std::unique_ptr<Api> mpApi;
    std::unique_ptr<HttpServer> mpHttp;
};

}  // namespace Server
