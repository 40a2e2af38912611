#include "Server/Http/Front.h"

#include <cstdio>
#include <random>

#include "Server/Http/Connection.h"

namespace Server {

using namespace FrontParts;

namespace {

bool isLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.compare(0, 4, "127.") == 0;
}

// Enough descriptors for every allowed connection, as far as the hard limit
// lets; the connections that fit, so that one past it is refused at once
// instead of waiting unaccepted for a descriptor.
int raiseDescriptorLimit(int connections) {
    const rlim_t SPARE = 256;  // the database, the log, the acceptor
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return connections;
    }
    rlim_t wanted = static_cast<rlim_t>(connections) + SPARE;
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur >= wanted) {
        return connections;
    }
    return limit.rlim_cur > SPARE + 1 ? static_cast<int>(limit.rlim_cur - SPARE) : 1;
}

// The cores this process may run on, which a CPU mask or a container may
// keep below the machine's.
int availableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0 && CPU_COUNT(&cores) > 0) {
        return CPU_COUNT(&cores);
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::unordered_set<std::string> addressList(const std::string& text) {
    std::unordered_set<std::string> result;
    std::string item;
    for (size_t start = 0; start <= text.size();) {
        size_t end = std::min(text.find(',', start), text.size());
        item = text.substr(start, end - start);
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        beast::error_code failure;
        net::ip::address address = net::ip::make_address(item, failure);
        if (!failure) {
            result.insert(address.to_string());
        }
        start = end + 1;
    }
    return result;
}

}  // namespace

std::string HttpServer::Front::newRequestId() {
    char id[24];
    std::snprintf(id, sizeof(id), "%08x%08llx", mRunTag,
                  static_cast<unsigned long long>(mRequestCount.fetch_add(1, std::memory_order_relaxed)));
    return id;
}

HttpServer::Front::Front(const RouteTable& routes, const FrontConfig& config, const FrontEvents& events)
    : mBalancers(addressList(config.balancers)),
      mRoutes(routes),
      mConfig(config),
      mEvents(events),
      mLoops(static_cast<size_t>(config.threads > 0 ? config.threads : availableCores())),
      mAcceptor((mLoops.front() = std::make_unique<Loop>())->context),
      mWorkers(static_cast<size_t>(std::max(1, config.workers))) {
    for (size_t i = 1; i < mLoops.size(); ++i) {
        mLoops[i] = std::make_unique<Loop>();
    }
}

void HttpServer::Front::add(ConnectionBase* connection, const std::string& peer, size_t loop) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    connection->mLoop = loop;
    ++mLoops[loop]->connections;
    mConnections.insert(connection);
    connection->mPeer = peer;
    ++mByPeer[peer];
}

void HttpServer::Front::remove(ConnectionBase* connection) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    takeOut(connection);
    --mLoops[connection->mLoop]->connections;
    if (connection->mIsMakingRoom) {
        --mMakingRoom;
    }
    auto share = mByPeer.find(connection->mPeer);
    if (share != mByPeer.end() && --share->second <= 0) {
        mByPeer.erase(share);
    }
    mConnections.erase(connection);
    if (mConnections.empty()) {
        mAllClosed.notify_all();
    }
}

void HttpServer::Front::takeOut(ConnectionBase* connection) {
    Loop& loop = *mLoops[connection->mLoop];
    std::lock_guard<Server::Mutex> lock(loop.mutex);
    if (connection->mIsWaiting) {
        loop.waiting.erase(connection->mWaitingAt);
        connection->mIsWaiting = false;
    }
}

// Every request passes here twice: under its loop's lock alone, which only
// the rare admission at the limit takes from another thread.
void HttpServer::Front::setWaiting(ConnectionBase* connection, bool isWaiting) {
    Loop& loop = *mLoops[connection->mLoop];
    std::lock_guard<Server::Mutex> lock(loop.mutex);
    if (connection->mIsWaiting) {
        loop.waiting.erase(connection->mWaitingAt);
        connection->mIsWaiting = false;
    }
    if (isWaiting) {
        connection->mWaitingAt = loop.waiting.insert(loop.waiting.end(), connection);
        connection->mIsWaiting = true;
        connection->mWaitingSince = std::chrono::steady_clock::now();
    }
}

ConnectionBase* HttpServer::Front::oldestWaiting() {
    ConnectionBase* oldest = nullptr;
    for (auto& loop : mLoops) {
        std::lock_guard<Server::Mutex> lock(loop->mutex);
        if (!loop->waiting.empty() &&
            (!oldest || loop->waiting.front()->mWaitingSince < oldest->mWaitingSince)) {
            oldest = loop->waiting.front();
        }
    }
    return oldest;
}

size_t HttpServer::Front::pickLoop() {
    size_t best = mNextLoop;
    for (size_t i = 1; i < mLoops.size(); ++i) {
        size_t candidate = (mNextLoop + i) % mLoops.size();
        if (mLoops[candidate]->connections.load() < mLoops[best]->connections.load()) {
            best = candidate;
        }
    }
    mNextLoop = (best + 1) % mLoops.size();
    return best;
}

bool HttpServer::Front::admit(const std::string& peer) {
    std::shared_ptr<ConnectionBase> room;
    std::string roomPeer;
    bool isOverShare = false;
    bool isFull = false;
    {
        std::lock_guard<Server::Mutex> lock(mMutex);
        auto share = mByPeer.find(peer);
        isOverShare =
            !isBalancer(peer) && share != mByPeer.end() && share->second >= mConfig.connectionsPerAddress;
        // Those already asked to make room are still counted until they go.
        size_t leaving = mMakingRoom;
        if (!isOverShare && mConnections.size() >= static_cast<size_t>(mMaxConnections) + leaving) {
            // The connections' mutex keeps the oldest alive while it is taken out.
            while (ConnectionBase* oldest = room ? nullptr : oldestWaiting()) {
                takeOut(oldest);
                room = oldest->weak_from_this().lock();
            }
            isFull = !room;
            if (room) {
                room->mIsMakingRoom = true;
                ++mMakingRoom;
                roomPeer = room->mPeer;
            }
        }
    }
    // Told outside the lock: the log may take its time.
    if (isOverShare) {
        refused(FrontEvents::Refusal::ADDRESS_SHARE, peer);
        return false;
    }
    if (isFull) {
        if (mEvents.closedAtLimit) {
            mEvents.closedAtLimit(peer);
        }
        return false;
    }
    if (room) {
        refused(FrontEvents::Refusal::IDLE_CLOSED, roomPeer);
        net::post(room->executor(), [room] { room->onMakeRoom(); });
    }
    return true;
}

bool HttpServer::Front::loadCertificate(std::string& error) {
    if (mConfig.certPath.empty() || mConfig.keyPath.empty()) {
        error = "HTTPS needs --cert and --key (scripts/make-certs.sh DIR makes a local pair)";
        return false;
    }
    mTls.set_options(net::ssl::context::default_workarounds | net::ssl::context::no_compression |
                     net::ssl::context::no_sslv2 | net::ssl::context::no_sslv3);
    SSL_CTX_set_options(mTls.native_handle(), SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
    SSL_CTX_set_min_proto_version(mTls.native_handle(), TLS1_2_VERSION);
    beast::error_code failure;
    mTls.use_certificate_chain_file(mConfig.certPath, failure);
    if (!failure) {
        mTls.use_private_key_file(mConfig.keyPath, net::ssl::context::pem, failure);
    }
    if (failure || SSL_CTX_check_private_key(mTls.native_handle()) != 1) {
        error = "cannot load the certificate " + mConfig.certPath + " or its key " + mConfig.keyPath;
        return false;
    }
    return true;
}

bool HttpServer::Front::start(int& port, std::string& error) {
    if (mConfig.isHttp) {
        // Plain HTTP would carry the uuid and the session cookie in the clear.
        if (!isLoopback(mConfig.host)) {
            error = "--http is allowed on a loopback address only";
            return false;
        }
    } else if (!loadCertificate(error)) {
        return false;
    }
    beast::error_code failure;
    tcp::resolver resolver(mLoops.front()->context);
    auto endpoints =
        resolver.resolve(mConfig.host, std::to_string(mConfig.port), tcp::resolver::passive, failure);
    std::string where = mConfig.host + ":" + std::to_string(mConfig.port);
    if (failure || endpoints.empty()) {
        error = "cannot bind to " + where + ": unknown address";
        return false;
    }
    tcp::endpoint endpoint = endpoints.begin()->endpoint();
    // SO_REUSEADDR for a quick restart, never SO_REUSEPORT: with it a second
    // server on the same port would silently take half the players.
    if (!mAcceptor.open(endpoint.protocol(), failure) &&
        !mAcceptor.set_option(net::socket_base::reuse_address(true), failure) &&
        !mAcceptor.bind(endpoint, failure) &&
        !mAcceptor.listen(net::socket_base::max_listen_connections, failure)) {
        port = mAcceptor.local_endpoint().port();
    }
    if (failure) {
        error = "cannot bind to " + where + ": " + failure.message();
        beast::error_code ignored;
        mAcceptor.close(ignored);
        return false;
    }
    mMaxConnections = raiseDescriptorLimit(mConfig.maxConnections);
    // Ids of two runs (two instances behind one balancer) differ.
    mRunTag = std::random_device()();
    mIsWatching = availableCores() > 1;
    for (auto& loop : mLoops) {
        loop->work.emplace(loop->context.get_executor());
    }
    accept();
    for (auto& loop : mLoops) {
        Loop* pLoop = loop.get();
        loop->thread = std::thread([this, pLoop] { runLoop(*pLoop); });
    }
    mIsStarted = true;
    return true;
}

void HttpServer::Front::runLoop(Loop& loop) {
    // Out of work, one thread watches its loop awake for a moment before it
    // sleeps. On a virtual machine waking a sleeping thread costs tens of
    // microseconds, and each answer that waits for a commit is handed to
    // the loop by another thread; under load the next one comes within that
    // moment. One watcher at a time: with every thread watching, a request
    // cost 1.5 to 3.5 times its CPU on one thread. The watcher yields, so
    // others can run. On a single core nobody watches: the answer it would
    // wait for comes from a thread that needs that core, and an instance
    // pinned to one core spent a third of its time switching to and from
    // its watcher.
    const auto AWAKE = std::chrono::microseconds(300);
    auto idleSince = std::chrono::steady_clock::now();
    bool isWatcher = false;
    net::io_context& context = loop.context;
    while (!context.stopped()) {
        if (context.poll() > 0) {
            idleSince = std::chrono::steady_clock::now();
            continue;
        }
        if (!isWatcher && mIsWatching) {
            isWatcher = !mIsWatched.exchange(true, std::memory_order_acq_rel);
        }
        if (isWatcher && std::chrono::steady_clock::now() - idleSince < AWAKE) {
            std::this_thread::yield();
            continue;
        }
        if (isWatcher) {
            mIsWatched.store(false, std::memory_order_release);
            isWatcher = false;
        }
        context.run_one();
        idleSince = std::chrono::steady_clock::now();
    }
    if (isWatcher) {
        mIsWatched.store(false, std::memory_order_release);
    }
}

void HttpServer::Front::accept() {
    // Straight onto the loop that will serve it.
    size_t loop = pickLoop();
    mAcceptor.async_accept(mLoops[loop]->context,
                           [this, loop](const beast::error_code& failure, tcp::socket socket) {
                               onAccept(failure, std::move(socket), loop);
                           });
}

void HttpServer::Front::onAccept(const beast::error_code& failure, tcp::socket socket, size_t loop) {
    if (!mAcceptor.is_open()) {
        return;
    }
    if (failure) {
        // Out of descriptors or memory: wait a moment instead of spinning.
        mRetryTimer.emplace(mAcceptor.get_executor(), std::chrono::milliseconds(50));
        mRetryTimer->async_wait([this](const beast::error_code& cancelled) {
            if (!cancelled) {
                accept();
            }
        });
        return;
    }
    beast::error_code ignored;
    std::string peer = peerAddress(socket);
    if (mIsStopping || !admit(peer)) {
        // Refused at once: the client sees the close instead of waiting.
        socket.set_option(net::socket_base::linger(true, 0), ignored);
        socket.close(ignored);
    } else {
        socket.set_option(tcp::no_delay(true), ignored);
        std::shared_ptr<ConnectionBase> connection;
        if (isSecure()) {
            connection = std::make_shared<Connection<TlsStream>>(*this, std::move(socket), &mTls, peer, loop);
        } else {
            connection =
                std::make_shared<Connection<PlainStream>>(*this, std::move(socket), nullptr, peer, loop);
        }
        net::post(connection->executor(), [connection] { connection->begin(); });
    }
    accept();
}

void HttpServer::Front::stop() {
    if (!mIsStarted) {
        return;
    }
    mIsStarted = false;
    mIsStopping = true;
    std::promise<void> closed;
    net::post(mAcceptor.get_executor(), [this, &closed] {
        beast::error_code ignored;
        mAcceptor.close(ignored);
        if (mRetryTimer) {
            mRetryTimer->cancel();
        }
        closed.set_value();
    });
    closed.get_future().wait();
    std::vector<std::shared_ptr<ConnectionBase>> alive;
    {
        std::lock_guard<Server::Mutex> lock(mMutex);
        for (ConnectionBase* connection : mConnections) {
            if (std::shared_ptr<ConnectionBase> one = connection->weak_from_this().lock()) {
                alive.push_back(std::move(one));
            }
        }
    }
    // Posted outside the lock: the last owner of a connection removes it under the lock.
    for (std::shared_ptr<ConnectionBase>& connection : alive) {
        net::post(connection->executor(), [connection] { connection->onStop(); });
    }
    alive.clear();
    {
        // Requests under way finish within their time-out.
        std::unique_lock<Server::Mutex> lock(mMutex);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(mConfig.requestSeconds + 2);
        mAllClosed.wait_until(lock, deadline, [this] { return mConnections.empty(); });
    }
    for (auto& loop : mLoops) {
        loop->work.reset();
        loop->context.stop();
    }
    for (auto& loop : mLoops) {
        loop->thread.join();
    }
    mWorkers.join();
}

}  // namespace Server
