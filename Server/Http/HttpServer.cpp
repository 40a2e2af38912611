/*
 * Looks up routes, builds the failure replies and wraps the running front in a start and stop life
 * cycle. Start creates a Front on references to the server's routes and events and keeps it only
 * if it came up; stop shuts it down and destroys it. Whether that pointer is set is what tells a
 * running server from a stopped one, and the destructor stops first so that the front goes before
 * the routes and events it refers to.
 */
#include "Server/Http/HttpServer.h"

#include <algorithm>
#include <cctype>

#include "Server/Http/Front.h"

namespace Server {

namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Of repeated headers the first one wins. A missing header and an empty one look the same to the
// caller.
std::string HttpRequest::header(const std::string& name) const {
    for (const auto& field : headers) {
        if (equalsIgnoringCase(field.first, name)) {
            return field.second;
        }
    }
    return std::string();
}

// An empty list takes every method; otherwise the comparison is case-sensitive.
bool RouteTable::Route::takes(const std::string& method) const {
    return methods.empty() || std::find(methods.begin(), methods.end(), method) != methods.end();
}

void RouteTable::add(std::string path, Match match, Runs runs, Handler handler) {
    add(std::move(path), match, runs, {}, std::move(handler));
}

void RouteTable::add(std::string path, Match match, Runs runs, std::vector<std::string> methods,
                     Handler handler) {
    mRoutes.push_back(Route{std::move(path), match, runs, std::move(methods), std::move(handler)});
}

// The longest matching path wins whatever the order of adding: with prefixes "/" and "/api/", the
// path "/api/x" gets "/api/". Between equal lengths the one added first stays. A prefix is
// compared as plain text, so "/api" also matches "/apix". Null when nothing matches.
const RouteTable::Route* RouteTable::find(const std::string& path) const {
    const Route* best = nullptr;
    for (const Route& route : mRoutes) {
        bool isMatch = route.match == Match::EXACT ? path == route.path
                                                   : path.compare(0, route.path.size(), route.path) == 0;
        if (isMatch && (!best || route.path.size() > best->path.size())) {
            best = &route;
        }
    }
    return best;
}

void RouteTable::setFailureBody(std::string contentType, std::string body) {
    mFailureType = std::move(contentType);
    mFailureBody = std::move(body);
}

HttpReply RouteTable::failure(int status) const {
    HttpReply reply;
    reply.status = status;
    // Once a failure type is set, every status shares the one body; without it the body is the
    // status's reason phrase, "Not Found" for 404.
    if (mFailureType.empty()) {
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = FrontParts::text(http::obsolete_reason(static_cast<http::status>(status))) + "\n";
    } else {
        reply.contentType = mFailureType;
        reply.body = mFailureBody;
    }
    return reply;
}

HttpReply RouteTable::wrongMethod(const Route& route) const {
    HttpReply reply = failure(405);
    std::string allow;
    for (const std::string& method : route.methods) {
        allow += (allow.empty() ? "" : ", ") + method;
    }
    reply.headers.emplace_back("Allow", allow);
    return reply;
}

const char* FrontEvents::name(Refusal refusal) {
    // Indexed by the enum's value, so the order must follow Refusal. The assertion below catches a
    // missing name but not two swapped ones.
    static const char* const NAMES[] = {"bad_request",     "target_too_long", "headers_too_large",
                                        "body_too_large",  "slow_request",    "slow_answer",
                                        "address_share",   "idle_closed",     "first_request_late",
                                        "transfer_coding", "proxy_line"};
    static_assert(sizeof(NAMES) / sizeof(NAMES[0]) == static_cast<size_t>(Refusal::COUNT), "a name each");
    return NAMES[static_cast<size_t>(refusal)];
}

HttpServer::HttpServer(RouteTable routes, const FrontConfig& config, FrontEvents events)
    : mRoutes(std::move(routes)), mConfig(config), mEvents(std::move(events)) {}

HttpServer::~HttpServer() { stop(); }

bool HttpServer::start(std::string& error) {
    if (mpFront) {
        error = "already started";
        return false;
    }
    mpFront = std::make_unique<Front>(mRoutes, mConfig, mEvents);
    if (!mpFront->start(mPort, error)) {
        // Dropping the failed front lets start be called again.
        mpFront.reset();
        return false;
    }
    return true;
}

void HttpServer::stop() {
    if (mpFront) {
        // Blocks while open connections finish, up to the front's deadline, and joins its threads
        // before the front is destroyed.
        mpFront->stop();
        mpFront.reset();
    }
}

size_t HttpServer::getOpenConnections() const { return mpFront ? mpFront->connectionCount() : 0; }

std::string HttpServer::getUrl() const {
    // An IPv6 host needs brackets to keep its colons apart from the port's: "::1" with port 8443
    // gives "[::1]:8443".
    std::string host = mConfig.host.find(':') != std::string::npos ? "[" + mConfig.host + "]" : mConfig.host;
    return std::string(mConfig.isHttp ? "http" : "https") + "://" + host + ":" + std::to_string(mPort) + "/";
}

}  // namespace Server
