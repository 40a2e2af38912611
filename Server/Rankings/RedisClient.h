#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Server/Storage/ConnectionPool.h"

struct redisContext;
struct redisReply;

namespace Server {
namespace Storage {

// A small pool of connections to one Redis server. A connection that broke
// (Redis restarted, a time-out) is made again on its next use, so callers
// only see the failed command.
class RedisClient {
public:
    struct ReplyFree {
        void operator()(redisReply* pReply) const;
    };
    using Reply = std::unique_ptr<redisReply, ReplyFree>;
    using Command = std::vector<std::string>;
    // Called after each round trip: its first command's name, seconds, and
    // whether Redis answered (an error reply is an answer).
    using Observer = std::function<void(const std::string& command, double seconds, bool isAnswered)>;

    // A Lua script, sent by its digest and in full only when Redis lacks it.
    struct Script {
        explicit Script(std::string source);
        std::string source;
        std::string sha1;
    };

    RedisClient() = default;
    ~RedisClient();
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    // "HOST:PORT" ("[::1]:6379" for IPv6); false with the reason when the
    // address is malformed or Redis does not answer.
    bool open(const std::string& address, int connections, std::string& error);
    void close();
    void setObserver(Observer observer) { mObserver = std::move(observer); }

    // Null when Redis did not answer.
    Reply command(const Command& arguments);
    // Commands sent together, their replies in order; empty when one went unanswered.
    std::vector<Reply> pipeline(const std::vector<Command>& commands);
    Reply evaluate(const Script& script, const std::vector<std::string>& keys,
                   const std::vector<std::string>& arguments);

    static bool isError(const redisReply* pReply);
    static bool isNil(const redisReply* pReply);
    static std::string text(const redisReply* pReply);

    static bool parseAddress(const std::string& address, std::string& host, int& port);

private:
    struct Connection {
        redisContext* mpContext = nullptr;
    };
    bool connect(Connection& connection, std::string& error);
    std::vector<Reply> roundTrip(Connection& connection, const std::vector<Command>& commands);

    std::string mHost;
    int mPort = 0;
    ConnectionPool<Connection> mPool;
    Observer mObserver;
};

}  // namespace Storage
}  // namespace Server
