#pragma once

#include <string>

namespace Engine {
class Node;
}

namespace Hosts {

// What scripts read from and do to widgets, kept apart from the language.
class WidgetProbe {
public:
    // Whether the node is a widget; if so, whether it is enabled itself.
    static bool isWidget(const Engine::Node* node);
    static bool isWidgetEnabled(const Engine::Node* node);
    static std::string textOf(const Engine::Node* node);
    // Begins editing the text field or edit box at the node, sets the text
    // and ends editing, as a player would. False when it is no text entry.
    static bool typeInto(Engine::Node* node, const std::string& text);
};

}  // namespace Hosts
