#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Server/Api/ApiConfig.h"
#include "Server/Base/RateLimit.h"
#include "Server/Rankings/Rankings.h"
#include "Server/Rules/PushRules.h"
#include "Server/Storage/Store.h"
#include "Server/Text/NgWordList.h"

namespace Server {

class ReplayPool;

// The game's operations under "/orvanesystem/": parameters read from the path
// (GET) or from a "param%d=%s" body (POST), validated, then answered with
// one JSON object whose "result" is the outcome. Knows nothing of HTTP
// libraries, so every request goes through the same checks however it came.
class Api {
public:
    static constexpr int GAMER_COUNTER_COUNT = 10;
    static constexpr int GAMER_MESSAGE_COUNT = 10;
    static constexpr int APP_COUNTER_COUNT = 3;
    static constexpr int APP_MESSAGE_COUNT = 2;
    static constexpr size_t NAME_MAX_CHARACTERS = 8;
    static constexpr size_t MESSAGE_MAX_BYTES = 1024;
    static constexpr size_t SCORE5_MAX_BYTES = 32;
    static constexpr size_t REASON_MAX_BYTES = 256;
    static constexpr int64_t PAGE_MAX_COUNT = 100;
    static constexpr size_t FILE_MAX_BYTES = 1024 * 1024;

    static constexpr const char* BASE_PATH = "/orvanesystem/";
    static constexpr const char* SESSION_COOKIE = "orvane_session";
    // The rate limits, by the names a refused call gives them (the metrics'
    // and the log's reasons).
    static constexpr const char* SIGNUP_RATE = "signup_rate";
    static constexpr const char* LOGIN_RATE = "login_rate";
    static constexpr const char* RATE_LIMITS[] = {SIGNUP_RATE, LOGIN_RATE};

    struct Request {
        std::string method;
        // As sent: cut into parameters first, then each one percent-decoded.
        std::string path;
        std::string body;
        std::string cookieHeader;
        bool isSecure = false;
        // The client's address, whom the sign-up and login limits count.
        std::string client;
    };

    struct Reply {
        int status = 200;
        std::string body;
        std::string setCookie;
        // On a 405: the methods the operation is called by.
        std::string allow;
        // For the request log: the operation path and the result, never parameters.
        std::string operation;
        int result = 0;
        // The push rule a refused push broke (a row of PushRules::TABLE), else null.
        const char* refusedRule = nullptr;
        // A request refused by a rate limit (HTTP 429): which one (of
        // RATE_LIMITS), and when to come back.
        const char* refusal = nullptr;
        int64_t retryAfterSeconds = 0;
    };

    struct Call;
    using Handler = int (Api::*)(Call&) const;

    // How an operation is called: GET with its parameters as path segments,
    // POST with them in a "param%d=%s" body.
    enum class Method { GET, POST };
    // Whether the caller must bring a live session cookie.
    enum class Session { NONE, REQUIRED };
    // What the operation touches: READS only reads the store, which a local
    // store answers without waiting on anything; FILE reads a file of any size.
    enum class Access { READS, WRITES, FILE };

    // The names of an operation's parameters, in the order the game sends them.
    struct Params {
        static constexpr size_t MAX = 6;
        const char* names[MAX] = {};
        size_t count = 0;
        // The last ones may be left out (a game that sends no replay).
        size_t optional = 0;

        Params() = default;
        Params(std::initializer_list<const char*> list, size_t optionalCount = 0)
            : count(list.size()), optional(optionalCount) {
            // Names past MAX are left out, and the count tells of them.
            size_t i = 0;
            for (const char* name : list) {
                if (i < MAX) {
                    names[i++] = name;
                }
            }
        }
    };

    // One row of the operation table.
    struct Operation {
        const char* path;  // under BASE_PATH, ending in '/'
        Method method;
        Session session;
        Access access;
        Params params;
        Handler handler;
    };

    // The operation table in the order paths are looked up, for a range-for.
    struct Operations {
        const Operation* first;
        const Operation* last;
        const Operation* begin() const { return first; }
        const Operation* end() const { return last; }
    };
    static Operations operations();

    Api(Storage::Store& store, Rankings& rankings, const NgWordList& ngWords, const ApiConfig& config);

    Reply handle(const Request& request) const;

    // The audit rules of a push whose replay did not play to its numbers,
    // and of one whose replay no worker's build can play.
    static constexpr const char* RULE_REPLAY = "replay";
    static constexpr const char* RULE_REPLAY_VERSION = "replay-version";

    // Where pushed runs are played again; none: pushes are checked by the
    // push rules alone.
    void setReplays(ReplayPool* pReplays) { mpReplays = pReplays; }

    // True for an operation of Access::READS.
    static bool isReadOnly(const std::string& path);

    // Local time as "YYYY-MM-DD hh:mm:ss" with the given date separator.
    static std::string formatTime(int64_t seconds, char separator);

private:
    static const Operation* findOperation(const std::string& path, std::string* rest);

    static const Operation OPERATIONS[];

    // Sessions.cpp: the cookie to the gamer, and a new session at sign-up or login.
    bool findSession(const std::string& cookieHeader, int64_t& gamerId) const;
    std::string makeSessionCookie(const std::string& token, bool isSecure) const;
    int openSession(Call& call, const Storage::Account& account, const std::string& uuid) const;

    // The handlers, one file of Handlers/ for each resource.
    int appInfo(Call& call) const;
    int appSetCounter(Call& call) const;
    int appGetCounter(Call& call) const;
    int appSetMessage(Call& call) const;
    int appGetMessage(Call& call) const;
    int appGetFile(Call& call) const;
    bool isAppCode(const std::string* parameter) const;
    int userSignup(Call& call) const;
    int userLogin(Call& call) const;
    int userSetCounter(Call& call) const;
    int userGetCounter(Call& call) const;
    int userSetMessage(Call& call) const;
    int userGetMessage(Call& call) const;
    int rankingPush(Call& call) const;
    int rankingSelf(Call& call) const;
    int rankingList(Call& call) const;
    int pointPresent(Call& call) const;
    int pointUse(Call& call) const;
    int utilNowTime(Call& call) const;
    int utilNgWords(Call& call) const;

    // Result::SUCCESS when the run passes the push rules; otherwise it is
    // audited with the rule it broke.
    int checkPush(int64_t gamerId, const Storage::Run& run, const char*& refusedRule) const;
    // Result::SUCCESS when the push's replay plays to exactly its numbers
    // for this player; otherwise it is audited with the replay's rule, which
    // refusedRule names. Suspends the calling coroutine while a worker plays it.
    int checkReplay(int64_t gamerId, const Storage::Run& run, const std::string* replay,
                    const char*& refusedRule) const;

    // Handlers/Slots.cpp: the counters and messages of the application and of a gamer.
    enum class SlotKind { COUNTER, MESSAGE };
    int writeSlot(Call& call, SlotKind kind, int64_t owner, int count) const;
    int readSlot(Call& call, SlotKind kind, int64_t owner, int count) const;
    int changePoints(Call& call, int64_t delta, const std::string& reason) const;

    Storage::Store& mStore;
    Rankings& mRankings;
    const NgWordList& mNgWords;
    const ApiConfig& mConfig;
    mutable PushRate mPushRate;
    ReplayPool* mpReplays = nullptr;
    mutable RateLimit mSignupsByAddress;
    mutable RateLimit mLoginsByAddress;
    mutable RateLimit mLoginsByAccount;
};

}  // namespace Server
