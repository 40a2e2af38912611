/*
 * Forwards screen changes, busy displays and popups to the root scene, looked up anew on each call
 * so that no screen keeps a pointer to it. The one method with logic of its own is
 * continueWhenSaved, which holds back a next step until the save file is written.
 */
#include "App/Scene/Base.h"

#include "App/Resource/UserFile.h"
#include "App/Scene/Main/Scene.h"

namespace App {
namespace Scene {

bool Base::init() {
    if (!Engine::Layout::init()) return false;
    setName("SceneBase");
    return true;
}

// The shortcuts do nothing before the root scene exists (a screen built on
// its own, in a tool or a test).
void Base::changeScene(Base* pScene, bool isSound) {
    if (Main::Scene* pRoot = Main::Scene::getInstance()) pRoot->changeScene(pScene, isSound);
}

void Base::pushScene(Base* pScene, bool isSound) {
    if (Main::Scene* pRoot = Main::Scene::getInstance()) pRoot->pushScene(pScene, isSound);
}

void Base::popScene(bool isSound) {
    if (Main::Scene* pRoot = Main::Scene::getInstance()) pRoot->popScene(isSound);
}

void Base::showSpinner() {
    if (Main::Scene* pRoot = Main::Scene::getInstance()) pRoot->showSpinner();
}

void Base::hideSpinner() {
    if (Main::Scene* pRoot = Main::Scene::getInstance()) pRoot->hideSpinner();
}

void Base::showLoading() {
    if (Main::Scene* pRoot = Main::Scene::getInstance()) pRoot->showLoading();
}

void Base::hideLoading() {
    if (Main::Scene* pRoot = Main::Scene::getInstance()) pRoot->hideLoading();
}

void Base::showConnectErrorPopup(const std::function<void()>& callback) {
    if (Main::Scene* pRoot = Main::Scene::getInstance()) pRoot->showConnectErrorPopup(callback);
}

void Base::showNgWordPopup(const std::function<void()>& callback) {
    if (Main::Scene* pRoot = Main::Scene::getInstance()) pRoot->showNgWordPopup(callback);
}

void Base::showUserNameAlreadyRegistedPopup(const std::function<void()>& callback) {
    if (Main::Scene* pRoot = Main::Scene::getInstance()) pRoot->showUserNameAlreadyRegistedPopup(callback);
}

void Base::hidePopup() {
    if (Main::Scene* pRoot = Main::Scene::getInstance()) pRoot->hidePopup();
}

// A failed write ends this call; the popup's callback starts the next attempt, so a player can
// retry as often as needed. Without a root scene there is no popup to retry from, and next is not
// run.
void Base::continueWhenSaved(const std::function<void()>& next) {
    if (Resource::UserFile::flush()) {
        if (next) next();
        return;
    }
    Main::Scene* pRoot = Main::Scene::getInstance();
    if (pRoot == nullptr) return;
    pRoot->hideSpinner();
    // next is captured by value because the callback runs after this call, when the caller's
    // reference may be gone.
    pRoot->showSaveErrorPopup([next]() {
        // The old popup goes first, since a second failure shows a new one that would otherwise be
        // hidden at once.
        hidePopup();
        continueWhenSaved(next);
    });
}

}  // namespace Scene
}  // namespace App
