/*
 * Helpers for the menu screens that keep no state of their own; the count of showings, for one,
 * belongs to the caller.
 */
#include "App/Scene/Menu/Utility.h"

#include <cstdlib>

#include "App/Data/Hero.h"
#include "App/Data/HeroList.h"
#include "Engine/Widget/ImageView.h"
#include "Engine/Widget/ListView.h"
#include "Engine/Widget/Widget.h"
#include "Library/Advertisement/AdMob.h"
#include "Library/Ui/Utility.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Menu {

namespace {
constexpr float HERO_ICON_SCALE = 0.5f;
// Exclusive: 999999 is the largest id accepted, which also keeps the cast to int in range.
constexpr long HERO_ID_LIMIT = 1000000;
}  // namespace

void Utility::setEndedCallback(Engine::Widget* pWidget, const std::function<void()>& action) {
    if (pWidget == nullptr) return;
    Library::Ui::Utility::setTouchCallback(pWidget, [action](Engine::Widget::TouchEventType type) {
        if (type == Engine::Widget::TouchEventType::ENDED && action) action();
    });
}

void Utility::countShowing(int& count, int interval) {
    ++count;
    // With an interval of 3 and a count of 0, two calls leave 1 and 2; the third shows the
    // interstitial and returns to 0.
    if (count >= interval) {
        Library::Advertisement::AdMob::showInterstitial();
        count = 0;
    }
}

Engine::Node* Utility::getRowPanel(Engine::ListView* pListView, const char* prefix, int number,
                                   const char* childName) {
    if (pListView == nullptr) return nullptr;
    // The prefix "Row" and number 3 look for an item named "Row3".
    const std::string name = prefix + Library::Utility::itoa(number, false);
    for (int i = 0; i < pListView->getItemCount(); ++i) {
        Engine::Widget* pItem = pListView->getItem(i);
        // The first item of that name decides, even if it lacks the child.
        if (pItem->getName() == name) return pItem->getChildByName(childName);
    }
    return nullptr;
}

void Utility::setHeroIcon(Engine::Widget* pPanel, const std::string& heroIdText) {
    if (pPanel == nullptr) return;
    // Emptied before the lookups, so that an early return below cannot leave the old icon.
    pPanel->removeAllChildren();
    const Data::Hero* pHero = Data::HeroList::get(readHeroId(heroIdText));
    if (pHero == nullptr) return;
    Engine::ImageView* pIcon = pHero->createIcon();
    if (pIcon == nullptr) return;
    pIcon->setScale(HERO_ICON_SCALE);
    // Anchored at its bottom middle, the icon stands on the panel's edge; a panel 80 wide puts x
    // at 40.
    pIcon->setAnchorPoint(Engine::Vec2(0.5f, 0.0f));
    pIcon->setPosition(Engine::Vec2(pPanel->getContentSize().width / 2.0f, 0.0f));
    pPanel->addChild(pIcon);
}

int Utility::readHeroId(const std::string& text) {
    // Parsing stops at the first non-digit, so "12a" gives 12. "-5" and numbers too large for a
    // long fail the range test and give 0.
    long value = std::strtol(text.c_str(), nullptr, 10);
    return value > 0 && value < HERO_ID_LIMIT ? static_cast<int>(value) : 0;
}

}  // namespace Menu
}  // namespace Scene
}  // namespace App
