/*
 * Finds nodes in the running scene by running one depth-first search per name of a path, each
 * starting from the previous match. It does not backtrack: when the first A holds no B, "A/B"
 * fails even if a second A has one.
 */
#include "Hosts/Common/NodePath.h"

#include <sstream>

#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"

namespace Hosts {

namespace {

Engine::Node* searchDepthFirst(Engine::Node* node, const std::string& name, bool onlyShown, bool isStart) {
    if (onlyShown && !node->isVisible()) return nullptr;
    // The start node never matches itself, so "Menu/Menu" needs one Menu inside another.
    if (!isStart && node->getName() == name) return node;
    for (Engine::Node* child : node->getChildren()) {
        if (Engine::Node* found = searchDepthFirst(child, name, onlyShown, false)) return found;
    }
    return nullptr;
}

}  // namespace

Engine::Node* NodePath::find(const std::string& path, bool onlyShown) {
    Engine::Node* current = Engine::Director::getInstance()->getRunningScene();
    if (current == nullptr) return nullptr;
    std::stringstream ss(path);
    std::string name;
    while (std::getline(ss, name, '/')) {
        // Empty names are skipped, so "/A//B" equals "A/B" and an empty path yields the scene
        // itself.
        if (name.empty()) continue;
        current = searchDepthFirst(current, name, onlyShown, true);
        if (current == nullptr) return nullptr;
    }
    if (onlyShown && !isShown(current)) return nullptr;
    return current;
}

bool NodePath::isShown(const Engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace Hosts
