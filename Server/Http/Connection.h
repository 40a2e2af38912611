#pragma once

#include "Server/Http/Framing.h"
#include "Server/Http/Front.h"

namespace Server {
namespace FrontParts {

// One client connection, plain or TLS. Every step runs on the connection's
// loop, one thread; the worker pool hands its answer back there.
template <typename Stream>
class Connection : public ConnectionBase {
public:
    Connection(HttpServer::Front& front, tcp::socket&& socket, net::ssl::context* tls,
               const std::string& peer, size_t loop)
        : mFront(front),
          mStream(makeStream(std::move(socket), tls)),
          mBuffer(bufferLimit(front.config())),
          mClient(peer),
          mIsBalanced(front.isBalancer(peer)) {
        mFront.add(this, peer, loop);
    }

    ~Connection() override { mFront.remove(this); }

    // The first request, with the handshake and the balancer's line before
    // it, must come within one short time-out: a silent connection holds a
    // slot for that long at most.
    void begin() override {
        mState = State::HANDSHAKE;
        mFront.setWaiting(this, true);
        mFirstDeadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(mFront.config().firstRequestSeconds);
        lowest().expires_at(mFirstDeadline);
        if (mIsBalanced) {
            readProxyLine();
        } else {
            handshake();
        }
    }

    void onStop() override {
        mIsStopping = true;
        // Nothing of a request has come: nobody waits for an answer here.
        if (mState == State::IDLE || mState == State::HANDSHAKE) {
            close();
        }
    }

    void onMakeRoom() override {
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

    // A balancer may put a PROXY line before everything else, TLS included;
    // without one the balancer itself is the client.
    void readProxyLine() {
        size_t length = 0;
        std::string address;
        const char* data = static_cast<const char*>(mBuffer.data().data());
        Framing::ProxyLine line = Framing::readProxyLine(data, mBuffer.size(), length, address);
        if (line == Framing::ProxyLine::FOUND) {
            mBuffer.consume(length);
            if (!address.empty()) {
                mClient = address;
            }
        } else if (line == Framing::ProxyLine::BAD) {
            refused(FrontEvents::Refusal::PROXY_LINE);
            close();
            return;
        }
        if (line != Framing::ProxyLine::INCOMPLETE) {
            handshake();
            return;
        }
        lowest().async_read_some(mBuffer.prepare(Framing::PROXY_LINE_MAX),
                                 [self = shared()](const beast::error_code& failure, size_t bytes) {
                                     if (failure) {
                                         self->closeAfter(failure);
                                         return;
                                     }
                                     self->mBuffer.commit(bytes);
                                     self->readProxyLine();
                                 });
    }

    void handshake() {
        if constexpr (std::is_same<Stream, TlsStream>::value) {
            // What came after the balancer's line begins the handshake.
            mStream.async_handshake(net::ssl::stream_base::server, mBuffer.data(),
                                    [self = shared()](const beast::error_code& failure, size_t used) {
                                        if (failure) {
                                            self->closeAfter(failure);
                                        } else {
                                            self->mBuffer.consume(used);
                                            self->awaitRequest();
                                        }
                                    });
        } else {
            awaitRequest();
        }
    }

    // Waits for the first byte of the next request under the idle time-out;
    // from then on the whole request must come within the request time-out,
    // so a client dribbling a byte now and then is dropped. (The answer's
    // time-out counts progress instead: see writeSome.)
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
        mFront.setWaiting(this, true);
        if (!mIsFirst) {
            lowest().expires_after(std::chrono::seconds(mFront.config().idleSeconds));
        }
        mStream.async_read_some(mBuffer.prepare(4096),
                                [self = shared()](const beast::error_code& failure, size_t bytes) {
                                    if (failure) {
                                        self->closeAfter(failure);
                                        return;
                                    }
                                    self->mBuffer.commit(bytes);
                                    self->readRequest();
                                });
    }

    void readRequest() {
        mState = State::READING;
        mFront.setWaiting(this, false);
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
        // The first request must also be whole by the first deadline.
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(mFront.config().requestSeconds);
        mIsFirstDeadline = mIsFirst && mFirstDeadline < deadline;
        lowest().expires_at(mIsFirstDeadline ? mFirstDeadline : deadline);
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
            refused(FrontEvents::Refusal::BODY_TOO_LARGE);
            answerAndClose(mFront.routes().failure(413));
        } else if (failure == http::error::header_limit) {
            // A request line that alone overflows the limit is a target too long.
            std::string start(static_cast<const char*>(mBuffer.data().data()), mBuffer.size());
            size_t lineEnd = start.find("\r\n");
            bool isTargetTooLong = lineEnd == std::string::npos ||
                                   lineEnd >= static_cast<size_t>(mFront.config().headerLimitBytes);
            refused(isTargetTooLong ? FrontEvents::Refusal::TARGET_TOO_LONG
                                    : FrontEvents::Refusal::HEADERS_TOO_LARGE);
            answerAndClose(mFront.routes().failure(isTargetTooLong ? 414 : 431));
        } else if (isParseFault(failure)) {
            refused(FrontEvents::Refusal::BAD_REQUEST);
            answerAndClose(mFront.routes().failure(400));
        } else {
            if (failure == beast::error::timeout) {
                refused(mIsFirstDeadline ? FrontEvents::Refusal::FIRST_REQUEST_LATE
                                         : FrontEvents::Refusal::SLOW_REQUEST);
            }
            // The peer went, the time-out struck or the server stops.
            close();
        }
    }

    void closeAfter(const beast::error_code& failure) {
        if (mIsFirst && failure == beast::error::timeout) {
            refused(FrontEvents::Refusal::FIRST_REQUEST_LATE);
        }
        close();
    }

    // Transfer-Encoding decides where the request ends; a list the parser
    // might read otherwise than a server behind it is refused, and the
    // connection with it.
    int framingFault(const http::request<http::string_body>& message) const {
        std::vector<std::string> codings;
        for (const auto& field : message) {
            if (field.name() == http::field::transfer_encoding) {
                codings.push_back(text(field.value()));
            }
        }
        return Framing::transferCodingStatus(codings,
                                             message.find(http::field::content_length) != message.end());
    }

    void handle() {
        mState = State::HANDLING;
        mIsFirst = false;
        auto& message = mParser->get();
        if (int status = framingFault(message)) {
            refused(FrontEvents::Refusal::TRANSFER_CODING);
            answerAndClose(mFront.routes().failure(status));
            return;
        }
        HttpRequest request;
        request.method = text(message.method_string());
        request.target = text(message.target());
        request.path = request.target.substr(0, request.target.find('?'));
        for (const auto& field : message) {
            request.headers.emplace_back(text(field.name_string()), text(field.value()));
        }
        request.body = std::move(message.body());
        request.isSecure = mFront.isSecure();
        request.client = mClient;
        request.requestId = mFront.events().answered ? requestIdOf(request) : std::string();
        mIsKeepAlive = message.keep_alive();
        mIsHead = message.method() == http::verb::head;
        mVersion = message.version();

        const RouteTable::Route* route = mFront.routes().find(request.path);
        if (mFront.events().answered) {
            // The route's path, not the request's: a path may carry parameters.
            mAnswered.method = request.method;
            mAnswered.path = route ? route->path : std::string();
            mAnswered.client = mClient;
            mAnswered.requestId = request.requestId;
            mHandled = std::chrono::steady_clock::now();
        }
        if (!route) {
            send(mFront.routes().failure(404));
            return;
        }
        if (!route->takes(request.method)) {
            send(mFront.routes().wrongMethod(*route));
            return;
        }
        if (route->runs == RouteTable::Runs::ON_EVENT_LOOP) {
            send(call(*route, request));
            return;
        }
        if (route->runs == RouteTable::Runs::IN_COROUTINE) {
            // Every later step on the connection's loop, like its reads and writes.
            auto self = shared();
            net::any_io_executor loop = executor();
            try {
                Coroutine::start(
                    [self, route, request = std::move(request)] { self->send(self->call(*route, request)); },
                    [loop](std::function<void()> step) { net::post(loop, std::move(step)); });
            } catch (const std::bad_alloc&) {
                send(mFront.routes().failure(503));
            }
            return;
        }
        net::post(mFront.workers(), [self = shared(), route, request = std::move(request)] {
            HttpReply reply = self->call(*route, request);
            net::post(self->executor(),
                      [self, reply = std::move(reply)]() mutable { self->send(std::move(reply)); });
        });
    }

    // Safe on any thread: the routes never change once served.
    HttpReply call(const RouteTable::Route& route, const HttpRequest& request) const {
        try {
            return route.handler(request);
        } catch (...) {
            return mFront.routes().failure(500);
        }
    }

    void answerAndClose(HttpReply reply) {
        mIsKeepAlive = false;
        mIsHead = false;
        mVersion = 11;
        send(std::move(reply));
    }

    void send(HttpReply reply) {
        if (mState == State::HANDLING && mFront.events().answered) {
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - mHandled).count();
            mFront.events().answered(mAnswered, reply, seconds);
        }
        mState = State::WRITING;
        mResponse = {};
        mResponse.version(mVersion);
        mResponse.result(static_cast<unsigned>(reply.status));
        mResponse.set(http::field::content_type, reply.contentType);
        for (auto& field : reply.headers) {
            mResponse.insert(field.first, field.second);
        }
        // The body is sent from where it lies: the reply's own text, or a
        // shared copy that this connection only keeps alive while it sends.
        mSharedBody = std::move(reply.sharedBody);
        mOwnBody = std::move(reply.body);
        const std::string& body = mSharedBody ? *mSharedBody : mOwnBody;
        size_t offset = mSharedBody ? std::min(reply.sharedOffset, body.size()) : 0;
        size_t length = mSharedBody ? std::min(reply.sharedLength, body.size() - offset) : body.size();
        mResponse.body() = {body.data() + offset, length};
        mResponse.keep_alive(mIsKeepAlive && !mIsStopping);
        mResponse.prepare_payload();
        if (mIsHead) {
            mResponse.body() = {};
        }
        mSerializer.emplace(mResponse);
        // A HEAD answer is its header alone.
        mSerializer->split(mIsHead);
        writeSome();
    }

    // The answer goes in pieces, each under the request time-out: a slow
    // reader that keeps taking bytes gets the whole of a large file, and one
    // that takes none for that long is dropped.
    void writeSome() {
        lowest().expires_after(std::chrono::seconds(mFront.config().requestSeconds));
        http::async_write_some(
            mStream, *mSerializer, [self = shared()](const beast::error_code& failure, size_t) {
                bool isDone =
                    self->mIsHead ? self->mSerializer->is_header_done() : self->mSerializer->is_done();
                if (failure || isDone) {
                    self->onWritten(failure);
                } else {
                    self->writeSome();
                }
            });
    }

    void onWritten(const beast::error_code& failure) {
        mSerializer.reset();
        mResponse.body() = {};
        mSharedBody.reset();
        mOwnBody = std::string();
        if (failure) {
            if (failure == beast::error::timeout) {
                refused(FrontEvents::Refusal::SLOW_ANSWER);
            }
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

    void refused(FrontEvents::Refusal refusal) const {
        if (mFront.events().refused) {
            mFront.events().refused(refusal, mClient);
        }
    }

    // A balancer's id when it is plain and short (it then joins the
    // balancer's log line to ours), else one of our own.
    std::string requestIdOf(const HttpRequest& request) const {
        std::string id = request.header("X-Request-Id");
        bool isPlain = !id.empty() && id.size() <= 64;
        for (char c : id) {
            isPlain =
                isPlain && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.');
        }
        return isPlain ? id : mFront.newRequestId();
    }

    void close() {
        if (mState == State::CLOSED) {
            return;
        }
        mState = State::CLOSED;
        mFront.setWaiting(this, false);
        beast::error_code ignored;
        lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        lowest().close();
    }

    HttpServer::Front& mFront;
    Stream mStream;
    beast::flat_buffer mBuffer;
    std::optional<http::request_parser<http::string_body>> mParser;
    std::string mOwnBody;
    std::shared_ptr<const std::string> mSharedBody;
    http::response<http::span_body<const char>> mResponse;
    std::optional<http::response_serializer<http::span_body<const char>>> mSerializer;
    std::string mClient;
    const bool mIsBalanced;
    // Until the first request has come whole, one deadline covers everything
    // before it; a request begun sooner has its own as well, whichever is first.
    bool mIsFirst = true;
    std::chrono::steady_clock::time_point mFirstDeadline;
    bool mIsFirstDeadline = true;
    State mState = State::IDLE;
    bool mIsStopping = false;
    bool mIsKeepAlive = false;
    bool mIsHead = false;
    unsigned mVersion = 11;
    // The request being answered, as its access line tells it.
    HttpRequest mAnswered;
    std::chrono::steady_clock::time_point mHandled;
};

}  // namespace FrontParts
}  // namespace Server
