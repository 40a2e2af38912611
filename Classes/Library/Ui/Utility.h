#pragma once

#include <functional>
#include <string>

#include "Engine/Widget/Widget.h"

namespace Engine {
class Node;
}

namespace Library {
namespace Ui {

// Loading of layout documents into the game's look, lookup of widgets by
// name and touch callbacks that fire only for what the player can use.
class Utility {
public:
    using TouchCallback = std::function<void(Engine::Widget::TouchEventType)>;

    // A fresh widget holding the document's top-level nodes, adjusted by
    // exchange; an empty widget named after the path when the document
    // cannot be read.
    static Engine::Widget* load(const std::string& path);
    // Depth-first, the start node included; a match that is no widget
    // yields null and its subtree is not searched.
    static Engine::Widget* searchChildByName(Engine::Node* pNode, const std::string& name);
    // Replaces the widget's touch listener; events are dropped while the
    // widget is not touchable.
    static void setTouchCallback(Engine::Widget* pWidget, const TouchCallback& callback);
    // Visible with every ancestor, and no disabled widget on the way up.
    static bool isTouchEnabled(const Engine::Node* pNode);
    static void exchange(Engine::Node* pNode);
    static void pauseAll(Engine::Node* pNode);
    static void resumeAll(Engine::Node* pNode);
};

}  // namespace Ui
}  // namespace Library
