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
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void hidePopup() {
    Scene::Main::Scene* scene = Scene::Main::Scene::getInstance();
    if (scene != nullptr) scene->hidePopup();
}

}  // namespace

void Base::connect(const Library::Network::Url* pUrl, const Callback& callback) {
    connect(pUrl, callback, ErrorCallback(), true);
}

void Base::connect(const Library::Network::Url* pUrl, const Callback& callback,
                   const ErrorCallback& errorCallback) {
    connect(pUrl, callback, errorCallback, true);
}

void Base::setServerAddress(const std::string& address) {
    if (address.empty()) {
        serverUrl() = URL_SERVER;
        return;
    }
    std::string url = address;
    if (url.back() != '/') url += '/';
    if (!endsWith(url, std::string("/") + SERVER_PATH)) url += SERVER_PATH;
    serverUrl() = url;
}

const std::string& Base::getServerUrl() { return serverUrl(); }

Library::Network::Url Base::createUrl(const char* path) {
    Library::Network::Url url;
    url = serverUrl().c_str();
    url += path;
    return url;
}

void Base::connect(const Library::Network::Url* pUrl, const Callback& callback,
                   const ErrorCallback& errorCallback, bool isRenewable) {
    if (pUrl == nullptr) return;
    Library::Network::Url url = *pUrl;
    Callback saved = callback;
    ErrorCallback savedError = errorCallback;
    Library::Network::Model::connect(
        &url, [url, saved, savedError, isRenewable](Library::File::Json::Document* pDocument) {
            handleAnswer(pDocument, url, saved, savedError, isRenewable);
        });
}

void Base::handleAnswer(Library::File::Json::Document* pDocument, const Library::Network::Url& url,
                        const Callback& callback, const ErrorCallback& errorCallback, bool isRenewable) {
    // An object without "result" is no answer of the game server (another
    // service's JSON): reading it as 0 would report a failure as a success.
    if (pDocument == nullptr || !pDocument->isHaveMember("result")) {
        showError(RESULT_CODE_ERROR_DATABASE_FIND, errorCallback);
        return;
    }
    int result = pDocument->getMember("result").getInt();
    if (result == RESULT_CODE_SUCCESS) {
        if (callback) callback(pDocument);
        return;
    }
    if (result == RESULT_CODE_ERROR_SESSION_DISABLE && isRenewable) {
        renewLogin(url, callback, errorCallback);
        return;
    }
    showError(result, errorCallback);
}

void Base::renewLogin(const Library::Network::Url& url, const Callback& callback,
                      const ErrorCallback& errorCallback) {
    Scene::Main::Scene* scene = Scene::Main::Scene::getInstance();
    const ::App::Data::User* user = scene != nullptr ? scene->getGlobalUserData() : nullptr;
    Library::Network::Url login = User::createLoginUrl(user);
    // The account record of this login is not kept; the spinner stays up.
    connect(
        &login,
        [url, callback, errorCallback](Library::File::Json::Document*) {
            connect(&url, callback, errorCallback, false);
        },
        errorCallback, false);
}

void Base::showError(int result, const ErrorCallback& errorCallback) {
    Scene::Main::Scene* scene = Scene::Main::Scene::getInstance();
    if (scene == nullptr) return;
    scene->hideSpinner();
    std::function<void()> onOk = &hidePopup;
    if (errorCallback) {
        onOk = [errorCallback]() {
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
