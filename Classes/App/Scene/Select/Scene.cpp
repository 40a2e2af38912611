/*
 * Runs the select hub: the first onEnter builds the layout, fills the list's panels with tiles and
 * asks for the coin count. List moves go through getSelectionIndex to onListMoved, which keeps one
 * tile running as mpSelectedUnit and lets it fill the information panel; a tap on a tile acts only
 * if it is that one. A purchase and the review reward both read the count afresh, write the new
 * one, update the root scene's data and the device file, and show the result once
 * continueWhenSaved calls back. mCoinNum is the last count known here, used for the box and the
 * early price checks.
 */
#include "App/Scene/Select/Scene.h"

#include <string>

#include "App/Data/Hero.h"
#include "App/Data/HeroFlag.h"
#include "App/Data/HeroList.h"
#include "App/Data/Option.h"
#include "App/Model/User.h"
#include "App/Resource/FilePath.h"
#include "App/Resource/StoreUrl.h"
#include "App/Resource/UserFile.h"
#include "App/Scene/Action/Scene.h"
#include "App/Scene/Main/Scene.h"
#include "App/Scene/Menu/Utility.h"
#include "App/Scene/Option/Scene.h"
#include "App/Scene/Ranking/Scene.h"
#include "App/Scene/Result/CoinPayout.h"
#include "App/Scene/Select/BuyPopup.h"
#include "App/Scene/Select/Constant.h"
#include "App/Scene/Select/Hero.h"
#include "App/Scene/Select/Princess.h"
#include "App/Scene/Select/ReviewPopup.h"
#include "App/Scene/Status/Scene.h"
#include "App/Sound/Utility.h"
#include "Engine/Action/CallFunc.h"
#include "Engine/Action/DelayTime.h"
#include "Engine/Action/Sequence.h"
#include "Engine/Widget/ListView.h"
#include "Engine/Widget/Text.h"
#include "Library/Advertisement/IMobile.h"
#include "Library/Social/Utility.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Select {

namespace {

// The list is five items wide; the centre one is the third.
constexpr int VISIBLE_ITEM_NUM = 5;
constexpr int CENTER_ITEM_OFFSET = 2;
constexpr float REVIEW_HIDE_DELAY = 0.1f;

void setButtonCallback(Library::Ui::Ui* pUi, const char* name, const std::function<void()>& callback) {
    Menu::Utility::setEndedCallback(pUi->searchChildByName(name), callback);
}

// Null is passed through, so a failed search or a list index without an item needs no check at the
// call.
Engine::Widget* getAnimationPanel(Engine::Widget* pItem) {
    if (pItem == nullptr) return nullptr;
    return dynamic_cast<Engine::Widget*>(pItem->getChildByName(UI_ANIMATION_PANEL));
}

std::string getHeroPanelName(int index) { return UI_HERO_PANEL + Library::Utility::itoa(index + 1, false); }

}  // namespace

// The count starts at 0, so a hero with a positive price cannot be bought before the first read
// has answered.
Scene::Scene()
    : mpUi(nullptr), mpBuyPopup(nullptr), mpReviewPopup(nullptr), mpSelectedUnit(nullptr), mCoinNum(0) {}

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

bool Scene::init() { return Base::init(); }

void Scene::onEnter() {
    Base::onEnter();
    // The screen may be entered more than once; a layout already built ends the call here, so the
    // tiles, the music and the coin read are not repeated.
    if (mpUi != nullptr) return;
    Sound::Utility::playBgm(Resource::FilePath::SOUND_BGM_TITLE, true);
    initUi();
    initHeroList();
    if (Engine::Text* pCoin = getCoinText()) pCoin->setString("");
    readCoinNum();
    setVisible(true);
}

void Scene::readCoinNum() {
    showSpinner();
    auto onCoinNum = [this](int count) {
        hideSpinner();
        mCoinNum = count;
        updateCoinText();
    };
    // The screen cannot go on without the count (a blank coin box, no
    // purchase): OK on the failure popup asks again.
    auto onError = [this]() { readCoinNum(); };
    // Coins of runs whose payout failed are paid here, at the next showing of
    // the hub, in place of the plain read.
    if (Result::CoinPayout::getUnpaidCoinNum() > 0) {
        Result::CoinPayout::pay(onCoinNum, onError);
    } else {
        Model::User::getCoinNum(onCoinNum, onError);
    }
}

void Scene::setVisible(bool visible) {
    Base::setVisible(visible);
    // Hiding is not a showing. onEnter ends with setVisible(true), so building the screen counts
    // as the first one.
    if (!visible) return;
    Menu::Utility::countShowing(ShowingCounts::get().select, INTERSTITIAL_SHOW_INTERVAL);
}

void Scene::initUi() {
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_SELECT_SCENE);
    addChild(mpUi);
    mpUi->play(true);

    setButtonCallback(mpUi, UI_STATUS_BUTTON, []() { pushScene(Status::Scene::create(), true); });
    setButtonCallback(mpUi, UI_RANKING_BUTTON, []() { pushScene(Ranking::Scene::create(), true); });
    setButtonCallback(mpUi, UI_OPTION_BUTTON, []() { pushScene(Option::Scene::create(), true); });

    mpBuyPopup = BuyPopup::create();
    addChild(mpBuyPopup);
    mpBuyPopup->setVisible(false);

    mpReviewPopup = ReviewPopup::create();
    addChild(mpReviewPopup);
    mpReviewPopup->setVisible(false);
    mpReviewPopup->setReviewCallback([this]() { rewardReview(); });
}

void Scene::initHeroList() {
    Data::HeroFlag flags = *Main::Scene::getInstance()->getGlobalHeroFlagData();

    Engine::ListView* pListView = dynamic_cast<Engine::ListView*>(mpUi->searchChildByName(UI_HERO_LIST_VIEW));
    // Without a list there are no tiles, no listener and no arrows; the buttons and popups from
    // initUi stay.
    if (pListView == nullptr || pListView->getItemCount() == 0) return;
    pListView->setScrollBarEnabled(false);
    pListView->setMagneticType(Engine::ListView::MagneticType::CENTER);
    pListView->setMagneticAllowedOutOfBoundary(false);

    Engine::Widget* pPrincessPanel =
        getAnimationPanel(Library::Ui::Utility::searchChildByName(pListView, UI_PRINCESS_PANEL));
    if (pPrincessPanel != nullptr) {
        Princess* pPrincess = Princess::create();
        pPrincessPanel->addChild(pPrincess);
        pPrincess->set();
        Menu::Utility::setEndedCallback(pPrincessPanel, [this, pPrincess]() {
            if (pPrincess == mpSelectedUnit) Library::Advertisement::IMobile::showWall();
        });
    }

    for (int i = 0; i < Data::HeroList::getNum(); ++i) {
        Engine::Widget* pPanel =
            getAnimationPanel(Library::Ui::Utility::searchChildByName(pListView, getHeroPanelName(i)));
        if (pPanel == nullptr) continue;
        Hero* pHero = Hero::create();
        // The tile must be the panel's first child: getTile and getHeroTile look only at the front
        // one.
        pPanel->addChild(pHero);
        pHero->set(Data::HeroList::at(i));
        pHero->setOpened(flags.test(static_cast<size_t>(i)));
        Menu::Utility::setEndedCallback(
            pPanel, [this, pHero, pListView, i]() { onHeroTouched(pHero, pListView, i); });
    }

    // Set before the jump below, so that a move event from the jump can already select a tile.
    pListView->addEventListener([this, pListView](Engine::Ref*, Engine::ScrollView::EventType type) {
        if (type == Engine::ScrollView::EventType::CONTAINER_MOVED) onListMoved(pListView);
    });
    setButtonCallback(mpUi, UI_LIST_LEFT_BUTTON, [this, pListView]() { stepList(pListView, -1); });
    setButtonCallback(mpUi, UI_LIST_RIGHT_BUTTON, [this, pListView]() { stepList(pListView, 1); });

    int itemCount = pListView->getItemCount();
    if (itemCount > VISIBLE_ITEM_NUM) {
        // The scroll range is itemCount - 5 widths, so this moves the list by one item: with 15
        // items, 100 / 10 = 10 percent, which puts item 3 at the centre. With exactly five items
        // there is nothing to scroll and the divisor would be 0.
        pListView->jumpToPercentHorizontal(100.0f / static_cast<float>(itemCount - VISIBLE_ITEM_NUM));
    }
}

int Scene::getSelectionIndex(float containerX, float itemWidth, int itemCount) {
    // An empty list gives -1; a width of 0 gives the first item instead of a division by zero.
    if (itemCount <= 0) return -1;
    if (itemWidth <= 0.0f) return 0;
    // Half a width is added so that the choice changes midway between two items. For a width of
    // 100, x = -40 gives 0.9, cut to 0, and item 2; x = -60 gives 1.1, cut to 1, and item 3. A
    // bounce to x = 360 gives -3.1, cut to -3, and so -1, which becomes 0 below.
    int index = static_cast<int>((itemWidth / 2.0f - containerX) / itemWidth) + CENTER_ITEM_OFFSET;
    if (index < 0) return 0;
    if (index >= itemCount) return itemCount - 1;
    return index;
}

void Scene::onListMoved(Engine::ListView* pListView) {
    int itemCount = pListView->getItemCount();
    Engine::Widget* pFirst = pListView->getItem(0);
    if (pFirst == nullptr) return;
    int index = getSelectionIndex(pListView->getInnerContainerPosition().x, pFirst->getContentSize().width,
                                  itemCount);
    // Items without a tile (the layout's spacers at the ends) select the
    // nearest tile towards the middle of the list.
    int step = index < itemCount / 2 ? 1 : -1;
    // With 15 items, indexes 0 to 6 search to the right and 7 to 14 to the left; the start item
    // itself is tried first.
    Unit* pUnit = nullptr;
    for (int i = index; i >= 0 && i < itemCount && pUnit == nullptr; i += step) pUnit = getTile(pListView, i);
    // Many moves end on the same tile; returning here keeps the panel from being filled again for
    // each.
    if (pUnit == nullptr || pUnit == mpSelectedUnit) return;

    if (mpSelectedUnit != nullptr) mpSelectedUnit->wait();
    pUnit->run();
    pUnit->setInfo(mpUi);
    mpSelectedUnit = pUnit;
}

void Scene::stepList(Engine::ListView* pListView, int direction) {
    const int itemCount = pListView->getItemCount();
    Engine::Widget* pFirst = pListView->getItem(0);
    if (pFirst == nullptr) return;
    const int index = getSelectionIndex(pListView->getInnerContainerPosition().x,
                                        pFirst->getContentSize().width, itemCount);
    // The next item with a tile; the spacers at the ends have none.
    int target = index + direction;
    while (target >= 0 && target < itemCount && getTile(pListView, target) == nullptr) target += direction;
    if (target < 0 || target >= itemCount) return;
    pListView->scrollToItem(target, Engine::Vec2(0.5f, 0.5f), Engine::Vec2(0.5f, 0.5f),
                            Engine::ListView::MAGNETIC_SECONDS);
}

Unit* Scene::getTile(Engine::ListView* pListView, int index) const {
    Engine::Widget* pPanel = getAnimationPanel(pListView->getItem(index));
    if (pPanel == nullptr || pPanel->getChildren().empty()) return nullptr;
    return dynamic_cast<Unit*>(pPanel->getChildren().front());
}

// index is the hero's place in the catalogue, found through the panel's name; getTile takes a
// position in the list, where the princess and the spacers count too.
Hero* Scene::getHeroTile(Engine::ListView* pListView, int index) const {
    Engine::Widget* pPanel =
        getAnimationPanel(Library::Ui::Utility::searchChildByName(pListView, getHeroPanelName(index)));
    if (pPanel == nullptr || pPanel->getChildren().empty()) return nullptr;
    return dynamic_cast<Hero*>(pPanel->getChildren().front());
}

void Scene::onHeroTouched(Hero* pHero, Engine::ListView* pListView, int index) {
    if (pHero != mpSelectedUnit) return;
    const Data::Hero* pData = pHero->getData();
    if (pData == nullptr) return;
    if (pHero->isOpened()) {
        Action::Scene* pAction = Action::Scene::create();
        if (pAction == nullptr) return;
        pAction->setHero(pData);
        // This screen is gone after the change; only statics from here on.
        changeScene(pAction, true);
        Sound::Utility::playBgm(Resource::FilePath::SOUND_BGM_ACTION, true);
        return;
    }
    if (!pData->mIsBuyable || mCoinNum < pData->mPrice) return;
    mpBuyPopup->setVisible(true);
    // The tile is looked up again when yes is pressed, and nothing is bought if it is not found.
    mpBuyPopup->setBuyCallback([this, pListView, index]() {
        if (Hero* pTile = getHeroTile(pListView, index)) openHero(pTile);
    });
}

void Scene::openHero(Hero* pHero) {
    const Data::Hero* pData = pHero->getData();
    if (pData == nullptr || !pData->mIsBuyable || mCoinNum < pData->mPrice) return;
    showSpinner();
    // The price is taken from the count just read, not from mCoinNum, which may be out of date.
    // With 800 read and a price of 500, 300 is written back.
    Model::User::getCoinNum([this, pHero, pData](int count) {
        if (count < pData->mPrice) {
            hideSpinner();
            mCoinNum = count;
            updateCoinText();
            return;
        }
        int rest = count - pData->mPrice;
        Model::User::setCoinNum(rest, [this, pHero, pData, rest]() {
            hideSpinner();
            mCoinNum = rest;
            updateCoinText();
            Main::Scene* pRoot = Main::Scene::getInstance();
            Data::HeroFlag flags = *pRoot->getGlobalHeroFlagData();
            // The distance from the first entry is the catalogue index, the same bit that
            // initHeroList tests: the third hero gives 2. pData must therefore point into the
            // HeroList array.
            flags.set(static_cast<size_t>(pData - Data::HeroList::at(0)));
            // flags is a copy, so the change counts only once it is handed back to the root scene
            // and written to the file.
            pRoot->setGlobalHeroFlagData(&flags);
            Resource::UserFile::setHeroFlagData(&flags);
            // The coins are spent: the hero opens once the device holds him.
            continueWhenSaved([this, pHero]() {
                pHero->setOpened(true);
                pHero->setInfo(mpUi);
                Sound::Utility::playSe(Resource::FilePath::SOUND_SE_SCENE, false);
            });
        });
    });
}

void Scene::showReviewPopup() {
    if (mpReviewPopup == nullptr) return;
    if (Main::Scene::getInstance()->getGlobalOptionData()->mIsReviewed) return;
    if (Library::Utility::getRandom(0, 2) == 0) mpReviewPopup->setVisible(true);
}

void Scene::rewardReview() {
    showSpinner();
    Model::User::getCoinNum([this](int count) {
        // Added to the count just read, so coins gained since the last read are kept: 250 becomes
        // 1250.
        int reward = count + REVIEW_REWARD_COIN;
        Model::User::setCoinNum(reward, [this, reward]() {
            mCoinNum = reward;
            Main::Scene* pRoot = Main::Scene::getInstance();
            Data::Option option = *pRoot->getGlobalOptionData();
            option.mIsReviewed = true;
            pRoot->setGlobalOptionData(&option);
            Resource::UserFile::setOptionData(&option);
            // The reward is paid: its flag must hold, or it would be paid again.
            continueWhenSaved([this]() {
                Library::Social::Utility::openBrowser(Resource::APP_URL);
                // The popup and the spinner stay up for another 0.1 seconds after the browser
                // call, and the box shows the new count only then.
                runAction(Engine::Sequence::create(
                    {Engine::DelayTime::create(REVIEW_HIDE_DELAY), Engine::CallFunc::create([this]() {
                         hideSpinner();
                         updateCoinText();
                         mpReviewPopup->setVisible(false);
                     })}));
            });
        });
    });
}

// Null before the layout is built or when it lacks the node, so callers test the result. The text
// is looked up inside the coin panel, not in the whole layout.
Engine::Text* Scene::getCoinText() const {
    Engine::Widget* pPanel = mpUi != nullptr ? mpUi->searchChildByName(UI_HAVE_COIN_PANEL) : nullptr;
    if (pPanel == nullptr) return nullptr;
    return dynamic_cast<Engine::Text*>(pPanel->getChildByName(UI_HAVE_COIN_TEXT));
}

void Scene::updateCoinText() {
    if (Engine::Text* pCoin = getCoinText()) pCoin->setString(Library::Utility::itoa(mCoinNum, true));
}

}  // namespace Select
}  // namespace Scene
}  // namespace App
