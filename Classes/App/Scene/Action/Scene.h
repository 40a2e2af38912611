#pragma once

#include <random>
#include <vector>

#include "App/Data/Replay.h"
#include "App/Scene/Action/Boost.h"
#include "App/Scene/Action/CollisionPass.h"
#include "App/Scene/Action/Distance.h"
#include "App/Scene/Action/Life.h"
#include "App/Scene/Action/StageBuilder.h"
#include "App/Scene/Action/UnitPool.h"
#include "App/Scene/Base.h"
#include "App/Scene/Result/Data.h"
#include "Engine/Base/Types.h"

namespace Engine {
class LayerColor;
class Text;
class Widget;
}  // namespace Engine

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App::Data {
struct Hero;
}  // namespace App::Data

namespace App {
namespace Scene {
namespace Action {

class Attack;
class Bg;
class Coin;
class CoinDrop;
class GameOver;
class Hero;
class Item;
class Land;
class Monster;
class Pause;

// Tag of the action that delays the end decision after a run has ended.
constexpr int END_DELAY_ACTION_TAG = 0x456e;
// Tag of the fade sequence of a stage change.
constexpr int CHANGE_STAGE_ACTION_TAG = 0x4368;

// One run of the game: the world panels scrolled by a camera, the hero and
// the units of the current stage, the read-outs, the counters and the
// overlays, from the first step to the hand-over to the result screen.
class Scene : public Base, private CollisionPass::Listener {
public:
    static Scene* create();
    // A run that plays a recorded one again: its seed, player and first
    // stage; the hero is set as for any run.
    static Scene* createForReplay(const Data::Replay& replay);
    bool init() override;

    // A control touched, as its button or the app's leaving would: it acts
    // and goes into the run's replay. False, with nothing changed, when the
    // run could not take it now (a replay holding it was not played).
    bool touch(Data::Replay::Kind kind);
    // The run waits behind its pause or game-over overlay; run frames do not
    // pass.
    bool isHeld() const;
    uint32_t getRunFrame() const { return mRunFrame; }
    // The replay so far (whole once the run has handed over).
    const Data::Replay& getReplay() const { return mReplay; }

    // Once, before the screen is shown.
    void setHero(const Data::Hero* pHero);
    // Schedules the per-frame step; the tutorial's close calls it.
    void start();
    void pauseAction();
    void resumeAction();
    // The run has ended (fall or deadly hit); the decision follows 1.6 s
    // later, even while the scene is paused.
    void end();
    void revival();
    void changeResultScene();

    // Stage building and the change between stages.
    void setStage(int stage);
    void setMap(int stage);
    void setMonster(int stage);
    void changeStage();

    // Places the world panels so that the camera point shows at the centre
    // of the play area.
    void setCamera(const Engine::Vec2& camera);
    void addAttack(const Engine::Vec2& position);
    void placeCoin(const Engine::Vec2& position);
    // Throws count coins from the position, one every 0.1 s.
    void dropCoin(const Engine::Vec2& position, int count);
    void setCoin(int coinNum);
    void setScore(int point);
    void setCombo(int combo);
    void checkCollision();

    // The per-frame step.
    void update(float dt) override;

    // (stage × ADD_SPEED_PER_STAGE + 100) / 100: 1.0 at stage 0, 1.1 at 1 …
    float getStageSpeedRate() const;
    // Time of the white fade at the end of the current stage.
    float getChangeStageFadeInSecond();

    Hero* getHero() const { return mpHero; }
    Land* getLand() const { return mpLand; }
    Bg* getBg(int kind, int time) const { return mpBgList[kind][time]; }
    GameOver* getGameOver() const { return mpGameOver; }
    Pause* getPause() const { return mpPause; }
    Engine::LayerColor* getFadeLayer() const { return mpFadeLayer; }
    Library::Ui::Ui* getUi() const { return mpUi; }
    const std::vector<Attack*>& getAttackList() const { return mAttackPool.getList(); }
    const std::vector<Monster*>& getMonsterList() const { return mMonsterList; }
    const std::vector<Coin*>& getCoinList() const { return mCoinPool.getList(); }
    const std::vector<Item*>& getItemList() const { return mItemPool.getList(); }
    // Coins of kills not thrown yet.
    int getPendingCoinNum() const;
    const Distance& getDistanceInfo() const { return mDistanceInfo; }
    const Boost& getBoostGauge() const { return mBoostGauge; }
    int getCoinNum() const { return mCoinNum; }
    int getPoint() const { return mPoint; }
    int getTotalScore() const { return mTotalScore; }
    int getCombo() const { return mCombo; }
    int getComboMax() const { return mComboMax; }
    int getKillNum() const { return mKillNum; }
    int getStage() const { return mStage; }
    int getRevivalNum() const { return mRevivalNum; }
    bool isChangeStage() const { return mIsChangeStage; }
    bool isEnd() const { return mIsEnd; }
    bool isStarted() const { return mIsStarted; }
    // A run in progress waits behind its pause overlay for the player.
    void onLeave() override;
    // Set once the run has been handed over; the figures it handed.
    bool isLeft() const { return mIsLeft; }
    const Result::Data& getResultData() const { return mResultData; }

protected:
    Scene() = default;

    bool initLayout();
    void initOverlays();
    // Once per frame of the director from the start: counts run frames and
    // notes a change of the screen's width.
    void tickRunFrame();
    void record(Data::Replay::Kind kind, uint32_t value = 0);
    // Folds the state after a step into the replay's digest.
    void foldCheck();
    void onAttack();
    void onJump();
    void onBoost();
    void onPause();
    // Controls act only while the run is going on.
    bool isControllable() const;
    void decideEnd();
    // A monster of the stage, running on the land where it was placed.
    void addMonster(const StagePlan::Monster& placed);
    // The parts of the frame step.
    void stepMonsters(float dt);
    void stepCoinsAndItems(float dt);
    void followHero();
    void switchStage();
    // What the collision pass finds: a kill is booked (coins, score, combo
    // and, for an attack's, the boost gauge), a coin taken, a hit counted.
    void onKill(Monster* pMonster, bool isByAttack) override;
    void onCoinTouched(Coin* pCoin) override;
    void onHeroHit() override;
    // One coin of a kill's drop, due now.
    void throwCoin(const Engine::Vec2& position, float stageSpeedRate);
    Engine::Widget* getPanel(const char* name) const;
    void forEachPausable(bool isPause);

    Library::Ui::Ui* mpUi = nullptr;
    Pause* mpPause = nullptr;
    GameOver* mpGameOver = nullptr;
    Engine::LayerColor* mpFadeLayer = nullptr;
    Bg* mpBgList[2][3] = {};
    Land* mpLand = nullptr;
    Hero* mpHero = nullptr;
    UnitPool<Attack> mAttackPool;
    // Monsters are not reused: one leaves the list when it dies or is left
    // behind.
    std::vector<Monster*> mMonsterList;
    UnitPool<Coin> mCoinPool;
    UnitPool<Item> mItemPool;
    Distance mDistanceInfo;
    Life mLifeInfo;
    Boost mBoostGauge;
    int mCoinNum = 0;
    int mPoint = 0;
    int mTotalScore = 0;
    int mCombo = 0;
    int mComboMax = 0;
    int mKillNum = 0;
    int mStage = 0;
    int mRevivalNum = 1;
    bool mIsChangeStage = false;
    bool mIsEnd = false;

    // Panels looked up once at creation, so that the frame step searches
    // nothing.
    Engine::Widget* mpScrollPanel = nullptr;
    Engine::Widget* mpBgPanel = nullptr;
    Engine::Widget* mpLandPanel = nullptr;
    Engine::Widget* mpHeroPanel = nullptr;
    Engine::Widget* mpMonsterPanel = nullptr;
    Engine::Widget* mpCoinPanel = nullptr;
    Engine::Widget* mpPopupPanel = nullptr;
    Engine::Widget* mpAttackButton = nullptr;
    Engine::Widget* mpJumpButton = nullptr;
    Engine::Text* mpCoinText = nullptr;
    Engine::Text* mpScoreText = nullptr;
    Engine::Text* mpComboText = nullptr;
    // Runs on the coin panel (which holds it) and throws the coins of kills.
    CoinDrop* mpCoinDrop = nullptr;
    CollisionPass mCollisionPass;
    // The placements of the stage being built, their storage reused.
    StagePlan mStagePlan;
    // Values last written to the labels, so that a label is rewritten only
    // when its number changes.
    int mShownCoinNum = -1;
    int mShownScore = -1;
    int mShownCombo = -1;
    bool mIsStarted = false;
    bool mIsLeft = false;
    Result::Data mResultData;
    bool mIsReplay = false;
    Data::Replay mReplay;
    uint32_t mRunFrame = 0;
    // Every stage of the run is drawn from this engine alone.
    std::mt19937 mRunEngine;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
