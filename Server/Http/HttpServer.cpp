#include "Server/Http/HttpServer.h"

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

namespace Server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

bool isLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.compare(0, 4, "127.") == 0;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// What the front answers itself: the same one-member body as the API's failures.
HttpReply errorReply(int status) {
    HttpReply reply;
    reply.status = status;
    reply.body = "{\"result\":-3}";
    return reply;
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

std::string text(beast::string_view view) { return std::string(view.data(), view.size()); }

// Malformed requests, as against a peer that went or a time-out.
bool isParseFault(const beast::error_code& failure) {
    return failure.category() == beast::error_code(http::error::bad_target).category() &&
           failure != http::error::end_of_stream && failure != http::error::partial_message;
}

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

}  // namespace

std::string HttpRequest::header(const std::string& name) const {
    for (const auto& field : headers) {
        if (equalsIgnoringCase(field.first, name)) {
            return field.second;
        }
    }
    return std::string();
}

void RouteTable::add(std::string path, Match match, Runs runs, Handler handler) {
    mRoutes.push_back(Route{std::move(path), match, runs, std::move(handler)});
}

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
    Front(const RouteTable& routes, const FrontConfig& config)
        : mRoutes(routes),
          mConfig(config),
          mAcceptor(net::make_strand(mLoop)),
          mWorkers(static_cast<size_t>(std::max(1, config.workers))) {}

    ~Front() { stop(); }

    bool start(int& port, std::string& error);
    void stop();

    void add(ConnectionBase* connection) {
        std::lock_guard<std::mutex> lock(mMutex);
        mConnections.insert(connection);
    }

    void remove(ConnectionBase* connection) {
        std::lock_guard<std::mutex> lock(mMutex);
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
    size_t connectionCount() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mConnections.size();
    }

private:
    bool loadCertificate(std::string& error);
    void runLoop();
    void accept();
    void onAccept(const beast::error_code& failure, tcp::socket socket);

    // Before the loop: connections still queued in it when it goes remove themselves here.
    std::mutex mMutex;
    std::condition_variable mAllClosed;
    std::unordered_set<ConnectionBase*> mConnections;

    const RouteTable& mRoutes;
    const FrontConfig& mConfig;
    net::io_context mLoop;
    std::optional<net::executor_work_guard<net::io_context::executor_type>> mWork;
    net::ssl::context mTls{net::ssl::context::tls_server};
    tcp::acceptor mAcceptor;
    std::optional<net::steady_timer> mRetryTimer;
    net::thread_pool mWorkers;
    std::vector<std::thread> mThreads;
    std::atomic<bool> mIsStopping{false};
    bool mIsStarted = false;
    int mMaxConnections = 0;
};

namespace {

// One client connection, plain or TLS. Every step runs on the connection's
// strand; the worker pool hands its answer back there.
template <typename Stream>
class Connection : public ConnectionBase {
public:
    Connection(HttpServer::Front& front, tcp::socket&& socket, net::ssl::context* tls)
        : mFront(front), mStream(makeStream(std::move(socket), tls)), mBuffer(bufferLimit(front.config())) {
        mFront.add(this);
    }

    ~Connection() override { mFront.remove(this); }

    void begin() override {
        if constexpr (std::is_same<Stream, TlsStream>::value) {
            mState = State::HANDSHAKE;
            lowest().expires_after(std::chrono::seconds(mFront.config().requestSeconds));
            mStream.async_handshake(net::ssl::stream_base::server,
                                    [self = shared()](const beast::error_code& failure) {
                                        if (failure) {
                                            self->close();
                                        } else {
                                            self->awaitRequest();
                                        }
                                    });
        } else {
            awaitRequest();
        }
    }

    void onStop() override {
        mIsStopping = true;
        // Nothing of a request has come: nobody waits for an answer here.
        if (mState == State::IDLE || mState == State::HANDSHAKE) {
            close();
        }
    }

    net::any_io_executor executor() override { return mStream.get_executor(); }

private:
    enum class State { HANDSHAKE, IDLE, READING, HANDLING, WRITING, CLOSING, CLOSED };

    static Stream makeStream(tcp::socket&& socket, net::ssl::context* tls) {
        if constexpr (std::is_same<Stream, TlsStream>::value) {
            return Stream(beast::tcp_stream(std::move(socket)), *tls);
        } else {
            (void)tls;
            return Stream(std::move(socket));
        }
    }

    // The header must fit whole, plus one read; a body is taken out as it is parsed.
    static size_t bufferLimit(const FrontConfig& config) {
        return static_cast<size_t>(config.headerLimitBytes) + 16 * 1024;
    }

    std::shared_ptr<Connection> shared() { return std::static_pointer_cast<Connection>(shared_from_this()); }

    beast::tcp_stream& lowest() { return beast::get_lowest_layer(mStream); }

    // Waits for the first byte of the next request under the idle time-out;
    // from then on the whole request must come within the request time-out,
    // so a client dribbling a byte now and then is dropped.
    void awaitRequest() {
        if (mIsStopping) {
            close();
            return;
        }
        if (mBuffer.size() > 0) {
            readRequest();
            return;
        }
        mState = State::IDLE;
        lowest().expires_after(std::chrono::seconds(mFront.config().idleSeconds));
        mStream.async_read_some(mBuffer.prepare(4096),
                                [self = shared()](const beast::error_code& failure, size_t bytes) {
                                    if (failure) {
                                        self->close();
                                        return;
                                    }
                                    self->mBuffer.commit(bytes);
                                    self->readRequest();
                                });
    }

    void readRequest() {
        mState = State::READING;
        newParser();
        // A request that came whole with its first bytes, as most do, is
        // parsed now instead of in one more turn of the event loop.
        beast::error_code fault;
        size_t used = mParser->put(mBuffer.data(), fault);
        if (!fault) {
            mBuffer.consume(used);
            if (mParser->is_done()) {
                handle();
                return;
            }
        } else if (fault == http::error::need_more) {
            // An unfinished header is read as a whole again, by a parser that has seen nothing of it.
            newParser();
        } else {
            onRead(fault);
            return;
        }
        lowest().expires_after(std::chrono::seconds(mFront.config().requestSeconds));
        http::async_read(
            mStream, mBuffer, *mParser,
            [self = shared()](const beast::error_code& failure, size_t) { self->onRead(failure); });
    }

    void newParser() {
        mParser.emplace();
        mParser->header_limit(static_cast<uint32_t>(mFront.config().headerLimitBytes));
        mParser->body_limit(static_cast<uint64_t>(mFront.config().bodyLimitBytes));
        mParser->eager(true);
    }

    void onRead(const beast::error_code& failure) {
        if (!failure) {
            handle();
            return;
        }
        if (failure == http::error::body_limit) {
            answerAndClose(errorReply(413));
        } else if (failure == http::error::header_limit) {
            // A request line that alone overflows the limit is a target too long.
            std::string start(static_cast<const char*>(mBuffer.data().data()), mBuffer.size());
            size_t lineEnd = start.find("\r\n");
            bool isTargetTooLong = lineEnd == std::string::npos ||
                                   lineEnd >= static_cast<size_t>(mFront.config().headerLimitBytes);
            answerAndClose(errorReply(isTargetTooLong ? 414 : 431));
        } else if (isParseFault(failure)) {
            answerAndClose(errorReply(400));
        } else {
            // The peer went, the time-out struck or the server stops.
            close();
        }
    }

    void handle() {
        mState = State::HANDLING;
        auto& message = mParser->get();
        HttpRequest request;
        request.method = text(message.method_string());
        request.target = text(message.target());
        request.path = request.target.substr(0, request.target.find('?'));
        for (const auto& field : message) {
            request.headers.emplace_back(text(field.name_string()), text(field.value()));
        }
        request.body = std::move(message.body());
        request.isSecure = mFront.isSecure();
        mIsKeepAlive = message.keep_alive();
        mIsHead = message.method() == http::verb::head;
        mVersion = message.version();

        const RouteTable::Route* route = mFront.routes().find(request.path);
        if (!route) {
            send(errorReply(404));
            return;
        }
        if (route->runs == RouteTable::Runs::ON_EVENT_LOOP) {
            send(call(*route, request));
            return;
        }
        if (route->runs == RouteTable::Runs::IN_COROUTINE) {
            // Every later step on the connection's strand, like its reads and writes.
            auto self = shared();
            net::any_io_executor strand = executor();
            try {
                Coroutine::start(
                    [self, route, request = std::move(request)] { self->send(call(*route, request)); },
                    [strand](std::function<void()> step) { net::post(strand, std::move(step)); });
            } catch (const std::bad_alloc&) {
                send(errorReply(503));
            }
            return;
        }
        net::post(mFront.workers(), [self = shared(), route, request = std::move(request)] {
            HttpReply reply = call(*route, request);
            net::post(self->executor(),
                      [self, reply = std::move(reply)]() mutable { self->send(std::move(reply)); });
        });
    }

    static HttpReply call(const RouteTable::Route& route, const HttpRequest& request) {
        try {
            return route.handler(request);
        } catch (...) {
            return errorReply(500);
        }
    }

    void answerAndClose(HttpReply reply) {
        mIsKeepAlive = false;
        mIsHead = false;
        mVersion = 11;
        send(std::move(reply));
    }

    void send(HttpReply reply) {
        mState = State::WRITING;
        mResponse = {};
        mResponse.version(mVersion);
        mResponse.result(static_cast<unsigned>(reply.status));
        mResponse.set(http::field::content_type, reply.contentType);
        for (auto& field : reply.headers) {
            mResponse.insert(field.first, field.second);
        }
        mResponse.body() = std::move(reply.body);
        mResponse.keep_alive(mIsKeepAlive && !mIsStopping);
        mResponse.prepare_payload();
        if (mIsHead) {
            mResponse.body().clear();
        }
        lowest().expires_after(std::chrono::seconds(mFront.config().requestSeconds));
        if (mIsHead) {
            mSerializer.emplace(mResponse);
            mSerializer->split(true);
            http::async_write_header(
                mStream, *mSerializer,
                [self = shared()](const beast::error_code& failure, size_t) { self->onWritten(failure); });
            return;
        }
        http::async_write(mStream, mResponse, [self = shared()](const beast::error_code& failure, size_t) {
            self->onWritten(failure);
        });
    }

    void onWritten(const beast::error_code& failure) {
        mSerializer.reset();
        if (failure) {
            close();
        } else if (!mResponse.keep_alive()) {
            closeAfterAnswer();
        } else {
            awaitRequest();
        }
    }

    // Ends the sending side, then drains what the client still sends for a
    // moment (a second, a megabyte at most), so that a client still sending
    // its refused body gets to read the answer instead of a reset; what is
    // drained goes into one small buffer, over and over. A TLS session simply ends here:
    // every answer carries its length, so nothing can pass for complete.
    void closeAfterAnswer() {
        mState = State::CLOSING;
        beast::error_code ignored;
        lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
        lowest().expires_after(std::chrono::seconds(1));
        drain(1024 * 1024);
    }

    void drain(size_t left) {
        mBuffer.clear();
        lowest().async_read_some(mBuffer.prepare(4096),
                                 [self = shared(), left](const beast::error_code& failure, size_t bytes) {
                                     if (failure || bytes >= left) {
                                         self->close();
                                     } else {
                                         self->drain(left - bytes);
                                     }
                                 });
    }

    void close() {
        if (mState == State::CLOSED) {
            return;
        }
        mState = State::CLOSED;
        beast::error_code ignored;
        lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        lowest().close();
    }

    HttpServer::Front& mFront;
    Stream mStream;
    beast::flat_buffer mBuffer;
    std::optional<http::request_parser<http::string_body>> mParser;
    http::response<http::string_body> mResponse;
    std::optional<http::response_serializer<http::string_body>> mSerializer;
    State mState = State::IDLE;
    bool mIsStopping = false;
    bool mIsKeepAlive = false;
    bool mIsHead = false;
    unsigned mVersion = 11;
};

}  // namespace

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
    tcp::resolver resolver(mLoop);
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
    mWork.emplace(mLoop.get_executor());
    accept();
    int threads = mConfig.threads > 0 ? mConfig.threads : availableCores();
    for (int i = 0; i < threads; ++i) {
        mThreads.emplace_back([this] { runLoop(); });
    }
    mIsStarted = true;
    return true;
}

void HttpServer::Front::runLoop() {
    // Out of work, a thread watches the loop awake for a moment before it
    // sleeps. On a virtual machine waking a sleeping thread costs tens of
    // microseconds, and each answer that waits for a commit is handed to
    // the loop by another thread; under load the next one comes within that
    // moment. The thread yields while it watches, so others can run.
    const auto AWAKE = std::chrono::microseconds(300);
    auto idleSince = std::chrono::steady_clock::now();
    while (!mLoop.stopped()) {
        if (mLoop.poll() > 0) {
            idleSince = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - idleSince < AWAKE) {
            std::this_thread::yield();
        } else {
            mLoop.run_one();
            idleSince = std::chrono::steady_clock::now();
        }
    }
}

void HttpServer::Front::accept() {
    mAcceptor.async_accept(net::make_strand(mLoop),
                           [this](const beast::error_code& failure, tcp::socket socket) {
                               onAccept(failure, std::move(socket));
                           });
}

void HttpServer::Front::onAccept(const beast::error_code& failure, tcp::socket socket) {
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
    if (mIsStopping || connectionCount() >= static_cast<size_t>(mMaxConnections)) {
        // Refused at once: the client sees the close instead of waiting.
        socket.set_option(net::socket_base::linger(true, 0), ignored);
        socket.close(ignored);
    } else {
        socket.set_option(tcp::no_delay(true), ignored);
        std::shared_ptr<ConnectionBase> connection;
        if (isSecure()) {
            connection = std::make_shared<Connection<TlsStream>>(*this, std::move(socket), &mTls);
        } else {
            connection = std::make_shared<Connection<PlainStream>>(*this, std::move(socket), nullptr);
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
        std::lock_guard<std::mutex> lock(mMutex);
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
        std::unique_lock<std::mutex> lock(mMutex);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(mConfig.requestSeconds + 2);
        mAllClosed.wait_until(lock, deadline, [this] { return mConnections.empty(); });
    }
    mWork.reset();
    mLoop.stop();
    for (std::thread& thread : mThreads) {
        thread.join();
    }
    mThreads.clear();
    mWorkers.join();
}

HttpServer::HttpServer(RouteTable routes, const FrontConfig& config)
    : mRoutes(std::move(routes)), mConfig(config) {}

HttpServer::~HttpServer() { stop(); }

bool HttpServer::start(std::string& error) {
    if (mpFront) {
        error = "already started";
        return false;
    }
    mpFront = std::make_unique<Front>(mRoutes, mConfig);
    if (!mpFront->start(mPort, error)) {
        mpFront.reset();
        return false;
    }
    return true;
}

void HttpServer::stop() {
    if (mpFront) {
        mpFront->stop();
        mpFront.reset();
    }
}

size_t HttpServer::getOpenConnections() const { return mpFront ? mpFront->connectionCount() : 0; }

std::string HttpServer::getUrl() const {
    std::string host = mConfig.host.find(':') != std::string::npos ? "[" + mConfig.host + "]" : mConfig.host;
    return std::string(mConfig.isHttp ? "http" : "https") + "://" + host + ":" + std::to_string(mPort) + "/";
}

}  // namespace Server
