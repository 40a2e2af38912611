#pragma once

// The front's own parts, shared by the front and its connections; not for
// the server's other layers.

#include <openssl/ssl.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_set>

#include "Server/Base/Coroutine.h"
#include "Server/Base/Mutex.h"
#include "Server/Http/HttpServer.h"

namespace Server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

namespace FrontParts {

inline std::string text(beast::string_view view) { return std::string(view.data(), view.size()); }

// Malformed requests, as against a peer that went or a time-out.
inline bool isParseFault(const beast::error_code& failure) {
    return failure.category() == beast::error_code(http::error::bad_target).category() &&
           failure != http::error::end_of_stream && failure != http::error::partial_message;
}

// The peer's address as text; empty once it is gone.
inline std::string peerAddress(const tcp::socket& socket) {
    beast::error_code failure;
    tcp::endpoint peer = socket.remote_endpoint(failure);
    return failure ? std::string() : peer.address().to_string();
}

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

}  // namespace FrontParts

class ConnectionBase : public std::enable_shared_from_this<ConnectionBase> {
public:
    virtual ~ConnectionBase() = default;
    // Each called on the connection's own strand.
    virtual void begin() = 0;
    virtual void onStop() = 0;
    virtual net::any_io_executor executor() = 0;
};

// The event loop, the acceptor, the worker pool and the live connections.
class HttpServer::Front {
public:
    Front(const RouteTable& routes, const FrontConfig& config, const FrontEvents& events)
        : mRoutes(routes),
          mConfig(config),
          mEvents(events),
          mAcceptor(net::make_strand(mLoop)),
          mWorkers(static_cast<size_t>(std::max(1, config.workers))) {}

    ~Front() { stop(); }

    bool start(int& port, std::string& error);
    void stop();

    void add(ConnectionBase* connection) {
        std::lock_guard<Server::Mutex> lock(mMutex);
        mConnections.insert(connection);
    }

    void remove(ConnectionBase* connection) {
        std::lock_guard<Server::Mutex> lock(mMutex);
        mConnections.erase(connection);
        if (mConnections.empty()) {
            mAllClosed.notify_all();
        }
    }

    bool isStopping() const { return mIsStopping.load(); }
    const RouteTable& routes() const { return mRoutes; }
    const FrontConfig& config() const { return mConfig; }
    net::thread_pool& workers() { return mWorkers; }
    bool isSecure() const { return !mConfig.isHttp; }
    const FrontEvents& events() const { return mEvents; }
    // An id for a request's log lines, unique to this process's run.
    std::string newRequestId();
    size_t connectionCount() {
        std::lock_guard<Server::Mutex> lock(mMutex);
        return mConnections.size();
    }

private:
    bool loadCertificate(std::string& error);
    void runLoop();
    void accept();
    void onAccept(const beast::error_code& failure, tcp::socket socket);

    // Before the loop: connections still queued in it when it goes remove themselves here.
    Mutex mMutex;
    std::condition_variable_any mAllClosed;
    std::unordered_set<ConnectionBase*> mConnections;

    const RouteTable& mRoutes;
    const FrontConfig& mConfig;
    const FrontEvents& mEvents;
    std::atomic<uint64_t> mRequestCount{0};
    uint32_t mRunTag = 0;
    net::io_context mLoop;
    std::optional<net::executor_work_guard<net::io_context::executor_type>> mWork;
    net::ssl::context mTls{net::ssl::context::tls_server};
    tcp::acceptor mAcceptor;
    std::optional<net::steady_timer> mRetryTimer;
    net::thread_pool mWorkers;
    std::vector<std::thread> mThreads;
    std::atomic<bool> mIsStopping{false};
    // Taken by the one thread that watches the loop awake while out of work.
    std::atomic<bool> mIsWatched{false};
    bool mIsStarted = false;
    int mMaxConnections = 0;
};

}  // namespace Server
