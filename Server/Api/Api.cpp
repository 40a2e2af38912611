#include "Server/Api/Api.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "Server/Base/Clock.h"
#include "Server/Base/Secret.h"
#include "Server/Text/Base64.h"
#include "Server/Text/Utf8.h"

namespace Server {

using Storage::Status;

struct Api::Call {
    std::vector<std::string> params;
    std::vector<bool> isPresent;
    int64_t gamerId = 0;
    bool isSecure = false;
    rapidjson::Document answer;
    std::string setCookie;

    const std::string* param(size_t index) const {
        return index < params.size() && isPresent[index] ? &params[index] : nullptr;
    }

    rapidjson::Document::AllocatorType& allocator() { return answer.GetAllocator(); }

    void addInt(const char* key, int64_t value) {
        answer.AddMember(rapidjson::StringRef(key), rapidjson::Value(static_cast<int64_t>(value)),
                         allocator());
    }

    void addString(const char* key, const std::string& value) {
        rapidjson::Value text(value.data(), static_cast<rapidjson::SizeType>(value.size()), allocator());
        answer.AddMember(rapidjson::StringRef(key), text, allocator());
    }

    void addValue(const char* key, rapidjson::Value& value) {
        answer.AddMember(rapidjson::StringRef(key), value, allocator());
    }
};

namespace {

const int64_t COUNTER_MAX = INT32_MAX;
const int64_t SCORE_MAX = INT32_MAX;
const int64_t POINT_LIMIT = INT32_MAX;
const int64_t OFFSET_MAX = int64_t(1) << 53;

// Plain decimal, optional '-', no spaces or '+', within [low, high].
bool readInt(const std::string* text, int64_t low, int64_t high, int64_t& out) {
    if (!text || text->empty() || text->size() > 20) {
        return false;
    }
    size_t i = 0;
    bool isNegative = false;
    if ((*text)[0] == '-') {
        isNegative = true;
        i = 1;
    }
    if (i == text->size()) {
        return false;
    }
    uint64_t magnitude = 0;
    for (; i < text->size(); ++i) {
        char c = (*text)[i];
        if (c < '0' || c > '9') {
            return false;
        }
        uint64_t digit = static_cast<uint64_t>(c - '0');
        if (magnitude > (UINT64_MAX - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (isNegative ? magnitude > uint64_t(INT64_MAX) + 1 : magnitude > uint64_t(INT64_MAX)) {
        return false;
    }
    int64_t value = isNegative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    if (value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// A Base64 text parameter that must decode to UTF-8 without control characters.
bool readText(const std::string* encoded, size_t maxBytes, bool isLineBreakAllowed, std::string& out) {
    if (!encoded || encoded->size() > (maxBytes + 2) / 3 * 4 + 4) {
        return false;
    }
    if (!Base64::decodeParameter(*encoded, out)) {
        return false;
    }
    return out.size() <= maxBytes && Utf8::isValid(out) && !Utf8::hasControl(out, isLineBreakAllowed);
}

bool isUuid(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') {
                return false;
            }
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::string toLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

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

// Names under the files folder: no separators, no leading dot, so no way out of it.
bool isFileName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        bool isAllowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '_' || c == '-' || c == '.';
        if (!isAllowed) {
            return false;
        }
    }
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The game sends values raw; a form encoder would escape them. Both read the same.
bool percentDecode(const std::string& text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size()) {
            return false;
        }
        int high = hexValue(text[i + 1]);
        int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

// A path segment's escapes decoded; a '%' not followed by two hex digits
// stays as it is, and the value's own check then refuses it.
std::string decodeSegment(const std::string& segment) {
    std::string out;
    out.reserve(segment.size());
    for (size_t i = 0; i < segment.size(); ++i) {
        int high = segment[i] == '%' && i + 2 < segment.size() ? hexValue(segment[i + 1]) : -1;
        int low = high >= 0 ? hexValue(segment[i + 2]) : -1;
        if (low < 0) {
            out.push_back(segment[i]);
            continue;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

// "param0=a&param1=b" into positions; false on anything else.
bool parseBody(const std::string& body, std::vector<std::string>& params, std::vector<bool>& isPresent) {
    const size_t MAX_PARAMS = 16;
    params.assign(MAX_PARAMS, std::string());
    isPresent.assign(MAX_PARAMS, false);
    size_t highest = 0;
    size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        std::string pair = body.substr(start, end - start);
        size_t equals = pair.find('=');
        if (equals == std::string::npos || pair.compare(0, 5, "param") != 0 || equals <= 5 || equals > 7) {
            return false;
        }
        int64_t number = 0;
        std::string digits = pair.substr(5, equals - 5);
        if (!readInt(&digits, 0, MAX_PARAMS - 1, number) || (digits.size() > 1 && digits[0] == '0')) {
            return false;
        }
        size_t index = static_cast<size_t>(number);
        if (isPresent[index] || !percentDecode(pair.substr(equals + 1), params[index])) {
            return false;
        }
        isPresent[index] = true;
        highest = std::max(highest, index + 1);
        start = end + 1;
    }
    params.resize(highest);
    isPresent.resize(highest);
    return true;
}

void scoreObject(const Rankings::Entry& entry, rapidjson::Value& object,
                 rapidjson::Document::AllocatorType& allocator) {
    const Storage::RankedRun& ranked = entry.ranked;
    object.SetObject();
    object.AddMember("id", rapidjson::Value(static_cast<int64_t>(ranked.runId)), allocator);
    object.AddMember("rank", rapidjson::Value(static_cast<int64_t>(entry.rank)), allocator);
    object.AddMember("name", rapidjson::Value(ranked.name.c_str(), allocator), allocator);
    object.AddMember("score1", rapidjson::Value(static_cast<int64_t>(ranked.run.score1)), allocator);
    object.AddMember("score2", rapidjson::Value(static_cast<int64_t>(ranked.run.score2)), allocator);
    object.AddMember("score3", rapidjson::Value(static_cast<int64_t>(ranked.run.score3)), allocator);
    object.AddMember("score4", rapidjson::Value(static_cast<int64_t>(ranked.run.score4)), allocator);
    object.AddMember("score5", rapidjson::Value(ranked.run.score5.c_str(), allocator), allocator);
    std::string modified = Api::formatTime(ranked.run.modified, '-');
    object.AddMember("modified", rapidjson::Value(modified.c_str(), allocator), allocator);
}

std::string resultOnly(int result) { return "{\"result\":" + std::to_string(result) + "}"; }

}  // namespace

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

std::string Api::formatTime(int64_t seconds, char separator) {
    time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    localtime_r(&t, &local);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d%c%02d%c%02d %02d:%02d:%02d", local.tm_year + 1900, separator,
                  local.tm_mon + 1, separator, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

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
        reply.result = RESULT_DATABASE_FIND;
        reply.body = resultOnly(reply.result);
        return reply;
    }
    const Operation* operation = findOperation(request.path);
    if (!operation) {
        reply.status = 404;
        reply.result = RESULT_DATABASE_FIND;
        reply.body = resultOnly(reply.result);
        return reply;
    }
    reply.operation = operation->path;
    reply.result = RESULT_SUCCESS;

    Call call;
    call.isSecure = request.isSecure;
    size_t restStart =
        std::min(request.path.size(), base.size() + std::char_traits<char>::length(operation->path));
    std::string rest = request.path.substr(restStart);
    bool isWellFormed = true;
    if (operation->isPost) {
        if (request.method != "POST") {
            reply.result = RESULT_NOT_POST;
        } else {
            isWellFormed = rest.empty() && parseBody(request.body, call.params, call.isPresent);
        }
    } else if (request.method != "GET") {
        reply.status = 405;
        reply.result = RESULT_DATABASE_FIND;
    } else {
        // Each value is one segment followed by '/'; the last slash may be
        // missing. Cut before decoding, so an escaped '/' stays in its value.
        size_t start = 0;
        while (start < rest.size()) {
            size_t end = rest.find('/', start);
            if (end == std::string::npos) {
                end = rest.size();
            }
            call.params.push_back(decodeSegment(rest.substr(start, end - start)));
            call.isPresent.push_back(true);
            start = end + 1;
        }
    }
    // The session before the parameters: a caller without one learns nothing
    // of what the operation would have accepted.
    if (reply.result == RESULT_SUCCESS && operation->needsSession &&
        !findSession(request.cookieHeader, call.gamerId)) {
        reply.result = RESULT_SESSION_DISABLE;
    }
    if (reply.result == RESULT_SUCCESS && (!isWellFormed || call.params.size() > operation->paramCount)) {
        reply.result = RESULT_VALUE_NOT_CORRECT;
    }
    if (reply.result == RESULT_SUCCESS) {
        call.answer.SetObject();
        call.answer.AddMember("result", rapidjson::Value(0), call.allocator());
        reply.result = (this->*(operation->handler))(call);
    }
    if (reply.result != RESULT_SUCCESS) {
        // A failed operation answers its code alone and sets no cookie.
        reply.body = resultOnly(reply.result);
        return reply;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    call.answer.Accept(writer);
    reply.body.assign(buffer.GetString(), buffer.GetSize());
    reply.setCookie = std::move(call.setCookie);
    return reply;
}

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
        return RESULT_DATABASE_UPDATE;
    }
    int64_t expires = now + mConfig.sessionSeconds * 1000;
    if (mStore.createSession(Secret::digest(token), account.id, expires) != Status::OK) {
        return RESULT_DATABASE_UPDATE;
    }
    // A first session starts the push rules' window; later ones leave it.
    mStore.startPushWindow(account.id, now);
    call.setCookie = makeSessionCookie(token, call.isSecure);
    call.addInt("gamer_number", account.gamerNumber);
    call.addString("username", account.name);
    call.addString("uuid", uuid);
    return RESULT_SUCCESS;
}

bool Api::isAppCode(const std::string* parameter) const {
    std::string code;
    return parameter && Base64::decodeParameter(*parameter, code) && !mConfig.appCode.empty() &&
           toLower(code) == toLower(mConfig.appCode);
}

int Api::userSignup(Call& call) const {
    if (!isAppCode(call.param(0))) {
        return RESULT_APPLICATION_NOT_FOUND;
    }
    std::string name;
    if (!readText(call.param(1), NAME_MAX_CHARACTERS * 4, false, name) || name.empty() ||
        Utf8::count(name) > NAME_MAX_CHARACTERS) {
        return RESULT_VALUE_NOT_CORRECT;
    }
    if (mNgWords.isNg(name)) {
        return RESULT_NG_WORD;
    }
    std::string uuid = Secret::newUuid();
    if (uuid.empty()) {
        return RESULT_DATABASE_UPDATE;
    }
    Storage::Account account;
    Status status = Status::NUMBER_TAKEN;
    // Gamer numbers are drawn at random; a clash just draws again.
    for (int attempt = 0; attempt < 16 && status == Status::NUMBER_TAKEN; ++attempt) {
        uint64_t number = 0;
        if (!Secret::randomRange(100000000, 999999999, number)) {
            return RESULT_DATABASE_UPDATE;
        }
        status = mStore.createAccount(name, static_cast<int64_t>(number), Secret::digest(uuid), account);
    }
    if (status == Status::NAME_TAKEN) {
        return RESULT_NAME_TAKEN;
    }
    if (status != Status::OK) {
        return RESULT_DATABASE_UPDATE;
    }
    return openSession(call, account, uuid);
}

int Api::userLogin(Call& call) const {
    if (!isAppCode(call.param(0))) {
        return RESULT_APPLICATION_NOT_FOUND;
    }
    std::string uuid;
    if (!call.param(1) || !Base64::decodeParameter(*call.param(1), uuid) || !isUuid(uuid)) {
        return RESULT_LOGIN;
    }
    uuid = toLower(uuid);
    Storage::Account account;
    Status status = mStore.findAccountByUuid(Secret::digest(uuid), account);
    if (status == Status::NOT_FOUND) {
        return RESULT_LOGIN;
    }
    if (status != Status::OK) {
        return RESULT_DATABASE_FIND;
    }
    return openSession(call, account, uuid);
}

// Counters and messages are numbered slots of an owner (the application or
// the signed-in gamer); a call names the slot first, 1 to count.
int Api::writeSlot(Call& call, SlotKind kind, int64_t owner, int count) const {
    int64_t index = 0;
    if (!readInt(call.param(0), 1, count, index)) {
        return RESULT_INDEX_NOT_CORRECT;
    }
    int64_t value = 0;
    std::string text;
    const bool isValid = kind == SlotKind::COUNTER ? readInt(call.param(1), 0, COUNTER_MAX, value)
                                                   : readText(call.param(1), MESSAGE_MAX_BYTES, true, text);
    if (!isValid) {
        return RESULT_VALUE_NOT_CORRECT;
    }
    const int slot = static_cast<int>(index);
    const Status status = kind == SlotKind::COUNTER ? mStore.setCounter(owner, slot, value)
                                                    : mStore.setMessage(owner, slot, text);
    return status == Status::OK ? RESULT_SUCCESS : RESULT_DATABASE_UPDATE;
}

int Api::readSlot(Call& call, SlotKind kind, int64_t owner, int count) const {
    int64_t index = 0;
    if (!readInt(call.param(0), 1, count, index)) {
        return RESULT_INDEX_NOT_CORRECT;
    }
    const int slot = static_cast<int>(index);
    int64_t value = 0;
    std::string text;
    const Status status = kind == SlotKind::COUNTER ? mStore.getCounter(owner, slot, value)
                                                    : mStore.getMessage(owner, slot, text);
    if (status == Status::FAILED) {
        return RESULT_DATABASE_FIND;
    }
    if (kind == SlotKind::COUNTER) {
        call.addInt("value", status == Status::OK ? value : 0);
    } else {
        // Sent as plain text: the game shows it as received.
        call.addString("value", text);
    }
    return RESULT_SUCCESS;
}

int Api::appSetCounter(Call& call) const {
    return writeSlot(call, SlotKind::COUNTER, Storage::APPLICATION_OWNER, APP_COUNTER_COUNT);
}

int Api::appGetCounter(Call& call) const {
    return readSlot(call, SlotKind::COUNTER, Storage::APPLICATION_OWNER, APP_COUNTER_COUNT);
}

int Api::appSetMessage(Call& call) const {
    return writeSlot(call, SlotKind::MESSAGE, Storage::APPLICATION_OWNER, APP_MESSAGE_COUNT);
}

int Api::appGetMessage(Call& call) const {
    return readSlot(call, SlotKind::MESSAGE, Storage::APPLICATION_OWNER, APP_MESSAGE_COUNT);
}

int Api::userSetCounter(Call& call) const {
    return writeSlot(call, SlotKind::COUNTER, call.gamerId, GAMER_COUNTER_COUNT);
}

int Api::userGetCounter(Call& call) const {
    return readSlot(call, SlotKind::COUNTER, call.gamerId, GAMER_COUNTER_COUNT);
}

int Api::userSetMessage(Call& call) const {
    return writeSlot(call, SlotKind::MESSAGE, call.gamerId, GAMER_MESSAGE_COUNT);
}

int Api::userGetMessage(Call& call) const {
    return readSlot(call, SlotKind::MESSAGE, call.gamerId, GAMER_MESSAGE_COUNT);
}

int Api::appInfo(Call& call) const {
    std::string messages[APP_MESSAGE_COUNT];
    int64_t counters[APP_COUNTER_COUNT] = {};
    for (int i = 0; i < APP_MESSAGE_COUNT; ++i) {
        if (mStore.getMessage(Storage::APPLICATION_OWNER, i + 1, messages[i]) == Status::FAILED) {
            return RESULT_DATABASE_FIND;
        }
    }
    for (int i = 0; i < APP_COUNTER_COUNT; ++i) {
        if (mStore.getCounter(Storage::APPLICATION_OWNER, i + 1, counters[i]) == Status::FAILED) {
            return RESULT_DATABASE_FIND;
        }
    }
    call.addInt("id", 1);
    call.addString("name", mConfig.appName);
    call.addInt("version", 1);
    call.addString("term1", "");
    call.addString("term2", "");
    call.addString("privacy", "");
    call.addString("message1", messages[0]);
    call.addString("message2", messages[1]);
    call.addInt("counter1", counters[0]);
    call.addInt("counter2", counters[1]);
    call.addInt("counter3", counters[2]);
    return RESULT_SUCCESS;
}

int Api::appGetFile(Call& call) const {
    std::string name;
    if (!readText(call.param(0), 64, false, name) || !isFileName(name)) {
        return RESULT_VALUE_NOT_CORRECT;
    }
    if (mConfig.filesDir.empty()) {
        return RESULT_DATABASE_FIND;
    }
    std::ifstream file(mConfig.filesDir + "/" + name, std::ios::binary);
    if (!file) {
        return RESULT_DATABASE_FIND;
    }
    std::string content;
    char chunk[8192];
    while (file.read(chunk, sizeof(chunk)) || file.gcount() > 0) {
        content.append(chunk, static_cast<size_t>(file.gcount()));
        if (content.size() > FILE_MAX_BYTES) {
            return RESULT_DATABASE_FIND;
        }
    }
    if (file.bad()) {
        return RESULT_DATABASE_FIND;
    }
    // Standard Base64 with '/': the game's decoder skips '-'.
    call.addString("content", Base64::encode(content));
    return RESULT_SUCCESS;
}

int Api::rankingPush(Call& call) const {
    Storage::Run run;
    int64_t* scores[] = {&run.score1, &run.score2, &run.score3, &run.score4};
    for (size_t i = 0; i < 4; ++i) {
        if (!readInt(call.param(i), 0, SCORE_MAX, *scores[i])) {
            return RESULT_VALUE_NOT_CORRECT;
        }
    }
    if (!readText(call.param(4), SCORE5_MAX_BYTES, false, run.score5)) {
        return RESULT_VALUE_NOT_CORRECT;
    }
    run.modified = nowMs(mConfig.clockMs) / 1000;
    if (!mConfig.isTrustingPushes) {
        int verdict = checkPush(call.gamerId, run);
        if (verdict != RESULT_SUCCESS) {
            return verdict;
        }
    }
    int64_t runId = 0;
    if (mRankings.push(call.gamerId, run, runId) != Status::OK) {
        return RESULT_DATABASE_UPDATE;
    }
    call.addInt("id", runId);
    return RESULT_SUCCESS;
}

int Api::checkPush(int64_t gamerId, const Storage::Run& run) const {
    const int64_t now = nowMs(mConfig.clockMs);
    Storage::PushHistory history;
    if (mStore.getPushHistory(gamerId, history) != Status::OK) {
        return RESULT_DATABASE_FIND;
    }
    PushClaim claim;
    claim.score = run.score1;
    claim.distance = run.score2;
    claim.kills = run.score3;
    claim.combo = run.score4;
    claim.hero = run.score5;
    claim.isBanned = history.isBanned;
    claim.pushesInMinute = mPushRate.count(gamerId, now);
    // A window in the future (the clock stepped back) is as good as unknown.
    if (history.windowStartMs > 0 && history.windowStartMs <= now) {
        claim.windowSeconds = static_cast<double>(now - history.windowStartMs) / 1000.0 *
                              static_cast<double>(mConfig.timeScale);
    }
    const PushRule* broken = PushRules::firstBroken(claim);
    if (!broken) {
        return RESULT_SUCCESS;
    }
    // Refused whether or not the audit row could be written.
    if (PushRules::isAudited(*broken, claim)) {
        mStore.addRefusedPush(gamerId, run, broken->name);
    }
    return RESULT_VALUE_NOT_CORRECT;
}

int Api::rankingSelf(Call& call) const {
    int64_t type = 0;
    if (!readInt(call.param(0), 1, Storage::RANKING_TYPE_COUNT, type)) {
        return RESULT_INDEX_NOT_CORRECT;
    }
    Rankings::Entry entry;
    Status status = mRankings.getOwn(static_cast<int>(type), call.gamerId, entry);
    if (status == Status::FAILED) {
        return RESULT_DATABASE_FIND;
    }
    rapidjson::Value ranking;
    if (status == Status::OK) {
        scoreObject(entry, ranking, call.allocator());
    }
    call.addValue("ranking", ranking);
    return RESULT_SUCCESS;
}

int Api::rankingList(Call& call) const {
    int64_t type = 0;
    int64_t offset = 0;
    int64_t count = 0;
    if (!readInt(call.param(0), 1, Storage::RANKING_TYPE_COUNT, type)) {
        return RESULT_INDEX_NOT_CORRECT;
    }
    if (!readInt(call.param(1), 0, OFFSET_MAX, offset) || !readInt(call.param(2), 0, PAGE_MAX_COUNT, count)) {
        return RESULT_VALUE_NOT_CORRECT;
    }
    std::vector<Rankings::Entry> entries;
    if (mRankings.getPage(static_cast<int>(type), offset, count, entries) != Status::OK) {
        return RESULT_DATABASE_FIND;
    }
    rapidjson::Value ranking(rapidjson::kArrayType);
    for (const auto& entry : entries) {
        rapidjson::Value object;
        scoreObject(entry, object, call.allocator());
        ranking.PushBack(object, call.allocator());
    }
    call.addValue("ranking", ranking);
    return RESULT_SUCCESS;
}

int Api::pointPresent(Call& call) const {
    int64_t amount = 0;
    if (!readInt(call.param(0), 1, POINT_LIMIT, amount)) {
        return RESULT_VALUE_NOT_CORRECT;
    }
    return changePoints(call, amount, "present");
}

int Api::pointUse(Call& call) const {
    std::string reason;
    int64_t amount = 0;
    if (!readText(call.param(0), REASON_MAX_BYTES, false, reason) ||
        !readInt(call.param(1), 1, POINT_LIMIT, amount)) {
        return RESULT_VALUE_NOT_CORRECT;
    }
    return changePoints(call, -amount, reason);
}

// A change of the gamer's points, answered with the new balance; one that
// would leave them outside 0 to POINT_LIMIT is refused as a bad value.
int Api::changePoints(Call& call, int64_t delta, const std::string& reason) const {
    int64_t balance = 0;
    Status status =
        mStore.changePoints(call.gamerId, delta, POINT_LIMIT, reason, nowMs(mConfig.clockMs) / 1000, balance);
    if (status == Status::NOT_FOUND) {
        return RESULT_VALUE_NOT_CORRECT;
    }
    if (status != Status::OK) {
        return RESULT_DATABASE_UPDATE;
    }
    call.addInt("point", balance);
    return RESULT_SUCCESS;
}

int Api::utilNowTime(Call& call) const {
    int64_t seconds = nowMs(mConfig.clockMs) / 1000;
    call.addString("datetime", formatTime(seconds, '/'));
    call.addInt("timestamp", seconds);
    return RESULT_SUCCESS;
}

int Api::utilNgWords(Call& call) const {
    rapidjson::Value words(rapidjson::kArrayType);
    for (const auto& word : mNgWords.getWords()) {
        words.PushBack(
            rapidjson::Value(word.data(), static_cast<rapidjson::SizeType>(word.size()), call.allocator()),
            call.allocator());
    }
    call.addValue("words", words);
    return RESULT_SUCCESS;
}

}  // namespace Server
