#pragma once

#include <functional>
#include <memory>

#include "App/Scene/Action/Overlay.h"
#include "App/Scene/Action/OverlayNames.h"

namespace App {
namespace Scene {
namespace Action {

// Coins a revival costs.
constexpr int REVIVAL_COIN_NUM = 500;

// The game-over overlay: revive for 500 coins, revive by sharing the game,
// or end the run. Its buttons appear once the player's coin count is known;
// when it cannot be read they appear anyway, without the coin revival.
class GameOver : public Overlay {
public:
    static GameOver* create();
    bool init() override;
    void setVisible(bool visible) override;

    void setRevivalCallback(const std::function<void()>& callback);

    int getCoinNum() const { return mCoinNum; }
    Library::Ui::Ui* getUi() const { return mpUi; }

protected:
    GameOver() = default;
    void onCoinNum(int coinNum);
    // Watches for the coin request failing: the request layer then hides
    // the spinner without calling back.
    void checkCoinRequest(float dt);
    void showContent(bool isRevivalEnabled);
    void reviveForCoins();
    void share();

    int mCoinNum = 0;
    std::function<void()> mRevivalCallback;
    // A coin-count request is out; each showing starts a new one and only
    // the latest may show the content.
    bool mIsWaitingCoinNum = false;
    unsigned int mRequestId = 0;
    // Server completions hold it weakly: an answer that arrives after the
    // overlay is gone is dropped.
    std::shared_ptr<char> mpLifeToken = std::make_shared<char>(0);
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
