#include "Hosts/Common/KeyControls.h"

#include <cctype>
#include <sstream>

#include "Engine/Event/EventDispatcher.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Hosts/Common/NodePath.h"

namespace Hosts {

namespace {
struct KeyEntry {
    const char* keyName;
    const char* controls;
};

// The pause overlay's close button, before the run's pause button that it
// covers; the root popup's OK before a screen's own, which it covers.
const KeyEntry KEYS[] = {
    {"space", "ImageJump"},
    {"x", "ImageAttack"},
    {"z", "ImageAttack"},
    {"b", "Boost"},
    {"p", "BtnPause"},
    {"escape", "Pause/BtnRevival|BtnPause|BtnBack"},
    {"return", "ErrorPopUp/BtnOk|BtnOk"},
    {"enter", "ErrorPopUp/BtnOk|BtnOk"},
    {"keypad enter", "ErrorPopUp/BtnOk|BtnOk"},
};

// A wheel notch drags this far, in design points.
constexpr float NOTCH_POINTS = 90.0f;

void touchAt(const Engine::Vec2& from, const Engine::Vec2& to) {
    Engine::EventDispatcher* dispatcher = Engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(from);
    if (to.x != from.x || to.y != from.y) dispatcher->dispatchTouchMoved(to);
    dispatcher->dispatchTouchEnded(to);
}
}  // namespace

const char* KeyControls::controlFor(const std::string& keyName) {
    // The browser names the space bar by its character.
    std::string lower = keyName == " " ? std::string("space") : std::string();
    for (char c : keyName == " " ? std::string() : keyName)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const KeyEntry& entry : KEYS) {
        if (lower == entry.keyName) return entry.controls;
    }
    return nullptr;
}

void KeyControls::press(const std::string& keyName) {
    const char* controls = controlFor(keyName);
    if (controls == nullptr || Engine::Director::getInstance()->getEventDispatcher()->isTouchActive()) return;
    std::stringstream paths(controls);
    std::string path;
    while (std::getline(paths, path, '|')) {
        Engine::Node* node = NodePath::find(path, true);
        if (node == nullptr) continue;
        const Engine::Size& size = node->getContentSize();
        Engine::Vec2 centre = node->convertToWorldSpace(Engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        touchAt(centre, centre);
        return;
    }
}

void KeyControls::scroll(const Engine::Vec2& at, float notches) {
    if (notches == 0.0f || Engine::Director::getInstance()->getEventDispatcher()->isTouchActive()) return;
    // Content that shows what is above moves down under the finger.
    touchAt(at, Engine::Vec2(at.x, at.y - notches * NOTCH_POINTS));
}

}  // namespace Hosts
