/*
 * Carries a request through to its callback, its error popup or one renewal of the login. The
 * public connect overloads pack their arguments into an Exchange, which travels with the answer
 * handler so that the same request can be sent again. handleAnswer then decides by "result": the
 * callback, renewLogin or showError. The server address is shared by all requests and is read when
 * createUrl runs, so a host should set it before the first one.
 */
#include "App/Model/Base.h"

#include "App/Data/User.h"
#include "App/Model/Constant.h"
#include "App/Model/User.h"
#include "App/Scene/Main/Scene.h"
#include "Library/File/Json/Document.h"
#include "Library/Network/Model.h"

namespace App {
namespace Model {

namespace {

const char* const SERVER_PATH = "orvanesystem/";

std::string& serverUrl() {
    static std::string url = URL_SERVER;
    return url;
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size test comes first because the unsigned subtraction would wrap round for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void hidePopup() {
    Scene::Main::Scene* scene = Scene::Main::Scene::getInstance();
    if (scene != nullptr) scene->hidePopup();
}

}  // namespace

void Base::connect(const Library::Network::Url* pUrl, const Callback& callback) {
    connect(pUrl, Check(), callback, ErrorCallback());
}

void Base::connect(const Library::Network::Url* pUrl, const Callback& callback,
                   const ErrorCallback& errorCallback) {
    connect(pUrl, Check(), callback, errorCallback);
}

void Base::connect(const Library::Network::Url* pUrl, const Check& check, const Callback& callback,
                   const ErrorCallback& errorCallback) {
    if (pUrl == nullptr) return;
    connect(Exchange{*pUrl, check, callback, errorCallback}, true);
}

void Base::setServerAddress(const std::string& address) {
    if (address.empty()) {
        serverUrl() = URL_SERVER;
        return;
    }
    std::string url = address;
    if (url.back() != '/') url += '/';
    // The slash in front makes the ending match a whole folder name: "x" becomes "x/" and then
    // "x/orvanesystem/", while "x/myorvanesystem/" still gets the folder added.
    if (!endsWith(url, std::string("/") + SERVER_PATH)) url += SERVER_PATH;
    serverUrl() = url;
}

const std::string& Base::getServerUrl() { return serverUrl(); }

Library::Network::Url Base::createUrl(const char* path) {
    Library::Network::Url url;
    // The two parts are joined with nothing between them, so the server address has to end in '/'.
    url = serverUrl().c_str();
    url += path;
    return url;
}

void Base::connect(const Exchange& exchange, bool isRenewable) {
    // The handler keeps its own copy of the exchange until the answer.
    Library::Network::Url url = exchange.url;
    Library::Network::Model::connect(&url, [exchange, isRenewable](Library::File::Json::Document* pDocument) {
        handleAnswer(pDocument, exchange, isRenewable);
    });
}

void Base::handleAnswer(Library::File::Json::Document* pDocument, const Exchange& exchange,
                        bool isRenewable) {
    // An object without "result" is no answer of the game server (another
    // service's JSON): reading it as 0 would report a failure as a success.
    if (pDocument == nullptr || !pDocument->isHaveMemberOf("result", Library::File::Json::Item::Type::INT)) {
        showError(RESULT_CODE_ERROR_DATABASE_FIND, exchange.errorCallback);
        return;
    }
    int result = pDocument->getMember("result").getInt();
    if (result == RESULT_CODE_SUCCESS) {
        if (exchange.check && !exchange.check(*pDocument)) {
            showError(RESULT_CODE_ERROR_VALUE_NOT_CORRECT, exchange.errorCallback);
            return;
        }
        if (exchange.callback) exchange.callback(pDocument);
        return;
    }
    // A first -1 renews the login; a second -1 arrives with isRenewable false and falls through to
    // showError.
    if (result == RESULT_CODE_ERROR_SESSION_DISABLE && isRenewable) {
        renewLogin(exchange);
        return;
    }
    showError(result, exchange.errorCallback);
}

void Base::renewLogin(const Exchange& exchange) {
    Scene::Main::Scene* scene = Scene::Main::Scene::getInstance();
    const ::App::Data::User* user = scene != nullptr ? scene->getGlobalUserData() : nullptr;
    // The account record of this login is not kept; the spinner stays up.
    Exchange login{User::createLoginUrl(user), Check(),
                   [exchange](Library::File::Json::Document*) { connect(exchange, false); },
                   exchange.errorCallback};
    connect(login, false);
}

void Base::showError(int result, const ErrorCallback& errorCallback) {
    Scene::Main::Scene* scene = Scene::Main::Scene::getInstance();
    // Without a root scene there is no popup to confirm, so the error callback is not called
    // either.
    if (scene == nullptr) return;
    scene->hideSpinner();
    std::function<void()> onOk = &hidePopup;
    if (errorCallback) {
        onOk = [errorCallback]() {
            // Hiding comes first; the other way round, it would close a popup that the error
            // callback had just opened.
            hidePopup();
            errorCallback();
        };
    }
    if (result == RESULT_CODE_ERROR_NG_WORD) {
        scene->showNgWordPopup(onOk);
    } else if (result == RESULT_CODE_ERROR_USER_NAME_ALREADY_REGISTED) {
        scene->showUserNameAlreadyRegistedPopup(onOk);
    } else {
        scene->showConnectErrorPopup(onOk);
    }
}

}  // namespace Model
}  // namespace App
