/*
 * Builds a hero's tile from the roster data and writes that hero into the information panel when
 * he is selected. set must come first: it stores the data that setInfo reads and creates the
 * animation whose body setOpened tints. The opened flag then decides both the tint and which parts
 * of the panel are shown.
 */
#include "App/Scene/Select/Hero.h"

#include "App/Data/Hero.h"
#include "App/Resource/String.h"
#include "App/Scene/Select/Constant.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Select {

namespace {

void setText(Engine::Node* pParent, const char* name, const std::string& text) {
    if (pParent == nullptr) return;
    // A missing node, or one that is not a text, is skipped.
    if (Engine::Text* pText = dynamic_cast<Engine::Text*>(pParent->getChildByName(name)))
        pText->setString(text);
}

Engine::Node* getChild(Engine::Node* pParent, const char* name) {
    return pParent != nullptr ? pParent->getChildByName(name) : nullptr;
}

void showNode(Engine::Node* pNode, bool isVisible) {
    if (pNode != nullptr) pNode->setVisible(isVisible);
}

// Shows the first count icons "01", "02", ... of the panel and hides the
// rest, up to the first number the panel does not hold.
void showIcons(Engine::Node* pPanel, int count) {
    if (pPanel == nullptr) return;
    pPanel->setVisible(true);
    for (int k = 1;; ++k) {
        Engine::Node* pIcon = pPanel->getChildByName("0" + Library::Utility::itoa(k, false));
        if (pIcon == nullptr) break;
        // With a count of 2 and four icons, "01" and "02" show and "03" and "04" hide, which also
        // undoes a larger count left by the previous hero.
        pIcon->setVisible(count >= k);
    }
}

}  // namespace

Hero* Hero::create() { return Engine::initAndAutorelease(new Hero()); }

void Hero::set(const Data::Hero* pData) {
    mpData = pData;
    if (mpData == nullptr) return;
    setAnimation(mpData->createWalkAnimation(), UI_HERO_RUN);
}

void Hero::setOpened(bool isOpened) {
    Unit::setOpened(isOpened);
    if (Engine::Node* pBody = getBody(UI_HERO_RUN)) {
        // The colour multiplies the picture, so white restores it and black leaves only its
        // outline.
        pBody->setColor(isOpened ? Engine::Color3B(255, 255, 255) : Engine::Color3B(0, 0, 0));
    }
}

void Hero::setInfo(Library::Ui::Ui* pUi) {
    if (mpData == nullptr) return;
    Engine::Node* pPanel = showInfoPanel(
        pUi, isOpened() ? Resource::String::SELECT_TITLE_OPENED : Resource::String::SELECT_TITLE_CLOSED);
    if (pPanel == nullptr) return;
    setText(pPanel, UI_INFO_NAME_TEXT, mpData->mName);
    Engine::Node* pHp = getChild(pPanel, UI_INFO_HP_PANEL);
    Engine::Node* pAtk = getChild(pPanel, UI_INFO_ATK_PANEL);
    Engine::Node* pBuy = getChild(pPanel, UI_INFO_COIN_PANEL);
    if (isOpened()) {
        setText(pPanel, UI_INFO_DETAIL_TEXT, mpData->mDescription);
        showIcons(pHp, mpData->mHp);
        showIcons(pAtk, mpData->mAtk);
        showNode(pBuy, false);
        return;
    }
    // The stats stay hidden until the hero is owned; a price is shown only if he can be bought.
    showNode(pHp, false);
    showNode(pAtk, false);
    if (mpData->mIsBuyable) {
        // Blanked, or the text of the hero selected before would remain.
        setText(pPanel, UI_INFO_DETAIL_TEXT, "");
        showNode(pBuy, true);
        setText(pBuy, UI_INFO_COIN_TEXT, Library::Utility::itoa(mpData->mPrice, true));
    } else {
        setText(pPanel, UI_INFO_DETAIL_TEXT, mpData->mDescription);
        showNode(pBuy, false);
    }
}

}  // namespace Select
}  // namespace Scene
}  // namespace App
