/*
 * Listens on one thread for keyspace notifications from several Redis servers and reports which
 * ranking type changed. For each server, listen() connects, makes sure the needed notices are
 * switched on, subscribes to the prefix's channels and only then keeps the connection. It then
 * waits in poll() on those connections and on an eventfd that stop() writes to. Each notice's
 * channel goes through typeOf(), and a type above 0 is passed to the callback. The hearing flag is
 * true only while every usable address has a subscribed connection.
 */
#include "Server/Rankings/RedisNotices.h"

#include <hiredis/hiredis.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "Server/Rankings/RedisClient.h"

namespace Server {

namespace {

// The notice kinds a page depends on: sorted-set commands and the generic
// ones (a rebuilt set is renamed into place, a lost one deleted).
const char* const NEEDED = "zg";
// Both the pause between attempts on one server and the longest poll() while a server is missing.
const auto RETRY = std::chrono::milliseconds(500);

struct ContextFree {
    void operator()(redisContext* pContext) const { redisFree(pContext); }
};
using Context = std::unique_ptr<redisContext, ContextFree>;
using Reply = Storage::RedisClient::Reply;

// Blocks until the reply is there; null when the connection failed.
Reply call(redisContext* pContext, const std::vector<std::string>& arguments) {
    std::vector<const char*> texts;
    std::vector<size_t> lengths;
    for (const std::string& argument : arguments) {
        texts.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    return Reply(static_cast<redisReply*>(
        redisCommandArgv(pContext, static_cast<int>(texts.size()), texts.data(), lengths.data())));
}

// Keyspace notices with the kinds needed, beside whatever the server sends already.
bool turnOnNotices(redisContext* pContext) {
    Reply current = call(pContext, {"CONFIG", "GET", "notify-keyspace-events"});
    if (!current || current->type != REDIS_REPLY_ARRAY || current->elements != 2) {
        return false;
    }
    std::string flags = Storage::RedisClient::text(current->element[1]);
    std::string wanted = flags;
    // In Redis' flags 'A' stands for a group of classes that includes both needed ones, but not
    // 'K', which selects the keyspace channels and is tested by itself. "Ex" becomes "ExzgK", and
    // "AE" becomes "AEK".
    bool isAll = flags.find('A') != std::string::npos;
    for (const char* kind = NEEDED; *kind; ++kind) {
        if (!isAll && wanted.find(*kind) == std::string::npos) {
            wanted += *kind;
        }
    }
    if (wanted.find('K') == std::string::npos) {
        wanted += 'K';
    }
    if (wanted == flags) {
        return true;
    }
    Reply set = call(pContext, {"CONFIG", "SET", "notify-keyspace-events", wanted});
    return set && set->type == REDIS_REPLY_STATUS;
}

// A context is stored here only after its subscription succeeded, so a null one means that the
// server is not heard.
struct Source {
    std::string host;
    int port = 0;
    Context context;
    std::chrono::steady_clock::time_point nextTry;
};

}  // namespace

// With prefix "rank:", the channel "__keyspace@0__:rank:3:x" gives 3. The number must end the key
// or be followed by a colon, so "rank:3a" gives 0.
int RedisNotices::typeOf(const std::string& channel, const std::string& prefix) {
    size_t at = channel.find("__:");
    if (channel.compare(0, 11, "__keyspace@") != 0 || at == std::string::npos ||
        channel.compare(at + 3, prefix.size(), prefix) != 0) {
        return 0;
    }
    size_t first = at + 3 + prefix.size();
    size_t end = first;
    // Four digits at most, which keeps stoi() in range; a fifth digit then fails the test for a
    // colon below.
    while (end < channel.size() && channel[end] >= '0' && channel[end] <= '9' && end - first < 4) {
        ++end;
    }
    if (end == first || (end < channel.size() && channel[end] != ':')) {
        return 0;
    }
    return std::stoi(channel.substr(first, end - first));
}

void RedisNotices::start(std::vector<std::string> addresses, std::string prefix, Changed changed) {
    // The old thread reads these members without a lock, so it must have ended before they are
    // replaced.
    stop();
    mAddresses = std::move(addresses);
    mPrefix = std::move(prefix);
    mChanged = std::move(changed);
    mStopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (mStopFd < 0) {
        return;
    }
    mThread = std::thread([this] { listen(); });
}

void RedisNotices::stop() {
    if (mThread.joinable()) {
        uint64_t one = 1;
        // Wakes the thread out of a poll() that may have no time limit.
        ssize_t written = write(mStopFd, &one, sizeof(one));
        (void)written;
        // The descriptor is closed only after this, since the thread still polls it. The callback
        // must not call stop(), because a thread cannot join itself.
        mThread.join();
    }
    if (mStopFd >= 0) {
        ::close(mStopFd);
        mStopFd = -1;
    }
    mIsHearing = false;
}

void RedisNotices::listen() {
    std::vector<Source> sources;
    for (const std::string& address : mAddresses) {
        Source source;
        // Addresses that do not parse are left out; if none is left, the hearing flag stays false.
        if (Storage::RedisClient::parseAddress(address, source.host, source.port)) {
            sources.push_back(std::move(source));
        }
    }
    const std::string pattern = "__keyspace@*__:" + mPrefix + "*";
    while (true) {
        auto now = std::chrono::steady_clock::now();
        bool isAllHeard = !sources.empty();
        for (Source& source : sources) {
            if (!source.context && now >= source.nextTry) {
                source.nextTry = now + RETRY;
                const timeval CONNECT_TIMEOUT = {1, 0};
                Context context(redisConnectWithTimeout(source.host.c_str(), source.port, CONNECT_TIMEOUT));
                // The configuration comes before the subscription, as a subscribed connection no
                // longer takes ordinary commands in the default protocol.
                bool isSubscribed = context && !context->err && turnOnNotices(context.get());
                if (isSubscribed) {
                    Reply subscribed = call(context.get(), {"PSUBSCRIBE", pattern});
                    isSubscribed = subscribed && subscribed->type == REDIS_REPLY_ARRAY;
                }
                if (isSubscribed) {
                    source.context = std::move(context);
                    // Whatever changed while it was not heard.
                    mChanged(0);
                }
            }
            isAllHeard = isAllHeard && source.context;
        }
        // Stored after the mChanged(0) calls above, so whoever sees true knows that the callback
        // has already been told of the unheard gap.
        mIsHearing.store(isAllHeard, std::memory_order_release);

        std::vector<pollfd> fds = {{mStopFd, POLLIN, 0}};
        for (const Source& source : sources) {
            // poll() skips a negative descriptor, so a missing server keeps its place and source i
            // stays at fds[i + 1].
            fds.push_back({source.context ? source.context->fd : -1, POLLIN, 0});
        }
        // With all servers heard there is nothing to retry, so the wait has no limit.
        int waitMs = isAllHeard ? -1 : static_cast<int>(RETRY.count());
        if (poll(fds.data(), fds.size(), waitMs) < 0) {
            // An interrupted poll() leaves no usable revents, so the round starts again.
            continue;
        }
        if (fds[0].revents != 0) {
            return;
        }
        for (size_t i = 0; i < sources.size(); ++i) {
            Source& source = sources[i];
            if (!source.context || fds[i + 1].revents == 0) {
                continue;
            }
            bool isBroken = redisBufferRead(source.context.get()) != REDIS_OK;
            void* pReply = nullptr;
            // One read can bring several notices, and poll() does not report what is already
            // buffered, so all complete ones are taken. A null reply means that the rest is still
            // incomplete.
            while (!isBroken && redisGetReplyFromReader(source.context.get(), &pReply) == REDIS_OK &&
                   pReply) {
                Reply notice(static_cast<redisReply*>(pReply));
                pReply = nullptr;
                // A pattern message has four parts: its kind, the pattern, the channel and the
                // event. The channel alone decides the type.
                if (notice->type == REDIS_REPLY_ARRAY && notice->elements == 4) {
                    int type = typeOf(Storage::RedisClient::text(notice->element[2]), mPrefix);
                    if (type > 0) {
                        mChanged(type);
                    }
                }
            }
            if (isBroken || source.context->err) {
                // Lost: not heard from until subscribed again.
                source.context.reset();
                source.nextTry = std::chrono::steady_clock::now() + RETRY;
                // Set at once, since the next pass may spend time on connecting before it stores
                // the flag again.
                mIsHearing.store(false, std::memory_order_release);
            }
        }
    }
}

}  // namespace Server
