/*
 * Turns a request into a reply by way of one static table of operations. A path is matched to a
 * row, and that row decides the HTTP method, whether a session is needed, how many parameters are
 * allowed and which member function runs. The parameters, the gamer's id, the answer being built
 * and any refusal travel between these steps in one Call, which lives for a single request. Adding
 * an operation takes a row here and a handler with the same signature; the checks before the
 * handler then apply to it unchanged.
 */
#include "Server/Api/Api.h"

#include <algorithm>
#include <iterator>

#include "Server/Api/Call.h"
#include "Server/Api/Results.h"

namespace Server {

// Every operation of the game, one row each; a path is looked up in this order.
// clang-format off
const Api::Operation Api::OPERATIONS[] = {
    // path                          method        session            access          parameters                                       handler
    {"api/applications/info/",       Method::GET,  Session::REQUIRED, Access::READS,  {},                                              &Api::appInfo},
    {"api/applications/setcounter/", Method::GET,  Session::REQUIRED, Access::WRITES, {"index", "value"},                              &Api::appSetCounter},
    {"api/applications/getcounter/", Method::GET,  Session::REQUIRED, Access::READS,  {"index"},                                       &Api::appGetCounter},
    {"api/applications/setmessage/", Method::POST, Session::REQUIRED, Access::WRITES, {"index", "text"},                               &Api::appSetMessage},
    {"api/applications/getmessage/", Method::GET,  Session::REQUIRED, Access::READS,  {"index"},                                       &Api::appGetMessage},
    {"api/applications/getdata/",    Method::GET,  Session::REQUIRED, Access::FILE,   {"file"},                                        &Api::appGetFile},
    {"api/gamers/signup/",           Method::GET,  Session::NONE,     Access::WRITES, {"app_code", "name"},                            &Api::userSignup},
    {"api/gamers/login/",            Method::GET,  Session::NONE,     Access::WRITES, {"app_code", "uuid"},                            &Api::userLogin},
    {"api/gamers/setcounter/",       Method::GET,  Session::REQUIRED, Access::WRITES, {"index", "value"},                              &Api::userSetCounter},
    {"api/gamers/getcounter/",       Method::GET,  Session::REQUIRED, Access::READS,  {"index"},                                       &Api::userGetCounter},
    {"api/gamers/setmessage/",       Method::POST, Session::REQUIRED, Access::WRITES, {"index", "text"},                               &Api::userSetMessage},
    {"api/gamers/getmessage/",       Method::GET,  Session::REQUIRED, Access::READS,  {"index"},                                       &Api::userGetMessage},
    {"api/rankings/push/",           Method::GET,  Session::REQUIRED, Access::WRITES, {{"score", "distance", "kills", "combo", "hero", "replay"}, 1}, &Api::rankingPush},
    {"api/rankings/selfrank/",       Method::GET,  Session::REQUIRED, Access::READS,  {"type"},                                        &Api::rankingSelf},
    {"api/rankings/get/",            Method::GET,  Session::REQUIRED, Access::READS,  {"type", "offset", "count"},                     &Api::rankingList},
    {"api/points/present/",          Method::POST, Session::REQUIRED, Access::WRITES, {"amount"},                                      &Api::pointPresent},
    {"api/points/use/",              Method::POST, Session::REQUIRED, Access::WRITES, {"reason", "amount"},                            &Api::pointUse},
    {"api/utils/nowtime/",           Method::GET,  Session::NONE,     Access::READS,  {},                                              &Api::utilNowTime},
    {"api/utils/getngword/",         Method::GET,  Session::NONE,     Access::READS,  {},                                              &Api::utilNgWords},
};
// clang-format on

Api::Operations Api::operations() { return Operations{std::begin(OPERATIONS), std::end(OPERATIONS)}; }

// The store, rankings, word list and config are held by reference, so they must outlive this
// object. No replay pool is set here: mpReplays stays null until setReplays is called.
Api::Api(Storage::Store& store, Rankings& rankings, const NgWordList& ngWords, const ApiConfig& config)
    : mStore(store),
      mRankings(rankings),
      mNgWords(ngWords),
      mConfig(config),
      mSignupsByAddress(config.signupsPerAddress),
      mLoginsByAddress(config.loginsPerAddress),
      mLoginsByAccount(config.loginsPerAccount) {}

// The operation a path names under BASE_PATH, and what follows its name there
// (a GET's parameters).
const Api::Operation* Api::findOperation(const std::string& path, std::string* rest) {
    const size_t base = std::char_traits<char>::length(BASE_PATH);
    if (path.compare(0, base, BASE_PATH) != 0) {
        return nullptr;
    }
    // From here on the name has no leading slash, as in the table: "/orvanesystem/api/points/use/"
    // becomes "api/points/use/".
    const std::string name = path.substr(base);
    for (const Operation& candidate : OPERATIONS) {
        const std::string operation = candidate.path;
        // Also the bare operation without its final slash.
        if (name.compare(0, operation.size(), operation) == 0 || name + "/" == operation) {
            // A GET for "api/rankings/get/1/0/20" leaves "1/0/20". The size test matters for the
            // bare form: "api/rankings/get" is one character shorter than the table's path, and
            // substr from beyond its end would throw.
            if (rest) {
                *rest = name.size() > operation.size() ? name.substr(operation.size()) : std::string();
            }
            // The row lies in the static table, so the pointer stays valid after the call.
            return &candidate;
        }
    }
    return nullptr;
}

// False for a path that names no operation, and for FILE operations as well as WRITES.
bool Api::isReadOnly(const std::string& path) {
    const Operation* operation = findOperation(path, nullptr);
    return operation && operation->access == Access::READS;
}

// The result starts as SUCCESS and the first check that fails replaces it; each later check runs
// only while it is still SUCCESS, so their order decides which code the caller sees.
Api::Reply Api::handle(const Request& request) const {
    Reply reply;
    std::string rest;
    const Operation* operation = findOperation(request.path, &rest);
    if (!operation) {
        reply.status = 404;
        reply.result = Result::NO_OPERATION;
        reply.body = Result::noOperationBody();
        return reply;
    }
    // Set before any check, so that a refused call is still logged under its operation. It is the
    // table's path, which holds no parameters.
    reply.operation = operation->path;
    reply.result = Result::SUCCESS;

    Call call;
    call.isSecure = request.isSecure;
    call.client = request.client;
    bool isWellFormed = true;
    if (operation->method == Method::POST) {
        // The game has its own answer for an operation not called by POST.
        if (request.method != "POST") {
            reply.result = Result::NOT_POST;
        } else {
            // A POST with anything after the operation's name is malformed, and its body is then
            // not parsed. The outcome is only noted here, because the session check has to come
            // first.
            isWellFormed = rest.empty() && Parameters::fromBody(request.body, call.params);
        }
    } else if (request.method != "GET") {
        reply.status = 405;
        reply.allow = "GET";
        reply.result = Result::NO_OPERATION;
        reply.body = Result::noOperationBody();
        return reply;
    } else {
        call.params = Parameters::fromPath(rest);
    }
    // The session check and the operation's reads before its first write in
    // one read transaction.
    Storage::Store::SharedReads sharedReads(mStore);
    // The session before the parameters: a caller without one learns nothing
    // of what the operation would have accepted.
    if (reply.result == Result::SUCCESS && operation->session == Session::REQUIRED &&
        !findSession(request.cookieHeader, call.gamerId)) {
        reply.result = Result::SESSION_DISABLE;
    }
    // Only a surplus is refused here: a push with seven parameters fails against its six names,
    // while one with too few still reaches the handler.
    if (reply.result == Result::SUCCESS && (!isWellFormed || call.params.size() > operation->params.count)) {
        reply.result = Result::VALUE_NOT_CORRECT;
    }
    if (reply.result == Result::SUCCESS) {
        // The row holds a pointer to a member function, hence the call through this. The handler
        // fills call.answer and call.setCookie, and its return value becomes the result.
        reply.result = (this->*(operation->handler))(call);
        reply.refusedRule = call.refusedRule;
    }
    if (call.refusal) {
        // The game shows its connection-error popup, as for any failed exchange.
        reply.status = 429;
        reply.refusal = call.refusal;
        // The wait is an hour shared out over the limit: 20 an hour gives 180 seconds. The inner
        // max keeps a limit of 0 from dividing by zero and gives 3600; the outer one raises the 0
        // that a limit above 3600 would give to 1.
        reply.retryAfterSeconds = std::max<int64_t>(1, 3600 / std::max<int64_t>(1, call.limitPerHour));
    }
    // Whatever the handler had already added to the answer is dropped here.
    if (reply.result != Result::SUCCESS) {
        // A failed operation answers its code alone and sets no cookie.
        reply.body = Result::only(reply.result);
        return reply;
    }
    reply.body = call.answer.text();
    reply.setCookie = std::move(call.setCookie);
    return reply;
}

}  // namespace Server
