#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Server/Http/FrontConfig.h"

namespace Server {

// A request as a route sees it, free of any HTTP library's types.
struct HttpRequest {
    std::string method;
    // As sent, percent escapes and query included; a route cuts it itself,
    // so that an escaped '/' can never make two parameters of one.
    std::string target;
    // The target up to '?'.
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool isSecure = false;
    // The client's address (the peer's, or the one a load balancer names in
    // its PROXY line), and the request's id for the logs: the balancer's
    // X-Request-Id when it sent a plain one, else one of the front's own.
    std::string client;
    std::string requestId;

    // The first value of a header, by name in any case; empty when absent.
    std::string header(const std::string& name) const;
};

struct HttpReply {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // When set, sent instead of body: a read-only copy shared by every reply
    // of the same content, so that a thousand readers hold it once.
    std::shared_ptr<const std::string> sharedBody;
    // The part of it sent.
    size_t sharedOffset = 0;
    size_t sharedLength = std::string::npos;
    // What the route adds to the request's access line (never sent).
    std::vector<std::pair<const char*, std::string>> logFields;
};

// What the front tells its owner, for the logs and the metrics: each request
// a route or the front answered, and each request or connection the front
// refused before any route. Either may be empty; both are called on the
// front's threads and must not wait.
struct FrontEvents {
    enum class Refusal {
        BAD_REQUEST,         // 400, malformed
        TARGET_TOO_LONG,     // 414
        HEADERS_TOO_LARGE,   // 431
        BODY_TOO_LARGE,      // 413
        SLOW_REQUEST,        // not whole within --request-seconds of its first byte
        SLOW_ANSWER,         // its answer not taken within --request-seconds
        ADDRESS_SHARE,       // closed at once, its address holding --connections-per-address
        IDLE_CLOSED,         // waiting for a request, closed to let a new client in
        FIRST_REQUEST_LATE,  // no whole first request within --first-request-seconds
        TRANSFER_CODING,     // 400 or 501, any transfer coding but one chunked
        PROXY_LINE,          // a balancer's connection with a malformed PROXY line
        COUNT
    };
    static const char* name(Refusal refusal);

    // The request (no body; path is the route's), the reply and the seconds
    // from the whole request to its reply.
    std::function<void(const HttpRequest& request, const HttpReply& reply, double seconds)> answered;
    std::function<void(Refusal refusal, const std::string& client)> refused;
    // A connection closed at once, --max-connections being open and none
    // waiting for a request.
    std::function<void(const std::string& client)> closedAtLimit;
};

// Which handler answers which path: an exact path or a path prefix, the
// longest match winning, by any method or by the ones listed. A handler runs
// on the event loop (it must then never wait: no network, no write, no file
// of any size), on the event loop in a coroutine of its own (it may then wait
// through Coroutine::await, and for nothing else), or on the worker pool.
class RouteTable {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    enum class Match { EXACT, PREFIX };
    enum class Runs { ON_EVENT_LOOP, IN_COROUTINE, ON_WORKER };

    struct Route {
        std::string path;
        Match match;
        Runs runs;
        // Empty: every method.
        std::vector<std::string> methods;
        Handler handler;

        bool takes(const std::string& method) const;
    };

    void add(std::string path, Match match, Runs runs, Handler handler);
    void add(std::string path, Match match, Runs runs, std::vector<std::string> methods, Handler handler);
    // Null when no route takes the path.
    const Route* find(const std::string& path) const;

    // The answers the front gives itself, told apart by their status: no
    // route (404), a method the route does not take (405, with Allow), a
    // request refused before any route (400, 413, 414, 431, 500, 503). Their
    // body is the owner's, so that its clients read them as they read its
    // routes' own failures; the reason phrase as plain text when none is set.
    void setFailureBody(std::string contentType, std::string body);
    HttpReply failure(int status) const;
    HttpReply wrongMethod(const Route& route) const;

private:
    std::vector<Route> mRoutes;
    std::string mFailureType;
    std::string mFailureBody;
};

// The HTTP/1.1 front (plain or TLS) on an event loop of a few threads: any
// number of kept-alive connections, each costing memory only; routes run as
// the table says. It owns everything of HTTP (parsing, limits, keep-alive,
// time-outs, the stop) and nothing of what the routes do.
class HttpServer {
public:
    HttpServer(RouteTable routes, const FrontConfig& config, FrontEvents events = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds (port 0 picks a free one) and serves on threads of its own.
    bool start(std::string& error);
    // Stops accepting, closes idle connections at once, lets the requests
    // under way finish and joins every thread.
    void stop();

    int getPort() const { return mPort; }
    // Client connections open now (for the metrics).
    size_t getOpenConnections() const;
    // The base address, for example "https://127.0.0.1:43210/".
    std::string getUrl() const;

    class Front;

private:
    RouteTable mRoutes;
    const FrontConfig& mConfig;
    FrontEvents mEvents;
    std::unique_ptr<Front> mpFront;
    int mPort = 0;
};

}  // namespace Server
