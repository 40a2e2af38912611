#include "App/Scene/Base.h"

#include "App/Scene/Main/Scene.h"

namespace App {
namespace Scene {

bool Base::init() {
    if (!Engine::Layout::init()) return false;
    setName("SceneBase");
    return true;
}

void Base::changeScene(Base* pScene, bool isSound) { Main::Scene::getInstance()->changeScene(pScene, isSound); }

void Base::pushScene(Base* pScene, bool isSound) { Main::Scene::getInstance()->pushScene(pScene, isSound); }

void Base::popScene(bool isSound) { Main::Scene::getInstance()->popScene(isSound); }

void Base::showSpinner() { Main::Scene::getInstance()->showSpinner(); }

void Base::hideSpinner() { Main::Scene::getInstance()->hideSpinner(); }

void Base::showLoading() { Main::Scene::getInstance()->showLoading(); }

void Base::hideLoading() { Main::Scene::getInstance()->hideLoading(); }

void Base::showConnectErrorPopup(const std::function<void()>& callback) {
    Main::Scene::getInstance()->showConnectErrorPopup(callback);
}

void Base::showNgWordPopup(const std::function<void()>& callback) {
    Main::Scene::getInstance()->showNgWordPopup(callback);
}

void Base::showUserNameAlreadyRegistedPopup(const std::function<void()>& callback) {
    Main::Scene::getInstance()->showUserNameAlreadyRegistedPopup(callback);
}

void Base::hidePopup() { Main::Scene::getInstance()->hidePopup(); }

}  // namespace Scene
}  // namespace App
