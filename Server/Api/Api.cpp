#include "Server/Api/Api.h"

#include <algorithm>

#include "Server/Api/Call.h"
#include "Server/Api/Results.h"

namespace Server {

const Api::Operation Api::OPERATIONS[] = {
    {"api/applications/info/", false, true, 0, true, &Api::appInfo},
    {"api/applications/setcounter/", false, true, 2, false, &Api::appSetCounter},
    {"api/applications/getcounter/", false, true, 1, true, &Api::appGetCounter},
    {"api/applications/setmessage/", true, true, 2, false, &Api::appSetMessage},
    {"api/applications/getmessage/", false, true, 1, true, &Api::appGetMessage},
    {"api/applications/getdata/", false, true, 1, false, &Api::appGetFile},
    {"api/gamers/signup/", false, false, 2, false, &Api::userSignup},
    {"api/gamers/login/", false, false, 2, false, &Api::userLogin},
    {"api/gamers/setcounter/", false, true, 2, false, &Api::userSetCounter},
    {"api/gamers/getcounter/", false, true, 1, true, &Api::userGetCounter},
    {"api/gamers/setmessage/", true, true, 2, false, &Api::userSetMessage},
    {"api/gamers/getmessage/", false, true, 1, true, &Api::userGetMessage},
    {"api/rankings/push/", false, true, 5, false, &Api::rankingPush},
    {"api/rankings/selfrank/", false, true, 1, true, &Api::rankingSelf},
    {"api/rankings/get/", false, true, 3, true, &Api::rankingList},
    {"api/points/present/", true, true, 1, false, &Api::pointPresent},
    {"api/points/use/", true, true, 2, false, &Api::pointUse},
    {"api/utils/nowtime/", false, false, 0, true, &Api::utilNowTime},
    {"api/utils/getngword/", false, false, 0, true, &Api::utilNgWords},
};

Api::Api(Storage::Store& store, Rankings& rankings, const NgWordList& ngWords, const ApiConfig& config)
    : mStore(store), mRankings(rankings), mNgWords(ngWords), mConfig(config) {}

const Api::Operation* Api::findOperation(const std::string& path) {
    const std::string base = BASE_PATH;
    if (path.compare(0, base.size(), base) != 0) {
        return nullptr;
    }
    for (const Operation& candidate : OPERATIONS) {
        size_t length = std::char_traits<char>::length(candidate.path);
        bool isPrefix = path.compare(base.size(), length, candidate.path) == 0;
        // Also accept the bare operation without its final slash.
        bool isBare = path.size() == base.size() + length - 1 &&
                      path.compare(base.size(), length - 1, candidate.path, length - 1) == 0;
        if (isPrefix || isBare) {
            return &candidate;
        }
    }
    return nullptr;
}

bool Api::isReadOnly(const std::string& path) {
    const Operation* operation = findOperation(path);
    return operation && operation->isReadOnly;
}

Api::Reply Api::handle(const Request& request) const {
    Reply reply;
    const std::string base = BASE_PATH;
    if (request.path.compare(0, base.size(), base) != 0) {
        reply.status = 404;
        reply.result = Result::DATABASE_FIND;
        reply.body = Result::only(reply.result);
        return reply;
    }
    const Operation* operation = findOperation(request.path);
    if (!operation) {
        reply.status = 404;
        reply.result = Result::DATABASE_FIND;
        reply.body = Result::only(reply.result);
        return reply;
    }
    reply.operation = operation->path;
    reply.result = Result::SUCCESS;

    Call call;
    call.isSecure = request.isSecure;
    size_t restStart =
        std::min(request.path.size(), base.size() + std::char_traits<char>::length(operation->path));
    std::string rest = request.path.substr(restStart);
    bool isWellFormed = true;
    if (operation->isPost) {
        if (request.method != "POST") {
            reply.result = Result::NOT_POST;
        } else {
            isWellFormed = rest.empty() && Parameters::fromBody(request.body, call.params);
        }
    } else if (request.method != "GET") {
        reply.status = 405;
        reply.result = Result::DATABASE_FIND;
    } else {
        call.params = Parameters::fromPath(rest);
    }
    // The session before the parameters: a caller without one learns nothing
    // of what the operation would have accepted.
    if (reply.result == Result::SUCCESS && operation->needsSession &&
        !findSession(request.cookieHeader, call.gamerId)) {
        reply.result = Result::SESSION_DISABLE;
    }
    if (reply.result == Result::SUCCESS && (!isWellFormed || call.params.size() > operation->paramCount)) {
        reply.result = Result::VALUE_NOT_CORRECT;
    }
    if (reply.result == Result::SUCCESS) {
        reply.result = (this->*(operation->handler))(call);
    }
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
