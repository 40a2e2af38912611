/*
 * Sends commands to a Redis server over pooled blocking connections and hands the replies back as
 * owning pointers. A single command is a pipeline of one: pipeline() leases a connection, and
 * roundTrip() reconnects it if it is broken, writes the whole batch and reads one reply per
 * command. A batch succeeds or fails as a whole, so a caller gets either a reply for each command
 * or none. Scripts take the same path through evaluate(). The address is set by open(), and later
 * reconnections use it again.
 */
#include "Server/Rankings/RedisClient.h"

#include <hiredis/hiredis.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdlib>

namespace Server {
namespace Storage {

namespace {

const timeval CONNECT_TIMEOUT = {1, 0};
// A rebuild batch is the longest command; it stays well under this.
const timeval COMMAND_TIMEOUT = {5, 0};

// Two lowercase digits per byte, high half first: 0xa7 becomes "a7", and the 20 bytes of a SHA-1
// become 40 characters.
std::string sha1Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
    static const char HEX[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += HEX[digest[i] >> 4];
        hex += HEX[digest[i] & 15];
    }
    return hex;
}

}  // namespace

// Replies come from hiredis' allocator, and this call also frees the nested elements of an array
// reply.
void RedisClient::ReplyFree::operator()(redisReply* pReply) const { freeReplyObject(pReply); }

// The digest is taken from the member, not from the moved-out parameter; this works because source
// is declared before sha1 and so is initialised first.
RedisClient::Script::Script(std::string text) : source(std::move(text)), sha1(sha1Hex(source)) {}

RedisClient::~RedisClient() { close(); }

bool RedisClient::parseAddress(const std::string& address, std::string& host, int& port) {
    // The last colon splits off the port, so the colons inside a bracketed IPv6 host do no harm:
    // "[::1]:6379" gives host "::1" and port 6379.
    size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == address.size()) {
        return false;
    }
    host = address.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') {
            return false;
        }
        host = host.substr(1, host.size() - 2);
    }
    char* end = nullptr;
    long number = std::strtol(address.c_str() + colon + 1, &end, 10);
    // Anything left after the digits fails, as does a number outside the port range. The host has
    // been written by then, so it means nothing when the result is false.
    if (*end != '\0' || number < 1 || number > 65535) {
        return false;
    }
    port = static_cast<int>(number);
    return true;
}

bool RedisClient::open(const std::string& address, int connections, std::string& error) {
    close();
    if (!parseAddress(address, mHost, mPort)) {
        error = "--redis takes HOST:PORT, not " + address;
        return false;
    }
    // The connections gather here first and reach mPool only once each of them stands; on a
    // failure those already made are freed one by one.
    std::vector<std::unique_ptr<Connection>> pool;
    for (int i = 0; i < (connections > 0 ? connections : 1); ++i) {
        auto connection = std::make_unique<Connection>();
        if (!connect(*connection, error)) {
            for (auto& made : pool) {
                redisFree(made->mpContext);
            }
            redisFree(connection->mpContext);
            return false;
        }
        pool.push_back(std::move(connection));
    }
    mPool.open(std::move(pool));
    return true;
}

void RedisClient::close() {
    mPool.close([](Connection& connection) { redisFree(connection.mpContext); });
}

bool RedisClient::connect(Connection& connection, std::string& error) {
    if (connection.mpContext) {
        redisFree(connection.mpContext);
    }
    connection.mpContext = redisConnectWithTimeout(mHost.c_str(), mPort, CONNECT_TIMEOUT);
    // hiredis returns null when it has no memory, and otherwise a context whose err tells whether
    // the connection failed.
    if (!connection.mpContext || connection.mpContext->err) {
        error = "cannot connect to Redis at " + mHost + ":" + std::to_string(mPort) + ": " +
                (connection.mpContext ? connection.mpContext->errstr : "out of memory");
        redisFree(connection.mpContext);
        // Cleared so that a later connect() or close() does not free the same context twice.
        connection.mpContext = nullptr;
        return false;
    }
    redisSetTimeout(connection.mpContext, COMMAND_TIMEOUT);
    return true;
}

std::vector<RedisClient::Reply> RedisClient::roundTrip(Connection& connection,
                                                       const std::vector<Command>& commands) {
    std::vector<Reply> replies;
    auto started = std::chrono::steady_clock::now();
    // A context with err set cannot be used again, so it is replaced before anything is written.
    // The time this takes counts in what the observer is told.
    if (!connection.mpContext || connection.mpContext->err) {
        std::string ignored;
        if (!connect(connection, ignored)) {
            // Unanswered too, for whoever watches whether Redis is there.
            if (mObserver && !commands.empty() && !commands[0].empty()) {
                mObserver(commands[0][0],
                          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                          false);
            }
            return replies;
        }
    }
    for (const Command& command : commands) {
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const std::string& argument : command) {
            argv.push_back(argument.data());
            lengths.push_back(argument.size());
        }
        // This only copies the command into the output buffer, so argv may go out of scope; the
        // first redisGetReply() below sends the batch. The lengths let arguments hold zero bytes.
        redisAppendCommandArgv(connection.mpContext, static_cast<int>(argv.size()), argv.data(),
                               lengths.data());
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        void* pReply = nullptr;
        if (redisGetReply(connection.mpContext, &pReply) != REDIS_OK || !pReply) {
            // The connection is unusable now; the next use makes it again.
            replies.clear();
            // Earlier replies are dropped as well, and nothing is sent again. Redis may have run
            // some of the commands although the caller sees no answer.
            break;
        }
        replies.emplace_back(static_cast<redisReply*>(pReply));
    }
    if (mObserver && !commands.empty() && !commands[0].empty()) {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        mObserver(commands[0][0], seconds, !replies.empty());
    }
    return replies;
}

RedisClient::Reply RedisClient::command(const Command& arguments) {
    std::vector<Reply> replies = pipeline({arguments});
    return replies.empty() ? Reply() : std::move(replies[0]);
}

std::vector<RedisClient::Reply> RedisClient::pipeline(const std::vector<Command>& commands) {
    ConnectionPool<Connection>::Lease lease(mPool);
    // Without a connection the result is the same as for an unanswered batch.
    if (!lease.get()) {
        return {};
    }
    return roundTrip(*lease.get(), commands);
}

RedisClient::Reply RedisClient::evaluate(const Script& script, const std::vector<std::string>& keys,
                                         const std::vector<std::string>& arguments) {
    // The key count tells Redis where the keys end and the arguments begin: two keys and one
    // argument give "2", both keys, then the argument.
    Command command = {"EVALSHA", script.sha1, std::to_string(keys.size())};
    command.insert(command.end(), keys.begin(), keys.end());
    command.insert(command.end(), arguments.begin(), arguments.end());
    Reply reply = this->command(command);
    // A restarted Redis has forgotten its scripts.
    if (reply && isError(reply.get()) && text(reply.get()).compare(0, 8, "NOSCRIPT") == 0) {
        // EVAL takes the same layout, so only the first two words change. NOSCRIPT means that
        // nothing ran, so sending it again cannot run the script twice.
        command[0] = "EVAL";
        command[1] = script.source;
        reply = this->command(command);
    }
    return reply;
}

// A null reply is neither an error nor nil, so callers must test for it separately.
bool RedisClient::isError(const redisReply* pReply) { return pReply && pReply->type == REDIS_REPLY_ERROR; }

bool RedisClient::isNil(const redisReply* pReply) { return pReply && pReply->type == REDIS_REPLY_NIL; }

std::string RedisClient::text(const redisReply* pReply) {
    if (!pReply || !pReply->str) {
        return std::string();
    }
    // Built with the length, so zero bytes within the value are kept.
    return std::string(pReply->str, pReply->len);
}

}  // namespace Storage
}  // namespace Server
