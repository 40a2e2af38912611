// The gamers' accounts (sign-up, login) and their own counters and messages.
#include "Server/Api/Call.h"
#include "Server/Api/Results.h"
#include "Server/Base/Clock.h"
#include "Server/Base/Secret.h"
#include "Server/Text/Base64.h"
#include "Server/Text/PlayerName.h"
#include "Server/Text/Utf8.h"

namespace Server {

using Storage::Status;

bool Api::isAppCode(const std::string* parameter) const {
    std::string code;
    return parameter && Base64::decodeParameter(*parameter, code) && !mConfig.appCode.empty() &&
           Parameter::toLower(code) == Parameter::toLower(mConfig.appCode);
}

int Api::userSignup(Call& call) const {
    if (!isAppCode(call.param(0))) {
        return Result::APPLICATION_NOT_FOUND;
    }
    if (!mSignupsByAddress.take(call.client, nowMs(mConfig.clockMs))) {
        return call.refuse(SIGNUP_RATE, mConfig.signupsPerAddress);
    }
    std::string typed;
    if (!Parameter::readText(call.param(1), NAME_MAX_CHARACTERS * 4, false, typed) || typed.empty() ||
        Utf8::count(typed) > NAME_MAX_CHARACTERS) {
        return Result::VALUE_NOT_CORRECT;
    }
    // A name that cannot be seen as it is gets the banned-word popup: the
    // player is asked for another name. One that looks like a taken name is
    // taken (the store compares their look-alike keys).
    std::string name;
    if (PlayerName::check(typed, NAME_MAX_CHARACTERS, mNgWords, name) != PlayerName::Verdict::OK) {
        return Result::NG_WORD;
    }
    std::string uuid = Secret::newUuid();
    if (uuid.empty()) {
        return Result::DATABASE_UPDATE;
    }
    Storage::Account account;
    Status status = Status::NUMBER_TAKEN;
    // Gamer numbers are drawn at random; a clash just draws again.
    for (int attempt = 0; attempt < 16 && status == Status::NUMBER_TAKEN; ++attempt) {
        uint64_t number = 0;
        if (!Secret::randomRange(100000000, 999999999, number)) {
            return Result::DATABASE_UPDATE;
        }
        status = mStore.createAccount(name, static_cast<int64_t>(number), Secret::digest(uuid), account);
    }
    if (status == Status::NAME_TAKEN) {
        return Result::NAME_TAKEN;
    }
    if (status != Status::OK) {
        return Result::DATABASE_UPDATE;
    }
    return openSession(call, account, uuid);
}

int Api::userLogin(Call& call) const {
    if (!isAppCode(call.param(0))) {
        return Result::APPLICATION_NOT_FOUND;
    }
    // Every attempt counts, so that guessing identifiers is as slow as logging in.
    if (!mLoginsByAddress.take(call.client, nowMs(mConfig.clockMs))) {
        return call.refuse(LOGIN_RATE, mConfig.loginsPerAddress);
    }
    std::string uuid;
    if (!call.param(1) || !Base64::decodeParameter(*call.param(1), uuid) || !Parameter::isUuid(uuid)) {
        return Result::LOGIN;
    }
    uuid = Parameter::toLower(uuid);
    Storage::Account account;
    Status status = mStore.findAccountByUuid(Secret::digest(uuid), account);
    if (status == Status::NOT_FOUND) {
        return Result::LOGIN;
    }
    if (status != Status::OK) {
        return Result::DATABASE_FIND;
    }
    if (!mLoginsByAccount.take(std::to_string(account.id), nowMs(mConfig.clockMs))) {
        return call.refuse(LOGIN_RATE, mConfig.loginsPerAccount);
    }
    return openSession(call, account, uuid);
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

}  // namespace Server
