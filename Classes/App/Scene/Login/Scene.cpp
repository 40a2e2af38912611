#include "App/Scene/Login/Scene.h"

#include "App/Data/User.h"
#include "App/Model/NgWord.h"
#include "App/Model/User.h"
#include "App/Resource/FilePath.h"
#include "App/Resource/UserFile.h"
#include "App/Scene/Login/CheckNameUi.h"
#include "App/Scene/Login/InputNameUi.h"
#include "App/Scene/Main/Scene.h"
#include "App/Scene/Title/Scene.h"
#include "App/Sound/Utility.h"
#include "Library/Advertisement/IMobile.h"

namespace App {
namespace Scene {
namespace Login {

namespace {
void playSceneSe() { Sound::Utility::playSe(Resource::FilePath::SOUND_SE_SCENE, false); }
}  // namespace

Scene::Scene() : mpInputNameUi(nullptr), mpCheckNameUi(nullptr) {}

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

bool Scene::init() {
    if (!Base::init()) return false;
    if (Main::Scene::getInstance()->getGlobalUserData()->mUuid.empty()) {
        hideLoading();
        initRegistMode();
    } else {
        login();
    }
    return true;
}

void Scene::login() {
    // A failed login would leave the player on an empty screen: OK on the
    // error popup asks again, under the spinner.
    Model::User::login(
        Main::Scene::getInstance()->getGlobalUserData(),
        [this](Data::User* pUser) {
            hideLoading();
            Main::Scene::getInstance()->setGlobalUserData(pUser);
            Library::Advertisement::IMobile::showTextPopup();
            toTitle();
        },
        [this]() {
            showSpinner();
            login();
        });
}

void Scene::initRegistMode() {
    showSpinner();
    // Without the list there is nothing to register with: OK on the error
    // popup fetches it again.
    Model::NgWord::get([this](const Data::NgWordList* pList) { onNgWordList(pList); },
                       [this]() { initRegistMode(); });
}

void Scene::onNgWordList(const Data::NgWordList* pList) {
    hideSpinner();
    Data::NgWordList list = pList != nullptr ? *pList : Data::NgWordList();
    if (mpInputNameUi != nullptr || mpCheckNameUi != nullptr) return;

    mpInputNameUi = InputNameUi::create();
    addChild(mpInputNameUi);
    mpCheckNameUi = CheckNameUi::create();
    mpCheckNameUi->setVisible(false);
    addChild(mpCheckNameUi);

    mpInputNameUi->setOkCallback([this](const std::string& name) { onNameEntered(name); });
    mpCheckNameUi->setCancelCallback([this](const std::string&) { onNameCanceled(); });
    mpCheckNameUi->setOkCallback([this, list](const std::string& name) { onNameConfirmed(list, name); });
}

void Scene::onNameEntered(const std::string& name) {
    if (name.empty()) return;
    mpInputNameUi->setVisible(false);
    mpCheckNameUi->setVisible(true);
    mpCheckNameUi->setUserName(name.c_str());
    playSceneSe();
}

void Scene::onNameCanceled() {
    mpInputNameUi->setVisible(true);
    mpCheckNameUi->setVisible(false);
    playSceneSe();
}

void Scene::onNameConfirmed(const Data::NgWordList& list, const std::string& name) {
    playSceneSe();
    if (list.isNg(name)) {
        showNgWordPopup([]() {
            playSceneSe();
            hidePopup();
        });
        return;
    }
    signUpWhenSaved(name);
}

void Scene::signUpWhenSaved(const std::string& name) {
    // The server keeps a name it has signed up for good: it is asked only
    // once the device has shown it can save, so that a full one makes no
    // account that nobody holds.
    Resource::UserFile::setPendingSignup(name);
    continueWhenSaved([this, name]() {
        showSpinner();
        Model::User::signup(name, [this](Data::User* pUser) { onSignedUp(pUser); });
    });
}

void Scene::onSignedUp(const Data::User* pUser) {
    hideSpinner();
    // The account exists on the server now, its name taken: it is kept in
    // memory and the title waits until the device holds its identifier.
    Main::Scene::getInstance()->setGlobalUserData(pUser);
    Resource::UserFile::setUserData(pUser);
    continueWhenSaved([this]() {
        Library::Advertisement::IMobile::showTextPopup();
        toTitle();
    });
}

void Scene::toTitle() { changeScene(Title::Scene::create(), false); }

}  // namespace Login
}  // namespace Scene
}  // namespace App
