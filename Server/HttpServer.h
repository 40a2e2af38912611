#pragma once

#include <memory>
#include <string>
#include <thread>

#include "Server/Api.h"
#include "Server/Config.h"

namespace httplib {
class Server;
}

namespace Server {

// The HTTP(S) front of the API on cpp-httplib: "/orvanesystem/..." goes to
// the API, "/ping" is the bare endpoint that load figures are compared with.
class HttpServer {
public:
    HttpServer(const Api& api, const Config& config);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds (port 0 picks a free one) and serves on a thread of its own.
    bool start(std::string& error);
    // Stops accepting, finishes open requests and joins the thread.
    void stop();

    int getPort() const { return mPort; }
    // The base address, for example "https://127.0.0.1:43210/".
    std::string getUrl() const;

private:
    void install();

    const Api& mApi;
    const Config& mConfig;
    std::unique_ptr<httplib::Server> mpServer;
    std::thread mThread;
    int mPort = 0;
};

}  // namespace Server
