/*
 * Puts up the title screen and waits for a touch. init switches on the footer banner and the music
 * before it builds the layout, so both are requested even when the layout is missing.
 */
#include "App/Scene/Title/Scene.h"

#include "App/Resource/FilePath.h"
#include "App/Scene/Select/Scene.h"
#include "App/Sound/Utility.h"
#include "Library/Advertisement/IMobile.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"

namespace App {
namespace Scene {
namespace Title {

Scene::Scene() : mpUi(nullptr) {}

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

bool Scene::init() {
    if (!Base::init()) return false;
    Library::Advertisement::IMobile::setFooterBannerVisible(true);
    Sound::Utility::playBgm(Resource::FilePath::SOUND_BGM_TITLE, true);
    initUi();
    return true;
}

void Scene::initUi() {
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_TITLE_SCENE);
    // A missing layout or panel does not fail init: the scene still comes up, but without the
    // touch that leads on.
    if (mpUi == nullptr) return;
    addChild(mpUi);
    mpUi->play(true);
    Engine::Widget* pPanel = mpUi->searchChildByName(UI_BG_PANEL);
    if (pPanel == nullptr) return;
    pPanel->setTouchEnabled(true);
    Library::Ui::Utility::setTouchCallback(pPanel, [this](Engine::Widget::TouchEventType type) {
        // Only the end of a touch counts, so one press does not change the scene at both its start
        // and its end.
        if (type == Engine::Widget::TouchEventType::ENDED) onTouch();
    });
}

void Scene::onTouch() { changeScene(Select::Scene::create(), true); }

}  // namespace Title
}  // namespace Scene
}  // namespace App
