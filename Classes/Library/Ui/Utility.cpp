/*
 * Turns a layout document into a widget tree in the game's look and offers helpers that work on
 * such trees. load moves the document's nodes under a fresh widget and passes that to exchange,
 * which walks down, swaps editor text fields and adjusts other widgets by their description
 * string. Lookup, pausing and resuming go from a node down, while the touch test climbs from a
 * node to the root.
 */
#include "Library/Ui/Utility.h"

#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Widget/Button.h"
#include "Engine/Widget/PageView.h"
#include "Engine/Widget/ScrollView.h"
#include "Engine/Widget/TextField.h"
#include "Library/Ui/TextField.h"

namespace Library {
namespace Ui {

namespace {

constexpr float SCROLL_BAR_WIDTH = 18.0f;
const Engine::Color3B SCROLL_BAR_COLOR(255, 166, 77);
constexpr uint8_t SCROLL_BAR_OPACITY = 255;
constexpr float PAGE_TURN_THRESHOLD_RATE = 0.25f;

}  // namespace

Engine::Widget* Utility::load(const std::string& path) {
    Engine::Node* pRoot = Engine::LayoutReader::createNode(path);
    Engine::Widget* pWidget = Engine::Widget::create();
    if (pRoot == nullptr) {
        // A packaging fault: the screen gets an empty widget, never a
        // missing tree.
        Engine::Log::assertLine();
        pWidget->setName(path);
        return pWidget;
    }
    // Keeps the root alive until its children have moved out. Sorting first means they are handed
    // over in their sorted order.
    pRoot->retain();
    pRoot->sortAllChildren();
    pWidget->setName(pRoot->getName());
    while (!pRoot->getChildren().empty()) {
        Engine::Node* pChild = pRoot->getChildren().front();
        pChild->retain();
        pRoot->removeChild(pChild, false);
        pWidget->addChild(pChild);
        pChild->release();
    }
    pRoot->release();
    exchange(pWidget);
    return pWidget;
}

Engine::Widget* Utility::searchChildByName(Engine::Node* pNode, const std::string& name) {
    if (pNode == nullptr) return nullptr;
    // A match that is no widget ends only this branch; the caller's loop goes on to the next
    // sibling.
    if (pNode->getName() == name) return dynamic_cast<Engine::Widget*>(pNode);
    for (Engine::Node* pChild : pNode->getChildren()) {
        Engine::Widget* pFound = searchChildByName(pChild, name);
        if (pFound != nullptr) return pFound;
    }
    return nullptr;
}

void Utility::setTouchCallback(Engine::Widget* pWidget, const TouchCallback& callback) {
    if (pWidget == nullptr) return;
    pWidget->addTouchEventListener([pWidget, callback](Engine::Ref*, Engine::Widget::TouchEventType type) {
        // Checked at each event, not when the listener is set, so hiding or disabling a parent
        // later also takes effect. The lambda keeps a plain pointer, so it must not outlive the
        // widget.
        if (!isTouchEnabled(pWidget)) return;
        if (callback) callback(type);
    });
}

bool Utility::isTouchEnabled(const Engine::Node* pNode) {
    // The walk starts at the node itself; a null node passes, as the loop never runs.
    for (const Engine::Node* pCurrent = pNode; pCurrent != nullptr; pCurrent = pCurrent->getParent()) {
        if (!pCurrent->isVisible()) return false;
        const auto* pWidget = dynamic_cast<const Engine::Widget*>(pCurrent);
        if (pWidget != nullptr && !pWidget->isEnabled()) return false;
    }
    return true;
}

void Utility::exchange(Engine::Node* pNode) {
    if (pNode == nullptr) return;
    const std::string description = pNode->getDescription();
    if (description == "TextField") {
        auto* pField = dynamic_cast<Engine::TextField*>(pNode);
        // The replacement takes the node's place; its moved children are
        // not visited again.
        if (pField != nullptr) {
            TextField::exchange(pField);
            return;
        }
    } else if (description == "Button") {
        static_cast<Engine::Button*>(pNode)->setZoomScale(0.0f);
    } else if (description == "ScrollView" || description == "ListView") {
        auto* pScroll = static_cast<Engine::ScrollView*>(pNode);
        pScroll->setScrollBarWidth(SCROLL_BAR_WIDTH);
        pScroll->setScrollBarColor(SCROLL_BAR_COLOR);
        pScroll->setScrollBarOpacity(SCROLL_BAR_OPACITY);
        pScroll->setScrollBarAutoHideEnabled(false);
    } else if (description == "PageView") {
        auto* pPage = static_cast<Engine::PageView*>(pNode);
        // A quarter of the width: a page view 640 wide gets a threshold of 160.
        pPage->setCustomScrollThreshold(pPage->getContentSize().width * PAGE_TURN_THRESHOLD_RATE);
    }
    // By index: a text field swapped in below changes the list as we walk.
    for (size_t i = 0; i < pNode->getChildren().size(); ++i) {
        // In a sorted list of A, field, B the replacement returns to index 1, so B is still met at
        // index 2.
        exchange(pNode->getChildren()[i]);
    }
}

void Utility::pauseAll(Engine::Node* pNode) {
    if (pNode == nullptr) return;
    pNode->pause();
    for (Engine::Node* pChild : pNode->getChildren()) pauseAll(pChild);
}

// No earlier state is kept, so a node that was paused on its own before pauseAll is resumed as
// well.
void Utility::resumeAll(Engine::Node* pNode) {
    if (pNode == nullptr) return;
    pNode->resume();
    for (Engine::Node* pChild : pNode->getChildren()) resumeAll(pChild);
}

}  // namespace Ui
}  // namespace Library
