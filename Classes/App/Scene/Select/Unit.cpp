/*
 * Holds the animation of a select tile and the steps its subclasses share for the information
 * panel. setAnimation starts the timeline and pauses it at once, so run and wait only resume and
 * pause it; both do nothing when no animation was set.
 */
#include "App/Scene/Select/Unit.h"

#include <string>

#include "App/Scene/Select/Constant.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Select {

namespace {
const Engine::Vec2 BODY_ANCHOR(0.125f, 0.0f);
constexpr float BODY_SCALE = 1.35f;

Engine::Node* findNode(Engine::Node* pNode, const std::string& name) {
    if (pNode == nullptr) return nullptr;
    if (pNode->getName() == name) return pNode;
    for (Engine::Node* pChild : pNode->getChildren()) {
        if (Engine::Node* pFound = findNode(pChild, name)) return pFound;
    }
    return nullptr;
}

}  // namespace

bool Unit::init() { return Engine::Layout::init(); }

void Unit::run() {
    if (mpAnimation != nullptr) mpAnimation->resume();
}

void Unit::wait() {
    if (mpAnimation != nullptr) mpAnimation->pause();
}

void Unit::setOpened(bool isOpened) { mIsOpened = isOpened; }

bool Unit::isOpened() const { return mIsOpened; }

// Empty by default: a tile without an override leaves the panel as it is.
void Unit::setInfo(Library::Ui::Ui*) {}

void Unit::setAnimation(Library::Ui::Ui* pAnimation, const char* bodyName) {
    // Stored before the body is looked up, because getBody searches mpAnimation.
    mpAnimation = pAnimation;
    if (mpAnimation == nullptr) return;
    addChild(mpAnimation);
    if (Engine::Node* pBody = getBody(bodyName)) {
        // The anchor set next affects the placement only once this flag is off.
        pBody->setIgnoreAnchorPointForPosition(false);
        pBody->setAnchorPoint(BODY_ANCHOR);
        pBody->setScale(BODY_SCALE);
    }
    mpAnimation->play(true);
    mpAnimation->pause();
}

Engine::Node* Unit::getBody(const char* bodyName) const {
    return mpAnimation != nullptr ? findNode(mpAnimation->getContent(), bodyName) : nullptr;
}

// The title is written even when the panel is missing; null then tells the caller to write nothing
// more.
Engine::Node* Unit::showInfoPanel(Library::Ui::Ui* pUi, const char* title) {
    if (pUi == nullptr) return nullptr;
    if (Engine::Text* pTitle = dynamic_cast<Engine::Text*>(pUi->searchChildByName(UI_TITLE_TEXT))) {
        pTitle->setString(title);
    }
    Engine::Node* pPanel = pUi->searchChildByName(UI_HERO_DATA_PANEL);
    if (pPanel != nullptr) pPanel->setVisible(true);
    return pPanel;
}

}  // namespace Select
}  // namespace Scene
}  // namespace App
