#include "Server/Api/Call.h"
#include "Server/Api/Results.h"
#include "Server/Base/Clock.h"
#include "Server/Base/Secret.h"

namespace Server {

using Storage::Status;

namespace {

bool isToken(const std::string& text) {
    if (text.size() != 64) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool Api::findSession(const std::string& cookieHeader, int64_t& gamerId) const {
    const std::string name = SESSION_COOKIE;
    size_t start = 0;
    while (start < cookieHeader.size()) {
        size_t end = cookieHeader.find(';', start);
        if (end == std::string::npos) {
            end = cookieHeader.size();
        }
        size_t first = cookieHeader.find_first_not_of(' ', start);
        if (first != std::string::npos && first < end &&
            cookieHeader.compare(first, name.size(), name) == 0 && first + name.size() < end &&
            cookieHeader[first + name.size()] == '=') {
            std::string token = cookieHeader.substr(first + name.size() + 1, end - first - name.size() - 1);
            while (!token.empty() && token.back() == ' ') {
                token.pop_back();
            }
            // Several cookies of the name may come (an old one first); any live one will do.
            if (isToken(token) &&
                mStore.findSession(Secret::digest(token), nowMs(mConfig.clockMs), gamerId) == Status::OK) {
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

std::string Api::makeSessionCookie(const std::string& token, bool isSecure) const {
    std::string cookie = std::string(SESSION_COOKIE) + "=" + token + "; Path=" + BASE_PATH +
                         "; Max-Age=" + std::to_string(mConfig.sessionSeconds) +
                         "; HttpOnly; SameSite=Strict";
    if (isSecure) {
        cookie += "; Secure";
    }
    return cookie;
}

// A new session for the account, its cookie, and the account's members of
// the answer (sign-up and login answer alike).
int Api::openSession(Call& call, const Storage::Account& account, const std::string& uuid) const {
    int64_t now = nowMs(mConfig.clockMs);
    mStore.deleteExpiredSessions(now);
    std::string token = Secret::newToken();
    if (token.empty()) {
        return Result::DATABASE_UPDATE;
    }
    int64_t expires = now + mConfig.sessionSeconds * 1000;
    std::string digest = Secret::digest(token);
    if (mStore.createSession(digest, account.id, expires) != Status::OK) {
        return Result::DATABASE_UPDATE;
    }
    // A failure leaves one session too many until the next login: the login stands.
    mStore.endOldestSessions(account.id, digest, mConfig.sessionsPerAccount);
    // A first session starts the push rules' window; later ones leave it.
    mStore.startPushWindow(account.id, now);
    call.setCookie = makeSessionCookie(token, call.isSecure);
    call.addInt("gamer_number", account.gamerNumber);
    call.addString("username", account.name);
    call.addString("uuid", uuid);
    return Result::SUCCESS;
}

}  // namespace Server
