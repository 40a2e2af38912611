#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "App/Data/Monster.h"
#include "App/Data/Stage.h"
#include "App/Scene/Action/Bg.h"
#include "App/Scene/Action/Block.h"
#include "App/Scene/Action/Coin.h"
#include "App/Scene/Action/Constant.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Item.h"
#include "App/Scene/Action/Land.h"
#include "App/Scene/Action/Monster.h"
#include "Engine/Scene/LayerColor.h"
#include "Engine/Scene/Node.h"
#include "Support/ActionSceneFixture.h"

using App::Scene::Action::Block;
using App::Scene::Action::Land;
using App::Scene::Action::Monster;

namespace {

constexpr float LAND_LENGTH = 1704.0f + 1000.0f / 0.025f + (1.6f + 1.6f) * 1000.0f;

class ActionStageTest : public TestSupport::ActionSceneFixture {
protected:
    // Runs stage changes until the given stage is built and the white has
    // gone.
    void reachStage(int stage) {
        while (mpAction->getStage() < stage) {
            mpAction->changeStage();
            ASSERT_TRUE(runUntil([this]() { return !mpAction->getFadeLayer()->isVisible(); }, 200));
        }
    }

    // Frames from the start of a stage change to its switch, and from the
    // switch to the end of the fade-out.
    void measureChange(int& fadeInFrames, int& fadeOutFrames) {
        const int stage = mpAction->getStage();
        mpAction->changeStage();
        fadeInFrames = 0;
        while (mpAction->getStage() == stage && fadeInFrames < 200) {
            frame();
            ++fadeInFrames;
        }
        fadeOutFrames = 0;
        while (mpAction->getFadeLayer()->isVisible() && fadeOutFrames < 200) {
            frame();
            ++fadeOutFrames;
        }
    }
};

}  // namespace

// The land is a chain from x = −500 with gaps of 300 to 600 whose last block
// starts within the stage's length; every block but the first holds 1 to
// the stage's maximum of monsters, with the stage row's two bosses placed
// once each; coins and items lie between block 1 and the last but one.
TEST_F(ActionStageTest, LandAndMonstersPerStage) {
    closeTutorial();
    struct Case {
        int stage;
        int monsterMax;
    };
    const Case cases[] = {{0, 4}, {1, 5}, {2, 6}, {3, 6}, {11, 6}};
    for (const Case& c : cases) {
        reachStage(c.stage);
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        const Land* pLand = mpAction->getLand();
        const int blockNum = pLand->getBlockNum();
        ASSERT_GE(blockNum, 3);
        // A tenth of the first speed more per stage, without limit.
        EXPECT_FLOAT_EQ(mpAction->getHero()->getMoveSpeedX(), 1000.0f + 100.0f * static_cast<float>(c.stage));

        EXPECT_EQ(pLand->getBlock(0)->getPositionX(), -500.0f);
        for (int b = 0; b < blockNum; ++b) {
            const Block* pBlock = pLand->getBlock(b);
            const float width = pBlock->getWidth();
            EXPECT_TRUE(width == 2800.0f || width == 3600.0f || width == 4400.0f) << width;
            const float surface = pBlock->getHeight();
            EXPECT_TRUE(surface == 520.0f || surface == 420.0f || surface == 320.0f) << surface;
            if (b + 1 < blockNum) {
                const float gap = pLand->getBlock(b + 1)->getPositionX() - (pBlock->getPositionX() + width);
                EXPECT_GE(gap, 300.0f);
                EXPECT_LE(gap, 600.0f);
            }
        }
        const Block* pLast = pLand->getBlock(blockNum - 1);
        EXPECT_LE(pLast->getPositionX(), LAND_LENGTH);
        EXPECT_GT(pLast->getPositionX() + pLast->getWidth() + 600.0f, LAND_LENGTH);

        // Monsters by block; none on the first.
        const App::Data::Stage* pRow =
            App::Data::Stage::at(std::min(c.stage, App::Data::Stage::getNum() - 1));
        std::map<int, int> perBlock;
        std::map<int, int> perId;
        for (const Monster* pMonster : mpAction->getMonsterList()) {
            const float x = pMonster->getPositionX();
            int found = -1;
            for (int b = 0; b < blockNum; ++b) {
                const Block* pBlock = pLand->getBlock(b);
                if (pBlock->getPositionX() <= x && x <= pBlock->getPositionX() + pBlock->getWidth())
                    found = b;
            }
            ASSERT_GE(found, 1) << "monster at " << x;
            ++perBlock[found];
            ++perId[pMonster->getData()->mId];
            EXPECT_EQ(pMonster->getPositionY(), pLand->getHeight(x));
            const float speed = pMonster->getMoveSpeedX();
            EXPECT_TRUE(speed == 0.0f || speed == -100.0f || speed == -200.0f) << speed;
        }
        for (int b = 1; b < blockNum; ++b) {
            EXPECT_GE(perBlock[b], 1) << "block " << b;
            EXPECT_LE(perBlock[b], c.monsterMax) << "block " << b;
        }
        if (pRow->mBossId0 == pRow->mBossId1) {
            EXPECT_EQ(perId[pRow->mBossId0], 2);
        } else {
            EXPECT_EQ(perId[pRow->mBossId0], 1);
            EXPECT_EQ(perId[pRow->mBossId1], 1);
        }
        for (const auto& entry : perId) {
            if (entry.first == pRow->mBossId0 || entry.first == pRow->mBossId1) continue;
            EXPECT_GE(entry.first, 1);
            EXPECT_LE(entry.first, pRow->mMonsterIdMax);
        }

        const float placeMin = pLand->getBlock(1)->getPositionX();
        const float placeMax = pLand->getBlock(blockNum - 2)->getPositionX();
        EXPECT_LE(mpAction->getCoinList().size(), 10u);
        for (const App::Scene::Action::Coin* pCoin : mpAction->getCoinList()) {
            EXPECT_GE(pCoin->getPositionX(), placeMin);
            EXPECT_LE(pCoin->getPositionX(), placeMax);
            EXPECT_GE(pCoin->getPositionY(), pLand->getMaxHeight());
            EXPECT_LE(pCoin->getPositionY(), 900.0f);
        }
        ASSERT_EQ(mpAction->getItemList().size(), 2u);
        EXPECT_EQ(mpAction->getItemList()[0]->getSpeedRate(), 0.5f);
        EXPECT_EQ(mpAction->getItemList()[1]->getSpeedRate(), 1.5f);
        for (const App::Scene::Action::Item* pItem : mpAction->getItemList()) {
            EXPECT_GE(pItem->getPositionX(), placeMin);
            EXPECT_LE(pItem->getPositionX(), placeMax);
            EXPECT_EQ(pItem->getPositionY(), 900.0f);
        }

        // One background, of the stage's time of day.
        int visible = 0;
        for (int kind = 0; kind < 2; ++kind) {
            for (int time = 0; time < 3; ++time) {
                if (!mpAction->getBg(kind, time)->isVisible()) continue;
                ++visible;
                EXPECT_EQ(time, c.stage % 3);
            }
        }
        EXPECT_EQ(visible, 1);
    }
}

// The first boss stands at metre 400 (x 16000) on the first block reaching
// 800 past it, or 500 into that block when the block starts later; the
// second likewise at metre 800.
TEST_F(ActionStageTest, BossesStandNearMetres400And800) {
    for (unsigned int seed = 1; seed <= 6; ++seed) {
        TearDown();
        setUpWithSeed(seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Land* pLand = mpAction->getLand();
        const App::Data::Stage* pRow = App::Data::Stage::at(0);
        for (const auto& boss :
             {std::make_pair(pRow->mBossId0, 16000.0f), std::make_pair(pRow->mBossId1, 32000.0f)}) {
            float expected = -1.0f;
            for (int b = 1; b < pLand->getBlockNum() && expected < 0.0f; ++b) {
                const Block* pBlock = pLand->getBlock(b);
                if (boss.second < pBlock->getPositionX() + pBlock->getWidth() - 800.0f) {
                    expected = std::max(boss.second, pBlock->getPositionX() + 500.0f);
                }
            }
            int count = 0;
            for (const Monster* pMonster : mpAction->getMonsterList()) {
                if (pMonster->getData()->mId != boss.first) continue;
                ++count;
                EXPECT_EQ(pMonster->getPositionX(), expected);
            }
            EXPECT_EQ(count, 1) << "boss " << boss.first;
        }
    }
}

// The white fade-in lasts 1.6 s divided by the speed factor of the stage
// just run, and by the hero's speed rate when an item speeds him up; the
// fade-out always lasts 1.6 s. Frames are 1/30 s.
TEST_F(ActionStageTest, FadeTimesWithAndWithoutSpeedItem) {
    struct Case {
        int stage;
        float itemRate;  // 0: no item
        float fadeIn;
    };
    const Case cases[] = {
        {0, 0.0f, 1.6f},
        {0, 1.5f, 1.6f / 1.5f},
        {1, 0.0f, 1.6f / 1.1f},
        {1, 0.5f, 1.6f / 1.1f},  // a slowing item does not lengthen the fade
        {2, 1.5f, 1.6f / 1.2f / 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " rate " + std::to_string(c.itemRate));
        TearDown();
        setUpWithSeed(3);
        reachStage(c.stage);
        if (c.itemRate > 0.0f) mpAction->getHero()->dash(c.itemRate);
        EXPECT_FLOAT_EQ(mpAction->getChangeStageFadeInSecond(), c.fadeIn);
        int fadeInFrames = 0;
        int fadeOutFrames = 0;
        measureChange(fadeInFrames, fadeOutFrames);
        EXPECT_NEAR(fadeInFrames, c.fadeIn * 30.0f, 1.01f);
        EXPECT_NEAR(fadeOutFrames, 1.6f * 30.0f, 1.01f);
    }
}

// Reaching 1000 m starts exactly one change; the hero restarts at x = 0 of
// the new land, a tenth of his first speed faster per stage, and the
// distance and score go on from the stage before.
TEST_F(ActionStageTest, ThousandMetresChangeTheStageOnce) {
    closeTutorial();
    App::Scene::Action::Hero* pHero = mpAction->getHero();
    pHero->boost();  // keeps him out of the gaps and away from harm
    pHero->setPositionX(39990.0f);
    frame();
    EXPECT_TRUE(mpAction->isChangeStage());
    EXPECT_EQ(mpAction->getStage(), 0);

    int changes = 0;
    int lastStage = 0;
    for (int i = 0; i < 120; ++i) {
        frame();
        if (mpAction->getStage() != lastStage) {
            ++changes;
            lastStage = mpAction->getStage();
            EXPECT_FALSE(mpAction->isChangeStage());
            EXPECT_EQ(pHero->getPositionX(), 0.0f);
            EXPECT_EQ(pHero->getMoveSpeedX(), 1100.0f);
            EXPECT_EQ(mpAction->getDistanceInfo().getOffset(), 1000.0f);
        }
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(mpAction->getStage(), 1);
    EXPECT_GE(mpAction->getTotalScore(), 1000);
    EXPECT_EQ(mpAction->getStageSpeedRate(), 1.1f);
}

// From the frame that starts a change to its switch no collision is tested:
// a monster standing on the hero at 1000 m does not hurt him.
TEST_F(ActionStageTest, NoCollisionWhileTheStageChanges) {
    closeTutorial();
    App::Scene::Action::Hero* pHero = mpAction->getHero();
    pHero->setPositionX(39990.0f);
    Monster* pMonster = nullptr;
    for (Monster* pCandidate : mpAction->getMonsterList()) {
        if (pCandidate->getData()->mAtk >= 1 && pCandidate->getPositionX() > 1000.0f) pMonster = pCandidate;
    }
    ASSERT_NE(pMonster, nullptr);
    const float ground = mpAction->getLand()->getHeight(40040.0f);
    pHero->setPositionY(ground > 0.0f ? ground : pHero->getPositionY());
    pMonster->setMoveSpeedX(0.0f);
    pMonster->setPosition(40040.0f, pHero->getPositionY());
    frame();
    ASSERT_TRUE(mpAction->isChangeStage());
    for (int i = 0; i < 60 && mpAction->isChangeStage(); ++i) {
        pMonster->setPosition(pHero->getPosition());
        frame();
    }
    EXPECT_EQ(pHero->getHp(), 3);
    EXPECT_EQ(mpAction->getStage(), 1);
}

// A change started while the last one still fades out keeps its white: the
// last change's end does not hide the layer under the new fade. Frames are
// 1/30 s: 1.6 / 1.1 s of fade-in and 1.6 s of fade-out.
TEST_F(ActionStageTest, ChangeDuringTheLastFadeOutKeepsItsWhite) {
    mpAction->changeStage();
    ASSERT_TRUE(runUntil([this]() { return mpAction->getStage() == 1; }, 60));
    advance(0.5f);
    ASSERT_TRUE(mpAction->getFadeLayer()->isVisible());
    mpAction->changeStage();
    EXPECT_EQ(mpAction->getFadeLayer()->getOpacity(), 0);
    int visibleFrames = 0;
    while (mpAction->getFadeLayer()->isVisible() && visibleFrames < 200) {
        frame();
        ++visibleFrames;
    }
    EXPECT_EQ(mpAction->getStage(), 2);
    EXPECT_NEAR(visibleFrames, (1.6f / 1.1f + 1.6f) * 30.0f, 1.01f);
}

namespace {

// Where a drawing at fraction puts the node's origin on the screen: each
// node from it up to the scene between the step's start and now.
Engine::Vec2 drawnOrigin(const Engine::Node* pNode, float fraction) {
    Engine::Node::setDrawFraction(fraction);
    Engine::AffineTransform t = pNode->getDrawnTransform();
    for (const Engine::Node* p = pNode->getParent(); p != nullptr; p = p->getParent())
        t = p->getDrawnTransform().concat(t);
    Engine::Node::setDrawFraction(1.0f);
    return t.apply(Engine::Vec2(0.0f, 0.0f));
}

void collectShown(Engine::Node* pNode, std::vector<Engine::Node*>& out) {
    if (!pNode->isVisible()) return;
    out.push_back(pNode);
    for (Engine::Node* pChild : pNode->getChildren()) collectShown(pChild, out);
}

}  // namespace

// The step that switches the stage puts the camera and the hero back at the
// new land's start: drawn at any fraction of that step, the world (panels,
// land, hero, monsters, coins) stands at its new place, not slid from the
// old stage's end.
TEST_F(ActionStageTest, TheSwitchingStepDrawsTheWorldAtItsNewPlace) {
    closeTutorial();
    App::Scene::Action::Hero* pHero = mpAction->getHero();
    pHero->boost();
    pHero->setPositionX(39990.0f);
    Engine::Node* pLandPanel = find(App::Scene::Action::UI_LAND_PANEL);
    ASSERT_NE(pLandPanel, nullptr);
    Engine::Vec2 oldLand;
    for (int i = 0; i < 120 && mpAction->getStage() == 0; ++i) {
        oldLand = drawnOrigin(pLandPanel, 1.0f);
        frame();
    }
    ASSERT_EQ(mpAction->getStage(), 1);
    // The camera came back some 40000 points: a drawing between would show it.
    ASSERT_GT(drawnOrigin(pLandPanel, 1.0f).x - oldLand.x, 10000.0f);

    std::vector<Engine::Node*> world;
    for (const char* name : {App::Scene::Action::UI_BG_PANEL, App::Scene::Action::UI_LAND_PANEL,
                             App::Scene::Action::UI_HERO_PANEL, App::Scene::Action::UI_MONSTER_PANEL,
                             App::Scene::Action::UI_COIN_PANEL}) {
        Engine::Node* pPanel = find(name);
        ASSERT_NE(pPanel, nullptr) << name;
        collectShown(pPanel, world);
    }
    ASSERT_GT(world.size(), 10u);
    for (float fraction : {0.25f, 0.5f, 0.75f}) {
        for (const Engine::Node* pNode : world) {
            const Engine::Vec2 now = drawnOrigin(pNode, 1.0f);
            const Engine::Vec2 drawn = drawnOrigin(pNode, fraction);
            EXPECT_NEAR(drawn.x, now.x, 0.01f) << pNode->getName() << " at " << fraction;
            EXPECT_NEAR(drawn.y, now.y, 0.01f) << pNode->getName() << " at " << fraction;
        }
    }
}
