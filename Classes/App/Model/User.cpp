/*
 * Sends the player's sign-up, login, counter and message requests and passes the answers on. Two
 * helpers hold the common endings: connectForUser demands a complete account before it calls back,
 * and connectForDone looks only at success. Coins take the ordinary counter path with a fixed
 * index. Base also calls createLoginUrl to renew a session, so a change to the login request
 * affects every renewal too.
 */
#include "App/Model/User.h"

#include "App/Data/User.h"
#include "App/Model/Base.h"
#include "App/Model/Constant.h"
#include "Library/File/Json/Document.h"

namespace App {
namespace Model {

namespace {

// Both sign-up and login end here. An answer without a full account goes to the error popup, so
// the callback never gets a user with a blank mUuid, which would read as not signed up.
void connectForUser(const Library::Network::Url& url, const User::UserCallback& callback,
                    const Base::ErrorCallback& errorCallback = Base::ErrorCallback()) {
    Base::connect(
        &url,
        [](const Library::File::Json::Document& document) {
            return ::App::Data::User::isComplete(&document);
        },
        [callback](Library::File::Json::Document* pDocument) {
            if (!callback) return;
            ::App::Data::User user(pDocument);
            // The user is a local of the handler; the callback must copy it to keep it.
            callback(&user);
        },
        errorCallback);
}

// For requests whose answer has nothing to read: the callback runs on success, whatever else the
// document holds.
void connectForDone(const Library::Network::Url& url, const User::DoneCallback& callback,
                    const Base::ErrorCallback& errorCallback = Base::ErrorCallback()) {
    Base::connect(
        &url,
        [callback](Library::File::Json::Document*) {
            if (callback) callback();
        },
        errorCallback);
}

}  // namespace

void User::signup(const std::string& name, const UserCallback& callback) {
    Library::Network::Url url = Base::createUrl(URL_USER_SIGNUP);
    url.addParamString(APP_CODE);
    url.addParamString(name);
    // No error callback is passed, so after a failed sign-up OK just closes the popup.
    connectForUser(url, callback);
}

void User::login(const ::App::Data::User* pUser, const UserCallback& callback) {
    connectForUser(createLoginUrl(pUser), callback);
}

void User::login(const ::App::Data::User* pUser, const UserCallback& callback,
                 const std::function<void()>& errorCallback) {
    connectForUser(createLoginUrl(pUser), callback, errorCallback);
}

Library::Network::Url User::createLoginUrl(const ::App::Data::User* pUser) {
    Library::Network::Url url = Base::createUrl(URL_USER_LOGIN);
    url.addParamString(APP_CODE);
    // A null user is sent as an empty text, which keeps the number and order of the parameters the
    // same.
    url.addParamString(pUser != nullptr ? pUser->mUuid : std::string());
    return url;
}

void User::setCounter(int index, int value, const DoneCallback& callback,
                      const Base::ErrorCallback& errorCallback) {
    Library::Network::Url url = Base::createUrl(URL_USER_SET_COUNTER);
    // Counter 0, the coins, is sent as 1.
    url.addParamInt(index + 1);
    url.addParamInt(value);
    connectForDone(url, callback, errorCallback);
}

void User::getCounter(int index, const IntCallback& callback, const Base::ErrorCallback& errorCallback) {
    Library::Network::Url url = Base::createUrl(URL_USER_GET_COUNTER);
    url.addParamInt(index + 1);
    Base::connect(
        &url,
        [](const Library::File::Json::Document& document) {
            // Without this check a missing "value" could be read as a number and, for coins, be
            // taken for the real count.
            return document.isHaveMemberOf("value", Library::File::Json::Item::Type::INT);
        },
        [callback](Library::File::Json::Document* pDocument) {
            if (callback) callback(pDocument->getMember("value").getInt());
        },
        errorCallback);
}

void User::setMessage(int index, const std::string& text, const DoneCallback& callback) {
    Library::Network::Url url = Base::createUrl(URL_USER_SET_MESSAGE);
    url.setConnectTypePost();
    // The index goes first and the text second, as in App::setMessage.
    url.addParamInt(index + 1);
    url.addParamString(text);
    connectForDone(url, callback);
}

void User::getMessage(int index, const TextCallback& callback) {
    Library::Network::Url url = Base::createUrl(URL_USER_GET_MESSAGE);
    url.addParamInt(index + 1);
    // No check is made here, unlike in getCounter: any successful answer reaches the callback.
    Base::connect(&url, [callback](Library::File::Json::Document* pDocument) {
        if (callback) callback(pDocument->getMember("value").getString());
    });
}

void User::setCoinNum(int count, const DoneCallback& callback, const Base::ErrorCallback& errorCallback) {
    // The count replaces the stored one: with 120 coins and 30 more earned, the caller passes 150.
    setCounter(COUNTER_INDEX_COIN, count, callback, errorCallback);
}

void User::getCoinNum(const IntCallback& callback, const Base::ErrorCallback& errorCallback) {
    getCounter(COUNTER_INDEX_COIN, callback, errorCallback);
}

}  // namespace Model
}  // namespace App
