#include "App/Scene/Logo/Scene.h"

#include "App/Resource/FilePath.h"
#include "App/Scene/Action/Scene.h"
#include "App/Scene/Login/Scene.h"
#include "Engine/Action/CallFunc.h"
#include "Engine/Action/DelayTime.h"
#include "Engine/Action/Sequence.h"
#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Logo {

Scene::Scene() : mpUi(nullptr) {}

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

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
    // Built and dropped at once: its creation loads the run's pictures,
    // sounds and layouts, so that the first run starts without that wait.
    Action::Scene::create();
    // The loading overlay stays up; the login screen hides it.
    changeScene(Login::Scene::create(), false);
}

}  // namespace Logo
}  // namespace Scene
}  // namespace App
