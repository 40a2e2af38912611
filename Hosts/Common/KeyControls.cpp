#include "Hosts/Common/KeyControls.h"

#include <cctype>

#include "App/Scene/Action/Constant.h"
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Hosts/Common/NodePath.h"

namespace Hosts {

namespace {
struct KeyEntry {
    const char* keyName;
    const char* control;
};

using namespace App::Scene::Action;
const KeyEntry KEYS[] = {
    {"space", UI_JUMP_BUTTON}, {"x", UI_ATTACK_BUTTON},     {"z", UI_ATTACK_BUTTON},
    {"b", UI_BOOST_BUTTON},    {"escape", UI_PAUSE_BUTTON}, {"p", UI_PAUSE_BUTTON},
};
}  // namespace

const char* KeyControls::controlFor(const std::string& keyName) {
    // The browser names the space bar by its character.
    std::string lower = keyName == " " ? std::string("space") : std::string();
    for (char c : keyName == " " ? std::string() : keyName)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const KeyEntry& entry : KEYS) {
        if (lower == entry.keyName) return entry.control;
    }
    return nullptr;
}

void KeyControls::press(const std::string& keyName) {
    const char* control = controlFor(keyName);
    Engine::EventDispatcher* dispatcher = Engine::Director::getInstance()->getEventDispatcher();
    if (control == nullptr || dispatcher->isTouchActive()) return;
    Engine::Node* node = NodePath::find(control, true);
    if (node == nullptr) return;
    const Engine::Size& size = node->getContentSize();
    Engine::Vec2 centre = node->convertToWorldSpace(Engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    dispatcher->dispatchTouchBegan(centre);
    dispatcher->dispatchTouchEnded(centre);
}

}  // namespace Hosts
