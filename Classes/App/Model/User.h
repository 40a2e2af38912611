#pragma once

#include <functional>
#include <string>

#include "Library/Network/Url.h"

namespace App::Data {
class User;
}  // namespace App::Data

namespace App {
namespace Model {

// The player's account on the server: sign-up, login, and the player's
// counters (coins are counter 0) and messages. Indexes are 0-based here
// and sent as index + 1.
class User {
public:
    using UserCallback = std::function<void(::App::Data::User*)>;
    using DoneCallback = std::function<void()>;
    using IntCallback = std::function<void(int)>;
    using TextCallback = std::function<void(const char*)>;
    using ErrorCallback = std::function<void()>;

    static constexpr int COUNTER_INDEX_COIN = 0;

    static void signup(const std::string& name, const UserCallback& callback);
    static void login(const ::App::Data::User* pUser, const UserCallback& callback);
    // After a failure, OK on the error popup calls the error callback.
    static void login(const ::App::Data::User* pUser, const UserCallback& callback,
                      const std::function<void()>& errorCallback);
    // With an error callback, OK on the failure popup calls it (see Base).
    static void setCounter(int index, int value, const DoneCallback& callback,
                           const ErrorCallback& errorCallback = ErrorCallback());
    static void getCounter(int index, const IntCallback& callback,
                           const ErrorCallback& errorCallback = ErrorCallback());
    static void setMessage(int index, const std::string& text, const DoneCallback& callback);
    // The value as received (not decoded).
    static void getMessage(int index, const TextCallback& callback);
    // The whole count, not a change.
    static void setCoinNum(int count, const DoneCallback& callback,
                           const ErrorCallback& errorCallback = ErrorCallback());
    static void getCoinNum(const IntCallback& callback, const ErrorCallback& errorCallback = ErrorCallback());

    // The login request of the user, also sent by the wrapper to renew an
    // expired session.
    static Library::Network::Url createLoginUrl(const ::App::Data::User* pUser);
};

}  // namespace Model
}  // namespace App
