#include "Hosts/Web/PageControls.h"

#include <cstring>

#include "App/Scene/Action/Constant.h"
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Hosts/Common/NodePath.h"

namespace Hosts {

namespace {

// The names the screens give their way back, popups' first.
const char* const BACK_NAMES[] = {"BtnClose", "BtnNo", "BtnCancel", "BtnBack"};

bool isBackName(const std::string& name) {
    for (const char* back : BACK_NAMES) {
        if (name == back) return true;
    }
    return false;
}

// The last shown match in drawing order: the one on top.
void findFrontMost(Engine::Node* node, Engine::Node*& found) {
    if (!node->isVisible()) return;
    if (isBackName(node->getName())) found = node;
    for (Engine::Node* child : node->getChildren()) findFrontMost(child, found);
}

}  // namespace

bool PageControls::isInRun() { return NodePath::find(App::Scene::Action::UI_PAUSE_BUTTON, true) != nullptr; }

Engine::Node* PageControls::backControl() {
    Engine::Scene* scene = Engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return nullptr;
    // A popup over the run (the how-to, the pause overlay) closes first.
    Engine::Node* found = nullptr;
    findFrontMost(scene, found);
    if (found != nullptr) return found;
    return NodePath::find(App::Scene::Action::UI_PAUSE_BUTTON, true);
}

void PageControls::press(Engine::Node* control) {
    Engine::EventDispatcher* dispatcher = Engine::Director::getInstance()->getEventDispatcher();
    if (control == nullptr || dispatcher->isTouchActive()) return;
    const Engine::Size& size = control->getContentSize();
    Engine::Vec2 centre = control->convertToWorldSpace(Engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    dispatcher->dispatchTouchBegan(centre);
    dispatcher->dispatchTouchEnded(centre);
}

}  // namespace Hosts
