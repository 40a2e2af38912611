/*
 * Builds the server from its parts in dependency order and takes it down in reverse. Startup
 * checks the configuration, loads the word list, opens the store, rebuilds the rankings from it,
 * then creates the API over all three and puts the HTTP server in front. Requests under the API's
 * base path go through serveApi, which translates between the HTTP types and the API's own, while
 * /ping answers without touching the API.
 */
#include "Server/Application.h"

#include <chrono>
#include <cstdio>

namespace Server {

namespace {

const char* const JSON_TYPE = "application/json; charset=utf-8";

// The game's operations as a route: the request handed to the API as it
// came, its answer with the headers every API answer carries.
HttpReply serveApi(const Api& api, bool isVerbose, const HttpRequest& request) {
    auto started = std::chrono::steady_clock::now();
    Api::Request call;
    call.method = request.method;
    call.path = request.path;
    call.body = request.body;
    call.cookieHeader = request.header("Cookie");
    call.isSecure = request.isSecure;
    Api::Reply answer = api.handle(call);
    HttpReply reply;
    reply.status = answer.status;
    reply.contentType = JSON_TYPE;
    if (!answer.setCookie.empty()) {
        reply.headers.emplace_back("Set-Cookie", answer.setCookie);
    }
    // Set on each API reply, whatever its status, so that no cache keeps an answer.
    reply.headers.emplace_back("Cache-Control", "no-store");
    reply.body = std::move(answer.body);
    if (isVerbose) {
        // The operation and its result only: parameters carry the uuid.
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr, "%s %s -> %d result %d (%.2f ms)\n", request.method.c_str(),
                     answer.operation.empty() ? "(unknown)" : answer.operation.c_str(), answer.status,
                     answer.result, ms);
    }
    return reply;
}

}  // namespace

Application::Application(Config config) : mConfig(std::move(config)) {}

Application::~Application() { stop(); }

bool Application::start(std::string& error) {
    if (mConfig.appCode.empty()) {
        error = "no application code (--app-code)";
        return false;
    }
    if (mConfig.sessionSeconds <= 0) {
        error = "--session-seconds must be positive";
        return false;
    }
    // The word list comes first: if it fails to load, the short circuit leaves the database
    // unopened.
    if (!mNgWords.load(mConfig.ngWordsPath, error) || !mStore.open(mConfig.dbPath, error)) {
        return false;
    }
    mpBoard = std::make_unique<RankingBoard>(mStore);
    if (!mpBoard->rebuild(error)) {
        stop();
        return false;
    }
    mpApi = std::make_unique<Api>(mStore, *mpBoard, mNgWords, mConfig);
    RouteTable routes;
    // The bare endpoint that load figures are compared with.
    routes.add("/ping", RouteTable::Match::EXACT, RouteTable::Runs::ON_EVENT_LOOP,
               [](const HttpRequest& request) {
                   HttpReply reply;
                   if (request.method != "GET") {
                       reply.status = 404;
                       reply.body = "{\"result\":-3}";
                   } else {
                       reply.body = "{\"result\":0}";
                   }
                   return reply;
               });
    // The route keeps a reference to the object mpApi owns, so the API must outlive the HTTP
    // server that holds the routes.
    const Api& api = *mpApi;
    bool isVerbose = mConfig.isVerbose;
    routes.add(Api::BASE_PATH, RouteTable::Match::PREFIX, RouteTable::Runs::ON_WORKER,
               [&api, isVerbose](const HttpRequest& request) { return serveApi(api, isVerbose, request); });
    mpHttp = std::make_unique<HttpServer>(std::move(routes), mConfig);
    if (!mpHttp->start(error)) {
        stop();
        return false;
    }
    return true;
}

// Users go before what they use: the HTTP server, whose route refers to the API, then the API, the
// board and last the store. The null check lets this run after a start that failed halfway, and
// again from the destructor.
void Application::stop() {
    if (mpHttp) {
        mpHttp->stop();
    }
    mpHttp.reset();
    mpApi.reset();
    mpBoard.reset();
    mStore.close();
}

}  // namespace Server
