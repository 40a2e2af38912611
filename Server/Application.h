#pragma once

#include <memory>
#include <string>

#include "Server/Api.h"
#include "Server/Config.h"
#include "Server/HttpServer.h"
#include "Server/NgWordList.h"
#include "Server/RankingBoard.h"
#include "Server/Storage/SqliteStore.h"

namespace Server {

// One whole server: the SQLite store, the rankings rebuilt from it, the
// banned words, the API and its HTTP(S) front. What the binary runs, and what
// tests start in-process on port 0.
class Application {
public:
    explicit Application(Config config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens everything and starts serving; false with a message otherwise.
    bool start(std::string& error);
    void stop();

    int getPort() const { return mpHttp ? mpHttp->getPort() : 0; }
    std::string getUrl() const { return mpHttp ? mpHttp->getUrl() : std::string(); }
    const Config& getConfig() const { return mConfig; }

private:
    Config mConfig;
    Storage::SqliteStore mStore;
    NgWordList mNgWords;
    std::unique_ptr<RankingBoard> mpBoard;
    std::unique_ptr<Api> mpApi;
    std::unique_ptr<HttpServer> mpHttp;
};

}  // namespace Server
