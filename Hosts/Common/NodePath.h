#pragma once

#include <string>

namespace Engine {
class Node;
}

namespace Hosts {

// Finds the running scene's nodes by name, the way scripts, keys and page
// probes name them.
class NodePath {
public:
    // Finds a node by a path of names joined by '/', each searched depth-first
    // (pre-order, first match) under the previous match, from the running
    // scene. With onlyShown, hidden subtrees are not searched.
    static Engine::Node* find(const std::string& path, bool onlyShown);
    // True when the node and all its ancestors are visible.
    static bool isShown(const Engine::Node* node);
};

}  // namespace Hosts
