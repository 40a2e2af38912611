/*
 * Runs one httplib server on a thread of its own and turns its requests into Api calls and the
 * replies back into HTTP. start() chooses plain HTTP or TLS, has install() set the limits and
 * handlers, binds, and returns true once the listening loop is seen running. A set mpServer marks
 * the object as started: stop() resets it, and so does a start() that cannot bind or listen, so
 * start() can be tried again. Handlers run on the pool's workers, so several may be inside the Api
 * at once.
 */
#include "Server/HttpServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

namespace Server {

namespace {

bool isLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.compare(0, 4, "127.") == 0;
}

const char* const JSON_TYPE = "application/json; charset=utf-8";

}  // namespace

// Both arguments are kept as references, so they must outlive this object.
HttpServer::HttpServer(const Api& api, const Config& config) : mApi(api), mConfig(config) {}

// Destroying a std::thread that is still joinable ends the process, so the thread is joined here
// if the owner did not call stop().
HttpServer::~HttpServer() { stop(); }

bool HttpServer::start(std::string& error) {
    if (mpServer) {
        error = "already started";
        return false;
    }
    if (mConfig.isHttp) {
        // Plain HTTP would carry the uuid and the session cookie in the clear.
        if (!isLoopback(mConfig.host)) {
            error = "--http is allowed on a loopback address only";
            return false;
        }
        mpServer = std::make_unique<httplib::Server>();
    } else {
        if (mConfig.certPath.empty() || mConfig.keyPath.empty()) {
            error = "HTTPS needs --cert and --key (scripts/make-certs.sh DIR makes a local pair)";
            return false;
        }
        // Held in a local until the pair has loaded, so a bad certificate leaves mpServer empty
        // and start() can be called again.
        auto server = std::make_unique<httplib::SSLServer>(mConfig.certPath.c_str(), mConfig.keyPath.c_str());
        if (!server->is_valid()) {
            error = "cannot load the certificate " + mConfig.certPath + " or its key " + mConfig.keyPath;
            return false;
        }
        mpServer = std::move(server);
    }
    // Comes before the bind, because the socket options take effect when the socket is created,
    // and before the thread, so that the first request finds its handlers.
    install();
    if (mConfig.port == 0) {
        mPort = mpServer->bind_to_any_port(mConfig.host);
        if (mPort <= 0) {
            error = "cannot bind to " + mConfig.host;
            mpServer.reset();
            return false;
        }
    } else {
        if (!mpServer->bind_to_port(mConfig.host, mConfig.port)) {
            error = "cannot bind to " + mConfig.host + ":" + std::to_string(mConfig.port);
            mpServer.reset();
            return false;
        }
        mPort = mConfig.port;
    }
    httplib::Server* server = mpServer.get();
    // is_running() is false both before the loop starts and after it has ended; this flag tells
    // the two apart. It turns true when listen_after_bind() returns.
    auto isListenDone = std::make_shared<std::atomic<bool>>(false);
    mThread = std::thread([server, isListenDone] {
        server->listen_after_bind();
        isListenDone->store(true);
    });
    // httplib's stop() does nothing until the loop has started, so a stop
    // right after start would leave the thread listening and the join hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server->is_running() && !isListenDone->load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reached when listening ended at once or the 10 seconds ran out. stop() is repeated until the
    // flag is set, because a call made too early has no effect, and only then can the join return.
    if (!server->is_running()) {
        while (!isListenDone->load()) {
            server->stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        mThread.join();
        mpServer.reset();
        error = "the server did not start listening on " + mConfig.host;
        return false;
    }
    return true;
}

void HttpServer::stop() {
    if (!mpServer) {
        return;
    }
    // The thread works through a raw pointer to the server, so it must be joined before the reset
    // destroys that server.
    mpServer->stop();
    if (mThread.joinable()) {
        mThread.join();
    }
    mpServer.reset();
}

std::string HttpServer::getUrl() const {
    std::string host = mConfig.host.find(':') != std::string::npos ? "[" + mConfig.host + "]" : mConfig.host;
    return std::string(mConfig.isHttp ? "http" : "https") + "://" + host + ":" + std::to_string(mPort) + "/";
}

void HttpServer::install() {
    httplib::Server& server = *mpServer;
    int threads = mConfig.threads > 0 ? mConfig.threads : 1;
    // A kept-alive connection holds a worker, so the pool bounds how many
    // clients are served at once.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server.set_keep_alive_max_count(100000);
    // An idle connection gives its worker back after 5 seconds without a new request.
    server.set_keep_alive_timeout(5);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    // Bodies above 65536 bytes are refused by httplib itself, before serve runs.
    server.set_payload_max_length(64 * 1024);
    server.set_tcp_nodelay(true);
    // httplib's default also sets SO_REUSEPORT, with which a second server
    // started on the same port shares it silently and takes half the players
    // into another database; a restart only needs SO_REUSEADDR.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    server.Get("/ping", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"result\":0}", JSON_TYPE);
    });

    bool isSecure = !mConfig.isHttp;
    bool isVerbose = mConfig.isVerbose;
    // The lambda outlives install(), so it captures the Api object through this reference and
    // copies the two flags instead of capturing this.
    const Api& api = mApi;
    auto serve = [&api, isSecure, isVerbose](const httplib::Request& request, httplib::Response& response) {
        auto started = std::chrono::steady_clock::now();
        Api::Request call;
        call.method = request.method;
        call.path = request.path;
        call.body = request.body;
        call.cookieHeader = request.get_header_value("Cookie");
        call.isSecure = isSecure;
        Api::Reply reply = api.handle(call);
        response.status = reply.status;
        if (!reply.setCookie.empty()) {
            response.set_header("Set-Cookie", reply.setCookie);
        }
        response.set_header("Cache-Control", "no-store");
        response.set_content(reply.body, JSON_TYPE);
        if (isVerbose) {
            // The operation and its result only: parameters carry the uuid.
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            std::fprintf(stderr, "%s %s -> %d result %d (%.2f ms)\n", request.method.c_str(),
                         reply.operation.empty() ? "(unknown)" : reply.operation.c_str(), reply.status,
                         reply.result, ms);
        }
    };
    server.Get("/orvanesystem/.*", serve);
    server.Post("/orvanesystem/.*", serve);

    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            response.status = 500;
            response.set_content("{\"result\":-3}", JSON_TYPE);
        });
    // httplib calls this for error statuses. An error body written by the Api stays as it is; an
    // unmatched path, which has none, gets the JSON result here, so clients can parse that answer
    // too.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            response.set_content("{\"result\":-3}", JSON_TYPE);
        }
    });
}

}  // namespace Server
