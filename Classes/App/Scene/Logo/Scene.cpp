#include "App/Scene/Logo/Scene.h"

#include "App/Resource/FilePath.h"
#include "Engine/Action/CallFunc.h"
#include "Engine/Action/DelayTime.h"
#include "Engine/Action/Sequence.h"
#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Logo {

Scene::Scene() : mpUi(nullptr) {}

Scene* Scene::create() {
    Scene* pScene = new Scene();
    if (pScene->init()) {
        pScene->autorelease();
        return pScene;
    }
    delete pScene;
    return nullptr;
}

bool Scene::init() {
    if (!Base::init()) return false;
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_LOGO_SCENE);
    if (mpUi == nullptr) return false;
    addChild(mpUi);
    mpUi->play(false);
    mpUi->setActionEndCallback([this]() { onLogoEnd(); });
    // A logo without a timeline never reaches its end: go on at once.
    if (mpUi->getTimeline() == nullptr) onLogoEnd();
    return true;
}

void Scene::onLogoEnd() {
    showLoading();
    runAction(Engine::Sequence::create(
        {Engine::DelayTime::create(HAND_OVER_DELAY), Engine::CallFunc::create([this]() { handOver(); })}));
}

void Scene::handOver() {
    // Still to come from the gameplay and menu screens, in this order:
    //   Scene::Action::Scene::create();  built and dropped at once: its
    //       creation loads the run's pictures, sounds and layouts ahead, so
    //       that the first run starts without that wait;
    //   changeScene(Scene::Login::Scene::create(), false);
    // Until then the flow ends here, under the loading overlay, which the
    // login screen hides.
}

}  // namespace Logo
}  // namespace Scene
}  // namespace App
