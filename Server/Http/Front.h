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
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>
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

// The peer's address as text (an IPv4 one as such on a dual-stack socket);
// empty once it is gone.
inline std::string peerAddress(const tcp::socket& socket) {
    beast::error_code failure;
    net::ip::address address = socket.remote_endpoint(failure).address();
    if (failure) {
        return std::string();
    }
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6()).to_string();
    }
    return address.to_string();
}

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

}  // namespace FrontParts

class ConnectionBase : public std::enable_shared_from_this<ConnectionBase> {
public:
    virtual ~ConnectionBase() = default;
    // Each called on the connection's own loop.
    virtual void begin() = 0;
    virtual void onStop() = 0;
    // Closes the connection if it still waits for a request: the server is
    // full and a new client is let in in its place.
    virtual void onMakeRoom() = 0;
    virtual net::any_io_executor executor() = 0;

private:
    friend class HttpServer::Front;
    // The front's, under its lock: the peer's address (the key of its share).
    std::string mPeer;
    // Asked to make room: counted among the connections until it goes.
    bool mIsMakingRoom = false;
    // The loop it lives on, and under that loop's lock its place among the
    // connections waiting there for a request, since when.
    size_t mLoop = 0;
    bool mIsWaiting = false;
    std::chrono::steady_clock::time_point mWaitingSince;
    std::list<ConnectionBase*>::iterator mWaitingAt;
};

// The event loops, the acceptor, the worker pool and the live connections.
// Each loop is an io_context of its own run by one thread, and a connection
// lives its whole life on the loop it was given when accepted: the threads
// share no queue of work, and a loop's own steps need no strand.
class HttpServer::Front {
public:
    Front(const RouteTable& routes, const FrontConfig& config, const FrontEvents& events);

    ~Front() { stop(); }

    bool start(int& port, std::string& error);
    void stop();

    // A connection accepted onto loop LOOP.
    void add(ConnectionBase* connection, const std::string& peer, size_t loop);
    void remove(ConnectionBase* connection);
    // A connection begins or ends waiting for its next request (or its first).
    void setWaiting(ConnectionBase* connection, bool isWaiting);
    void refused(FrontEvents::Refusal refusal, const std::string& client) const {
        if (mEvents.refused) {
            mEvents.refused(refusal, client);
        }
    }
    // Connections from a load balancer may name their client.
    bool isBalancer(const std::string& peer) const { return mBalancers.count(peer) > 0; }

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
    struct Loop {
        // One thread runs it: the io_context may skip the locking it needs for more.
        net::io_context context{1};
        std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
        std::thread thread;
        // The connections given to it, for spreading new ones.
        std::atomic<size_t> connections{0};
        // The connections on it waiting for a request, oldest first.
        Mutex mutex;
        std::list<ConnectionBase*> waiting;
    };

    bool loadCertificate(std::string& error);
    void runLoop(Loop& loop);
    // The loop with the fewest connections, for a new one.
    size_t pickLoop();
    void accept();
    void onAccept(const beast::error_code& failure, tcp::socket socket, size_t loop);
    // Whether a connection from the peer may come in; closes the connection
    // that has waited longest for a request when the server is full.
    bool admit(const std::string& peer);
    void takeOut(ConnectionBase* connection);
    // Of the connections waiting for a request, the one that has waited
    // longest; null when none does. Under mMutex.
    ConnectionBase* oldestWaiting();

    // Before the loops: connections still queued in them when they go remove
    // themselves here. Taken before a loop's lock when both are.
    Mutex mMutex;
    std::condition_variable_any mAllClosed;
    std::unordered_set<ConnectionBase*> mConnections;
    std::unordered_map<std::string, int> mByPeer;
    std::unordered_set<std::string> mBalancers;

    const RouteTable& mRoutes;
    const FrontConfig& mConfig;
    const FrontEvents& mEvents;
    std::atomic<uint64_t> mRequestCount{0};
    uint32_t mRunTag = 0;
    // The first also runs the acceptor.
    std::vector<std::unique_ptr<Loop>> mLoops;
    size_t mNextLoop = 0;
    net::ssl::context mTls{net::ssl::context::tls_server};
    tcp::acceptor mAcceptor;
    std::optional<net::steady_timer> mRetryTimer;
    net::thread_pool mWorkers;
    std::atomic<bool> mIsStopping{false};
    // Taken by the one thread that watches its loop awake while out of work.
    std::atomic<bool> mIsWatched{false};
    // Whether a thread watches at all: not on a single core.
    bool mIsWatching = true;
    // Under mMutex.
    size_t mMakingRoom = 0;
    bool mIsStarted = false;
    int mMaxConnections = 0;
};

}  // namespace Server
