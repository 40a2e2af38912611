/*
 * Builds the root layer and runs the game's screens inside one panel of its layout. createScene
 * prepares the search path and the advertisements, initialises the root and opens the logo; from
 * then on changeScene, pushScene and popScene keep mSceneList and the panel's children in step,
 * with the top screen at the back of the list. The busy overlay and the popup both lock the panel
 * by disabling it, and hiding one unlocks it only if the other is not visible.
 */
#include "App/Scene/Main/Scene.h"

#include <algorithm>

#include "App/Resource/FilePath.h"
#include "App/Scene/Base.h"
#include "App/Scene/Logo/Scene.h"
#include "App/Sound/Utility.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Widget/Widget.h"
#include "Library/Advertisement/AdMob.h"
#include "Library/Advertisement/IMobile.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"

namespace App {
namespace Scene {
namespace Main {

Scene* Scene::mpInstance = nullptr;

Scene::Scene() : mpUi(nullptr) {}

Engine::Scene* Scene::createScene() {
    if (mpInstance != nullptr) return nullptr;

    Engine::FileUtils& fileUtils = Engine::FileUtils::getInstance();
    const std::vector<std::string>& paths = fileUtils.getSearchPaths();
    // The search paths belong to the shared FileUtils and outlast a root scene, so building a
    // second root after a reset must not add the entry again.
    if (std::find(paths.begin(), paths.end(), "Ui") == paths.end()) fileUtils.addSearchPath("Ui");

    Library::Advertisement::IMobile::setFooterBanner();
    Library::Advertisement::IMobile::setTextPopup();
    Library::Advertisement::IMobile::setWall();
    Library::Advertisement::AdMob::setInterstitial();

    Engine::Scene* pScene = Engine::Scene::create();
    Scene* pRoot = new Scene();
    // Set before init, so that code running inside it can already use getInstance; the failure
    // branch clears it again.
    mpInstance = pRoot;
    if (!pRoot->init()) {
        // The root is not in the autorelease pool yet, so it is deleted directly. The caller then
        // gets an engine scene without a root in it.
        delete pRoot;
        mpInstance = nullptr;
        return pScene;
    }
    pRoot->autorelease();
    pScene->addChild(pRoot);
    // Has to follow init, which builds the panel the logo is added to.
    pRoot->changeScene(Logo::Scene::create(), false);
    return pScene;
}

Scene* Scene::getInstance() { return mpInstance; }

void Scene::resetInstanceForTesting() { mpInstance = nullptr; }

bool Scene::init() {
    if (!Engine::Layer::init()) return false;

    // Loaded before any screen exists: the login screen, for one, reads the stored mUuid in its
    // own init to choose between login and registration.
    loadGlobalData();

    Engine::Size winSize = Engine::Director::getInstance()->getWinSize();
    // With the anchor in the middle, the position means the root's centre. In a window 2000 wide,
    // x is 1000 and the root, 1704 wide, spans 148 to 1852.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Engine::Vec2(0.5f, 0.5f));
    setContentSize(Engine::Size(SCREEN_WIDTH, SCREEN_HEIGHT));
    setPosition(Engine::Vec2(winSize.width / 2.0f, winSize.height / 2.0f));

    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_MAIN_SCENE);
    if (mpUi == nullptr) return false;
    addChild(mpUi);
    // Screens live only as children of the panel; without it none would be
    // kept.
    if (getPanel(UI_SCENE_PANEL) == nullptr) {
        Engine::Log::error("root layout %s has no scene panel \"%s\"", Resource::FilePath::UI_MAIN_SCENE,
                           UI_SCENE_PANEL);
        return false;
    }

    // Both overlays must start hidden: hideSpinner and hidePopup test each other's visibility, and
    // one left visible by the layout would keep the panel locked.
    if (Engine::Widget* pSpinner = getPanel(UI_SPINNER_PANEL)) pSpinner->setVisible(false);
    if (Engine::Widget* pPopup = getPanel(UI_POPUP_PANEL)) pPopup->setVisible(false);
    return true;
}

void Scene::onLeave() {
    if (!mSceneList.empty()) mSceneList.back()->onLeave();
}

void Scene::onVisibleSizeChanged(const Engine::Size& visibleSize) {
    Engine::Layer::onVisibleSizeChanged(visibleSize);
    setPosition(Engine::Vec2(visibleSize.width / 2.0f, visibleSize.height / 2.0f));
}

Engine::Widget* Scene::getPanel(const char* name) const {
    return mpUi != nullptr ? mpUi->searchChildByName(name) : nullptr;
}

void Scene::addToPanel(Base* pScene) {
    if (Engine::Widget* pPanel = getPanel(UI_SCENE_PANEL)) pPanel->addChild(pScene);
}

void Scene::changeScene(Base* pScene, bool isSound) {
    if (pScene == nullptr) return;
    // Keep the new screen alive while the old ones go: it may be one of them.
    pScene->retain();
    std::vector<Base*> oldList;
    // The swap empties the list before any old screen goes, so code run by a removal cannot find
    // screens that are on their way out.
    oldList.swap(mSceneList);
    for (Base* pOld : oldList) {
        pOld->removeFromParentAndCleanup(true);
    }
    mSceneList.push_back(pScene);
    addToPanel(pScene);
    // The panel holds its own reference by now; this gives back the retain above.
    pScene->release();
    if (isSound) Sound::Utility::playSe(Resource::FilePath::SOUND_SE_SCENE, false);
}

void Scene::pushScene(Base* pScene, bool isSound) {
    if (pScene == nullptr) return;
    // A screen already in the stack is ignored. A second entry would leave a dangling pointer in
    // the list once popScene removed the screen.
    if (std::find(mSceneList.begin(), mSceneList.end(), pScene) != mSceneList.end()) return;
    for (Base* pOld : mSceneList) {
        pOld->setVisible(false);
    }
    mSceneList.push_back(pScene);
    addToPanel(pScene);
    if (isSound) Sound::Utility::playSe(Resource::FilePath::SOUND_SE_SCENE, false);
}

Base* Scene::popScene(bool isSound) {
    if (mSceneList.size() < 2) return nullptr;
    Base* pTop = mSceneList.back();
    mSceneList.pop_back();
    // This can destroy pTop, since the panel's reference may be the last one. It is therefore off
    // the list first and not used afterwards.
    pTop->removeFromParentAndCleanup(true);
    // Only the new top is shown: with A, B and C stacked, popping C shows B and leaves A hidden.
    Base* pShown = mSceneList.back();
    pShown->setVisible(true);
    if (isSound) Sound::Utility::playSe(Resource::FilePath::SOUND_SE_SCENE, false);
    return pShown;
}

void Scene::showSpinner() {
    if (mpUi == nullptr) return;
    mpUi->play(std::string(UI_SPINNER_ANIMATION), true);
    if (Engine::Widget* pSpinner = getPanel(UI_SPINNER_PANEL)) pSpinner->setVisible(true);
    if (Engine::Widget* pPanel = getPanel(UI_SCENE_PANEL)) pPanel->setEnabled(false);
}

void Scene::showLoading() {
    if (mpUi == nullptr) return;
    if (Engine::Widget* pSpinner = getPanel(UI_SPINNER_PANEL)) pSpinner->setVisible(true);
    mpUi->play(std::string(UI_LOADING_ANIMATION), false);
    if (Engine::Widget* pPanel = getPanel(UI_SCENE_PANEL)) pPanel->setEnabled(false);
}

void Scene::hideSpinner() {
    if (mpUi == nullptr) return;
    mpUi->stop();
    if (Engine::Widget* pSpinner = getPanel(UI_SPINNER_PANEL)) pSpinner->setVisible(false);
    Engine::Widget* pPopup = getPanel(UI_POPUP_PANEL);
    // A popup still showing keeps the panel locked, and hidePopup unlocks it later.
    if (pPopup != nullptr && pPopup->isVisible()) return;
    if (Engine::Widget* pPanel = getPanel(UI_SCENE_PANEL)) pPanel->setEnabled(true);
}

void Scene::hideLoading() { hideSpinner(); }

void Scene::showPopup(PopupType type, const std::function<void()>& callback) {
    Engine::Widget* pPopup = getPanel(UI_POPUP_PANEL);
    if (pPopup == nullptr) return;
    pPopup->setVisible(true);

    Engine::Widget* pLabelPanel = Library::Ui::Utility::searchChildByName(pPopup, UI_POPUP_LABEL_PANEL);
    if (pLabelPanel != nullptr) {
        // Hides all that the label panel holds, the OK button included, so that no message of an
        // earlier popup remains. The matching label and the button are shown again below.
        for (Engine::Node* pChild : pLabelPanel->getChildren()) {
            pChild->setVisible(false);
        }
        // Stays null for a value outside the enum; the popup then shows its button without a
        // message.
        const char* labelName = nullptr;
        switch (type) {
            case POPUP_TYPE_CONNECT_ERROR:
                labelName = UI_POPUP_LABEL_CONNECT_ERROR;
                break;
            case POPUP_TYPE_NG_WORD:
                labelName = UI_POPUP_LABEL_NG_WORD;
                break;
            case POPUP_TYPE_USER_NAME_ALREADY_REGISTED:
                labelName = UI_POPUP_LABEL_NAME_ALREADY_REGISTED;
                break;
            case POPUP_TYPE_SAVE_ERROR:
                labelName = UI_POPUP_LABEL_SAVE_ERROR;
                break;
        }
        if (labelName != nullptr) {
            if (Engine::Node* pLabel = pLabelPanel->getChildByName(labelName)) pLabel->setVisible(true);
        }
        Engine::Widget* pButton = dynamic_cast<Engine::Widget*>(pLabelPanel->getChildByName(UI_POPUP_BUTTON));
        if (pButton != nullptr) {
            pButton->setVisible(true);
            Library::Ui::Utility::setTouchCallback(pButton, [callback](Engine::Widget::TouchEventType touch) {
                // With an empty callback OK does nothing, and the popup stays until hidePopup is
                // called.
                if (touch != Engine::Widget::TouchEventType::ENDED || !callback) return;
                // The callback may show another popup, which replaces this
                // handler while it runs.
                std::function<void()> call = callback;
                call();
            });
        }
    }
    if (Engine::Widget* pPanel = getPanel(UI_SCENE_PANEL)) pPanel->setEnabled(false);
}

void Scene::showConnectErrorPopup(const std::function<void()>& callback) {
    showPopup(POPUP_TYPE_CONNECT_ERROR, callback);
}

void Scene::showNgWordPopup(const std::function<void()>& callback) {
    showPopup(POPUP_TYPE_NG_WORD, callback);
}

void Scene::showUserNameAlreadyRegistedPopup(const std::function<void()>& callback) {
    showPopup(POPUP_TYPE_USER_NAME_ALREADY_REGISTED, callback);
}

void Scene::showSaveErrorPopup(const std::function<void()>& callback) {
    showPopup(POPUP_TYPE_SAVE_ERROR, callback);
}

void Scene::hidePopup() {
    Engine::Widget* pPopup = getPanel(UI_POPUP_PANEL);
    if (pPopup != nullptr) pPopup->setVisible(false);
    Engine::Widget* pSpinner = getPanel(UI_SPINNER_PANEL);
    // The counterpart of the test in hideSpinner: while the overlay shows, the panel stays locked
    // and hideSpinner unlocks it.
    if (pSpinner != nullptr && pSpinner->isVisible()) return;
    if (Engine::Widget* pPanel = getPanel(UI_SCENE_PANEL)) pPanel->setEnabled(true);
}

}  // namespace Main
}  // namespace Scene
}  // namespace App
