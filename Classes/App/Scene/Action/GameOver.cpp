/*
 * Offers a revival or the end of the run once the coin count is known. Showing the overlay hides
 * its content, raises the spinner, asks for the count and starts a watch; either the answer or the
 * watch then reveals the buttons. Paying and sharing both finish in the revival callback.
 * Completions test a weak life token before touching any member, because they may arrive after the
 * overlay is destroyed.
 */
#include "App/Scene/Action/GameOver.h"

#include <string>

#include "App/Model/User.h"
#include "App/Resource/FilePath.h"
#include "App/Resource/StoreUrl.h"
#include "App/Resource/String.h"
#include "App/Scene/Base.h"
#include "App/Scene/Main/Scene.h"
#include "Engine/Base/Log.h"
#include "Library/Social/Utility.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

constexpr const char* COIN_REQUEST_WATCH_KEY = "GameOver.coinRequest";

// The request layer hides the spinner when it gives up on a request.
bool isSpinnerShown() {
    Main::Scene* root = Main::Scene::getInstance();
    if (root == nullptr) return false;
    const Engine::Widget* spinner = Library::Ui::Utility::searchChildByName(root, Main::UI_SPINNER_PANEL);
    return spinner != nullptr && spinner->isVisible();
}

}  // namespace

GameOver* GameOver::create() { return Engine::initAndAutorelease(new GameOver()); }

bool GameOver::init() {
    if (!initWithLayout(Resource::FilePath::UI_ACTION_GAME_OVER)) return false;
    mpUi->setVisible(false);
    setButtonCallback(UI_PAUSE_REVIVAL_BUTTON, [this]() { reviveForCoins(); });
    setButtonCallback(UI_PAUSE_TWITTER_BUTTON, [this]() { share(); });
    setButtonCallback(UI_PAUSE_END_BUTTON, [this]() { call(mEndCallback); });
    return true;
}

void GameOver::setVisible(bool visible) {
    Engine::Layout::setVisible(visible);
    if (!visible) return;

    mpUi->setVisible(false);
    Base::showSpinner();
    mIsWaitingCoinNum = true;
    // Numbers this showing's request. If the overlay is shown again while request 1 is out, its
    // answer finds mRequestId at 2 and is dropped, without hiding the spinner request 2 still
    // needs.
    const unsigned int requestId = ++mRequestId;
    std::weak_ptr<char> token = mpLifeToken;
    Model::User::getCoinNum([this, token, requestId](int coinNum) {
        if (token.expired() || requestId != mRequestId) return;
        Base::hideSpinner();
        onCoinNum(coinNum);
    });
    // A watch left from an earlier showing is kept, not doubled.
    if (!isScheduled(COIN_REQUEST_WATCH_KEY)) {
        schedule([this](float dt) { checkCoinRequest(dt); }, 0.0f, COIN_REQUEST_WATCH_KEY);
    }
}

void GameOver::setRevivalCallback(const std::function<void()>& callback) { mRevivalCallback = callback; }

void GameOver::onCoinNum(int coinNum) {
    mIsWaitingCoinNum = false;
    mCoinNum = coinNum;
    // Exactly the price is enough: 500 enables the button, 499 does not.
    showContent(coinNum > REVIVAL_COIN_NUM - 1);
}

void GameOver::checkCoinRequest(float) {
    // The request counts as still out while the spinner is up. Past this line it was either
    // answered or given up, so the watch is removed in both cases before they are told apart.
    if (mIsWaitingCoinNum && isSpinnerShown()) return;
    unschedule(COIN_REQUEST_WATCH_KEY);
    if (!mIsWaitingCoinNum) return;
    // The count could not be read: the player may still share or end; a
    // late answer still enables the coin revival.
    mIsWaitingCoinNum = false;
    Engine::Log::error("GameOver: coin count not read, revival for coins disabled");
    showContent(false);
}

void GameOver::showContent(bool isRevivalEnabled) {
    Engine::Widget* revival = mpUi->searchChildByName(UI_PAUSE_REVIVAL_BUTTON);
    if (revival != nullptr) revival->setEnabled(isRevivalEnabled);
    mpUi->setVisible(true);
}

void GameOver::reviveForCoins() {
    // The button is disabled below the price; never store a negative count.
    if (mCoinNum < REVIVAL_COIN_NUM) return;
    Base::showSpinner();
    std::weak_ptr<char> token = mpLifeToken;
    // The reduced count is stored first and the revival waits for the completion: 620 coins become
    // 120, then the callback runs.
    Model::User::setCoinNum(mCoinNum - REVIVAL_COIN_NUM, [this, token]() {
        if (token.expired()) return;
        Base::hideSpinner();
        call(mRevivalCallback);
    });
}

void GameOver::share() {
    const std::string text = std::string(Resource::String::TITLE_TWITTER_0) + Resource::APP_URL_ANDROID +
                             Resource::String::TITLE_TWITTER_1 + Resource::APP_URL_IOS +
                             Resource::String::TITLE_TWITTER_2;
    std::weak_ptr<char> token = mpLifeToken;
    // This way back neither checks nor changes the coin count.
    Library::Social::Utility::openTwitter(text, [this, token]() {
        if (token.expired()) return;
        call(mRevivalCallback);
    });
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
