#include <gtest/gtest.h>

#include "App/Data/HeroList.h"
#include "App/Data/Monster.h"
#include "App/Scene/Action/Attack.h"
#include "App/Scene/Action/Block.h"
#include "App/Scene/Action/Coin.h"
#include "App/Scene/Action/GameOver.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Land.h"
#include "App/Scene/Action/Monster.h"
#include "App/Scene/Action/Pause.h"
#include "Engine/Scene/LayerColor.h"
#include "Support/ActionSceneFixture.h"

using App::Scene::Action::Coin;
using App::Scene::Action::Hero;
using App::Scene::Action::Monster;
using App::Scene::Action::Unit;

namespace {

class ActionSceneTest : public TestSupport::ActionSceneFixture {
protected:
    Hero* hero() const { return mpAction->getHero(); }

    // A monster of the stage with the given catalogue id, moved to stand on
    // the hero's ground at dx from his feet.
    Monster* placeMonster(int id, float dx) {
        for (Monster* pMonster : mpAction->getMonsterList()) {
            if (pMonster->getData()->mId != id || pMonster->getPositionX() < 1000.0f) continue;
            pMonster->setPosition(hero()->getPositionX() + dx, hero()->getPositionY());
            return pMonster;
        }
        ADD_FAILURE() << "no monster with id " << id;
        return nullptr;
    }

    int visibleCoins() const {
        int count = 0;
        for (const Coin* pCoin : mpAction->getCoinList()) count += pCoin->isVisible() ? 1 : 0;
        return count;
    }

    bool isInMonsterList(const Monster* pMonster) const {
        const auto& list = mpAction->getMonsterList();
        return std::find(list.begin(), list.end(), pMonster) != list.end();
    }

    // x in the gap after the first block.
    float firstGapX() const {
        const App::Scene::Action::Block* pBlock = mpAction->getLand()->getBlock(0);
        return pBlock->getPositionX() + pBlock->getWidth() + 100.0f;
    }
};

}  // namespace

TEST_F(ActionSceneTest, StaysStillUntilTheTutorialIsClosed) {
    EXPECT_FALSE(mpAction->isStarted());
    const float startX = hero()->getPositionX();
    advance(1.0f);
    EXPECT_EQ(hero()->getPositionX(), startX);
    EXPECT_EQ(hero()->getState(), Unit::STATE_RUN);

    closeTutorial();
    EXPECT_TRUE(mpAction->isStarted());
    EXPECT_EQ(find("HowTo"), nullptr);
    advance(1.0f);
    EXPECT_NEAR(hero()->getPositionX(), startX + 1000.0f, 40.0f);
    // The camera keeps the hero 400 left of the play area's centre.
    EXPECT_FLOAT_EQ(find("Yuusya")->getPositionX() + hero()->getPositionX(), 852.0f - 400.0f);
}

// The jump and attack areas fade 10 s after the start over 2 s and still
// take touches.
TEST_F(ActionSceneTest, ControlsFadeAndStillWork) {
    closeTutorial();
    hero()->boost();
    advance(9.0f);
    hero()->boost();
    advance(3.1f);
    EXPECT_EQ(find("ImageJump")->getOpacity(), 0);
    EXPECT_EQ(find("ImageAttack")->getOpacity(), 0);
    hero()->boost();
    tap("ImageJump");
    EXPECT_EQ(hero()->getState(), Unit::STATE_JUMP);
    EXPECT_GT(hero()->getMoveSpeedY(), 0.0f);
}

// A kill by an attack effect books the points, one combo, one kill, one gauge
// step and throws the monster's coins; the monster leaves the list when its
// defeat animation has played.
TEST_F(ActionSceneTest, KillByAttackBooksEverything) {
    Monster* pMonster = placeMonster(1, 230.0f);
    ASSERT_NE(pMonster, nullptr);
    const int coinsBefore = visibleCoins();
    mpAction->addAttack(hero()->getPosition());
    ASSERT_EQ(mpAction->getAttackList().size(), 1u);
    mpAction->checkCollision();

    EXPECT_FALSE(pMonster->isAlive());
    EXPECT_EQ(mpAction->getPoint(), 10);
    EXPECT_EQ(mpAction->getTotalScore(), 10);
    EXPECT_EQ(mpAction->getCombo(), 1);
    EXPECT_EQ(mpAction->getComboMax(), 1);
    EXPECT_EQ(mpAction->getKillNum(), 1);
    EXPECT_EQ(mpAction->getBoostGauge().getCount(), 1);
    EXPECT_EQ(find("ScoreNum") != nullptr, true);

    frame();
    EXPECT_EQ(visibleCoins(), coinsBefore + 1);
    // The dead monster is not hit or booked again.
    mpAction->checkCollision();
    EXPECT_EQ(mpAction->getKillNum(), 1);

    advance(1.0f);
    EXPECT_FALSE(isInMonsterList(pMonster));
    // The effect has played and waits hidden for re-use.
    EXPECT_FALSE(mpAction->getAttackList()[0]->isVisible());
    mpAction->addAttack(hero()->getPosition());
    EXPECT_EQ(mpAction->getAttackList().size(), 1u);
    EXPECT_TRUE(mpAction->getAttackList()[0]->isVisible());
}

// Twenty kills by attack effects fill the gauge and light the boost button;
// its tap starts the boost on the hero and on the gauge.
TEST_F(ActionSceneTest, TwentyKillsLightTheBoost) {
    mpAction->setHero(App::Data::HeroList::at(4));  // attack 4: every stage-0 monster dies at one hit
    Engine::Widget* pBoost = find("Boost");
    ASSERT_NE(pBoost, nullptr);
    while (mpAction->getKillNum() < 20) {
        Monster* pTarget = nullptr;
        for (Monster* pMonster : mpAction->getMonsterList()) {
            if (pMonster->isAlive() && pMonster->getPositionX() > 1000.0f) pTarget = pMonster;
        }
        if (pTarget == nullptr) {
            mpAction->changeStage();
            ASSERT_TRUE(runUntil([this]() { return !mpAction->isChangeStage(); }, 100));
            continue;
        }
        EXPECT_FALSE(pBoost->isEnabled());
        pTarget->setPosition(hero()->getPositionX() + 230.0f, hero()->getPositionY());
        mpAction->addAttack(hero()->getPosition());
        mpAction->checkCollision();
        ASSERT_FALSE(pTarget->isAlive());
        advance(0.4f);  // the effect plays out and the gauge is drawn
        mpAction->update(0.0f);
    }
    EXPECT_EQ(mpAction->getBoostGauge().getCount(), 20);
    EXPECT_TRUE(pBoost->isEnabled());

    closeTutorial();
    tap(pBoost);
    EXPECT_TRUE(hero()->isBoost());
    EXPECT_TRUE(mpAction->getBoostGauge().isBoost());
    EXPECT_EQ(mpAction->getBoostGauge().getCount(), 0);
    frame();
    EXPECT_FALSE(pBoost->isEnabled());
}

// Running into a monster while boosting kills it without a gauge step; its
// two coins come out 0.1 s apart. A monster that survives the contact is not
// booked.
TEST_F(ActionSceneTest, BoostKillDropsCoinsOneEveryTenthSecond) {
    Monster* pMonster = placeMonster(4, 60.0f);
    ASSERT_NE(pMonster, nullptr);
    hero()->boost();
    const int coinsBefore = visibleCoins();
    mpAction->checkCollision();
    EXPECT_FALSE(pMonster->isAlive());
    EXPECT_EQ(mpAction->getKillNum(), 1);
    EXPECT_EQ(mpAction->getPoint(), 50);
    EXPECT_EQ(mpAction->getBoostGauge().getCount(), 0);
    EXPECT_EQ(hero()->getHp(), 3);

    // Frames of 1/30 s: the first coin in the next frame, the second in the
    // third, when 0.1 s have passed; nothing is left to throw after.
    EXPECT_EQ(mpAction->getPendingCoinNum(), 2);
    frame();
    EXPECT_EQ(visibleCoins(), coinsBefore + 1);
    frame();
    EXPECT_EQ(visibleCoins(), coinsBefore + 1);
    frame();
    EXPECT_EQ(visibleCoins(), coinsBefore + 2);
    EXPECT_EQ(mpAction->getPendingCoinNum(), 0);
}

// A monster knocked back by an effect ignores hits until the push ends: a
// boosting hero running into it then neither kills nor books it. Once the
// push is over the same contact kills it and books it once.
TEST_F(ActionSceneTest, BoostContactWithAKnockedBackMonsterBooksOnlyItsDeath) {
    Monster* pMonster = placeMonster(4, 230.0f);  // 2 hit points, 50 points, 2 coins
    ASSERT_NE(pMonster, nullptr);
    mpAction->addAttack(hero()->getPosition());
    mpAction->checkCollision();
    ASSERT_TRUE(pMonster->isAlive());
    ASSERT_TRUE(pMonster->isInvincible());
    mpAction->getAttackList()[0]->setVisible(false);

    hero()->boost();
    pMonster->setPosition(hero()->getPositionX() + 60.0f, hero()->getPositionY());
    for (int i = 0; i < 3; ++i) mpAction->checkCollision();
    EXPECT_TRUE(pMonster->isAlive());
    EXPECT_EQ(mpAction->getKillNum(), 0);
    EXPECT_EQ(mpAction->getPoint(), 0);
    EXPECT_EQ(mpAction->getCombo(), 0);
    EXPECT_EQ(mpAction->getPendingCoinNum(), 0);

    // The push lasts two frames at 60 fps; the third one's step ends it.
    for (int i = 0; i < 3; ++i) pMonster->update(1.0f / 60.0f);
    ASSERT_FALSE(pMonster->isInvincible());
    pMonster->setPosition(hero()->getPositionX() + 60.0f, hero()->getPositionY());
    mpAction->checkCollision();
    mpAction->checkCollision();
    EXPECT_FALSE(pMonster->isAlive());
    EXPECT_EQ(mpAction->getKillNum(), 1);
    EXPECT_EQ(mpAction->getPoint(), 50);
    EXPECT_EQ(mpAction->getCombo(), 1);
    EXPECT_EQ(mpAction->getPendingCoinNum(), 2);
    EXPECT_EQ(mpAction->getBoostGauge().getCount(), 0);
}

// A hurt hero loses his combo; two monsters touching him in one frame hurt
// him once.
TEST_F(ActionSceneTest, TwoMonstersHurtOnce) {
    ASSERT_NE(placeMonster(1, 40.0f), nullptr);
    ASSERT_NE(placeMonster(2, 80.0f), nullptr);
    mpAction->setCombo(5);
    mpAction->checkCollision();
    EXPECT_EQ(hero()->getHp(), 2);
    EXPECT_EQ(hero()->getState(), Unit::STATE_DAMAGE);
    EXPECT_EQ(mpAction->getCombo(), 0);
    EXPECT_EQ(mpAction->getComboMax(), 5);
    EXPECT_TRUE(find("02")->isVisible());
    EXPECT_FALSE(find("03")->isVisible());
    mpAction->checkCollision();
    EXPECT_EQ(hero()->getHp(), 2);
}

// A deadly hit pauses everything but the hero's defeat; 1.6 s later, paused
// as the scene is, the game-over overlay comes. The revival restores the
// life and starts a full boost; the second death hands the run over 1.6 s
// after it.
TEST_F(ActionSceneTest, DeadlyHitRevivalAndSecondDeath) {
    closeTutorial();
    hero()->damage(2);
    advance(1.1f);  // the hurt invincibility runs out on the first block
    ASSERT_FALSE(hero()->isInvincible());
    ASSERT_NE(placeMonster(1, 40.0f), nullptr);
    frame();
    ASSERT_FALSE(hero()->isAlive());
    EXPECT_TRUE(mpAction->isEnd());
    const float deadX = hero()->getPositionX();

    advance(1.5f);
    EXPECT_FALSE(mpAction->getGameOver()->isVisible());
    EXPECT_EQ(hero()->getPositionX(), deadX);
    advance(0.15f);
    EXPECT_TRUE(mpAction->getGameOver()->isVisible());
    EXPECT_FALSE(mpAction->isEnd());
    // The controls do nothing behind the overlay.
    tap("BtnPause");
    EXPECT_FALSE(mpAction->getPause()->isVisible());

    // What the overlay's revival callback does.
    mpAction->getGameOver()->setVisible(false);
    mpAction->revival();
    EXPECT_EQ(mpAction->getRevivalNum(), 0);
    EXPECT_TRUE(hero()->isAlive());
    EXPECT_EQ(hero()->getHp(), 3);
    EXPECT_TRUE(find("03")->isVisible());
    EXPECT_TRUE(hero()->isBoost());
    EXPECT_TRUE(mpAction->getBoostGauge().isBoost());
    advance(0.5f);
    EXPECT_GT(hero()->getPositionX(), deadX + 400.0f);

    // Without the boost's protection the run ends again before long.
    int endFrame = -1;
    int frameIndex = 0;
    ASSERT_TRUE(runUntil(
        [&]() {
            if (endFrame < 0 && mpAction->isEnd()) endFrame = frameIndex;
            ++frameIndex;
            return mpAction->isLeft();
        },
        30 * 90));
    EXPECT_NEAR(frameIndex - endFrame, 48, 2);
    EXPECT_FALSE(mpAction->getGameOver()->isVisible());
    const App::Scene::Result::Data& data = mpAction->getResultData();
    EXPECT_EQ(data.mHeroId, App::Data::HeroList::at(0)->mId);
    EXPECT_EQ(data.mScore, mpAction->getTotalScore());
    EXPECT_EQ(data.mKillNum, mpAction->getKillNum());
    EXPECT_EQ(data.mCoinNum, mpAction->getCoinNum());
    EXPECT_EQ(data.mComboMax, mpAction->getComboMax());
}

// A fall below −1000 ends the run with life left; reviving over a gap lifts
// the hero to 500, where the boost's jump keeps him up.
TEST_F(ActionSceneTest, FallEndsTheRunAndRevivalLiftsOverTheGap) {
    closeTutorial();
    hero()->setPosition(firstGapX(), 400.0f);
    ASSERT_TRUE(runUntil([this]() { return mpAction->isEnd(); }, 60));
    EXPECT_LE(hero()->getPositionY(), -1000.0f);
    EXPECT_EQ(hero()->getHp(), 3);
    ASSERT_TRUE(runUntil([this]() { return mpAction->getGameOver()->isVisible(); }, 49));

    hero()->setPositionX(firstGapX());
    mpAction->getGameOver()->setVisible(false);
    mpAction->revival();
    EXPECT_EQ(hero()->getPositionY(), 500.0f);
    advance(2.0f);
    EXPECT_FALSE(mpAction->isEnd());
    EXPECT_GT(hero()->getPositionY(), 0.0f);
}

// Pausing stops the hero, the units and a stage fade in progress; closing
// the pause overlay goes on where they stood.
TEST_F(ActionSceneTest, PauseHoldsAStageFade) {
    closeTutorial();
    hero()->boost();
    mpAction->changeStage();
    advance(0.5f);
    tap("BtnPause");
    ASSERT_TRUE(mpAction->getPause()->isVisible());
    const float x = hero()->getPositionX();
    const int opacity = mpAction->getFadeLayer()->getOpacity();
    EXPECT_GT(opacity, 0);
    advance(3.0f);
    EXPECT_EQ(hero()->getPositionX(), x);
    EXPECT_EQ(mpAction->getFadeLayer()->getOpacity(), opacity);
    EXPECT_EQ(mpAction->getStage(), 0);

    tap(Library::Ui::Utility::searchChildByName(mpAction->getPause(), "BtnRevival"));
    EXPECT_FALSE(mpAction->getPause()->isVisible());
    ASSERT_TRUE(runUntil([this]() { return mpAction->getStage() == 1; }, 40));
    EXPECT_GT(hero()->getPositionX(), -1.0f);
}

// Coins thrown by a kill wait while the run is paused and come out after.
TEST_F(ActionSceneTest, PauseHoldsTheCoinDrops) {
    // The run is not started: nobody picks the coins up.
    hero()->boost();
    ASSERT_NE(placeMonster(4, 60.0f), nullptr);  // two coins
    // No coin is free for re-use yet: each thrown one is a new one.
    const size_t coinsBefore = mpAction->getCoinList().size();
    ASSERT_EQ(static_cast<size_t>(visibleCoins()), coinsBefore);
    mpAction->checkCollision();
    ASSERT_EQ(mpAction->getKillNum(), 1);
    tap("BtnPause");
    advance(1.0f);
    EXPECT_EQ(mpAction->getCoinList().size(), coinsBefore);
    tap(Library::Ui::Utility::searchChildByName(mpAction->getPause(), "BtnRevival"));
    advance(0.2f);
    EXPECT_EQ(mpAction->getCoinList().size(), coinsBefore + 2);
}

// The score counts whole metres, the stage's part capped at 1000; the
// distance handed over is not capped.
TEST_F(ActionSceneTest, ScoreAndHandedDistance) {
    hero()->setPositionX(39996.0f);  // 999.9 m
    mpAction->update(0.0f);
    EXPECT_EQ(mpAction->getTotalScore(), 999);
    EXPECT_EQ(mpAction->getDistanceInfo().get(), 39996.0f * 0.025f);

    closeTutorial();
    hero()->boost();
    ASSERT_TRUE(runUntil([this]() { return mpAction->isChangeStage(); }, 5));
    advance(0.5f);
    const float metres = mpAction->getDistanceInfo().get();
    ASSERT_GT(metres, 1010.0f);
    EXPECT_EQ(mpAction->getTotalScore(), mpAction->getPoint() + 1000);
    mpAction->changeResultScene();
    EXPECT_TRUE(mpAction->isLeft());
    EXPECT_EQ(mpAction->getResultData().mDistance, static_cast<int>(metres));
}

// Far into a run the metres are still whole: stage 1000 at 999.99 m counts
// 1000999, not the next metre a float sum would round to.
TEST_F(ActionSceneTest, FarStageScoreCountsWholeMetres) {
    mpAction->setStage(1000);
    hero()->setPositionX(39999.6f);  // 999.99 m
    mpAction->update(0.0f);
    ASSERT_LT(mpAction->getDistanceInfo().get(), 1000.0f);
    EXPECT_EQ(mpAction->getTotalScore(), 1000999);
    mpAction->changeResultScene();
    EXPECT_EQ(mpAction->getResultData().mDistance, 1000999);
}
