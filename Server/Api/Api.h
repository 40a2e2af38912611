#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Server/Api/ApiConfig.h"
#include "Server/Rankings/Rankings.h"
#include "Server/Rules/PushRules.h"
#include "Server/Storage/Store.h"
#include "Server/Text/NgWordList.h"

namespace Server {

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

    struct Request {
        std::string method;
        // As sent: cut into parameters first, then each one percent-decoded.
        std::string path;
        std::string body;
        std::string cookieHeader;
        bool isSecure = false;
    };

    struct Reply {
        int status = 200;
        std::string body;
        std::string setCookie;
        // For the request log: the operation path and the result, never parameters.
        std::string operation;
        int result = 0;
    };

    Api(Storage::Store& store, Rankings& rankings, const NgWordList& ngWords, const ApiConfig& config);

    Reply handle(const Request& request) const;

    // True for an operation that only reads the store (no write, no file),
    // which a local store answers without waiting on anything.
    static bool isReadOnly(const std::string& path);

    // Local time as "YYYY-MM-DD hh:mm:ss" with the given date separator.
    static std::string formatTime(int64_t seconds, char separator);

private:
    struct Call;
    using Handler = int (Api::*)(Call&) const;
    struct Operation {
        const char* path;
        bool isPost;
        bool needsSession;
        size_t paramCount;
        bool isReadOnly;
        Handler handler;
    };
    static const Operation* findOperation(const std::string& path);

    static const Operation OPERATIONS[];

    bool findSession(const std::string& cookieHeader, int64_t& gamerId) const;
    std::string makeSessionCookie(const std::string& token, bool isSecure) const;
    int openSession(Call& call, const Storage::Account& account, const std::string& uuid) const;
    bool isAppCode(const std::string* parameter) const;

    int appInfo(Call& call) const;
    int appSetCounter(Call& call) const;
    int appGetCounter(Call& call) const;
    int appSetMessage(Call& call) const;
    int appGetMessage(Call& call) const;
    int appGetFile(Call& call) const;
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
    int checkPush(int64_t gamerId, const Storage::Run& run) const;

    enum class SlotKind { COUNTER, MESSAGE };
    int writeSlot(Call& call, SlotKind kind, int64_t owner, int count) const;
    int readSlot(Call& call, SlotKind kind, int64_t owner, int count) const;
    int changePoints(Call& call, int64_t delta, const std::string& reason) const;

    Storage::Store& mStore;
    Rankings& mRankings;
    const NgWordList& mNgWords;
    const ApiConfig& mConfig;
    mutable PushRate mPushRate;
};

}  // namespace Server
