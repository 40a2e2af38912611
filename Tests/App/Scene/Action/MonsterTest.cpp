/*
 * Drives monsters, attack effects, coins and items frame by frame over hand-placed ground and
 * checks their movement, states, rectangles and callbacks. A unit is created, given its data and
 * land, hung in the scene and then advanced with explicit time steps, so distances can be worked
 * out on paper. Some tests call a unit's own update, others tick the fixture, and the attack
 * effect needs both to show its fall and the end of its animation.
 */
#include <gtest/gtest.h>

#include "App/Data/HeroList.h"
#include "App/Data/MonsterList.h"
#include "App/Scene/Action/Attack.h"
#include "App/Scene/Action/Coin.h"
#include "App/Scene/Action/Item.h"
#include "App/Scene/Action/Monster.h"
#include "Engine/Layout/Timeline.h"
#include "Library/Ui/Ui.h"
#include "UnitFixture.h"

using App::Scene::Action::Attack;
using App::Scene::Action::Coin;
using App::Scene::Action::Item;
using App::Scene::Action::Monster;
using App::Scene::Action::Unit;

namespace {

// Monsters made here hang in the fixture's scene, so a returned pointer is good only until that
// monster is removed or finishes its defeat.
class MonsterTest : public TestSupport::UnitFixture {
protected:
    // A monster of the given id standing on the ground under x.
    Monster* makeMonster(int id, float x, float speedX = 0.0f) {
        Monster* monster = Monster::create();
        monster->set(App::Data::MonsterList::get(id));
        monster->setLand(mpLand);
        mpScene->addChild(monster);
        monster->setPositionX(x);
        monster->setMoveSpeedX(speedX);
        // fixHeight takes no arguments, so the land and the x position must be set before it;
        // otherwise there is no right ground to stand on.
        monster->fixHeight();
        monster->run();
        return monster;
    }
};

}  // namespace

TEST_F(MonsterTest, KnockBackLastsTwoFramesAtSixtyAndOneAtThirty) {
    struct Case {
        float dt;
        int invincibleFrames;
        float push;
    };
    // 10000 slowed by 9700 per second ends once the speed falls below 9700.
    const Case cases[] = {
        {1.0f / 60.0f, 2, 325.25f},  // 163.97 + 161.28
        {1.0f / 30.0f, 1, 322.56f},
    };
    addBlock(-500.0f, 0.0f, 20000.0f);
    for (const Case& c : cases) {
        Monster* monster = makeMonster(5, 1000.0f, -200.0f);  // 3 life, walking
        monster->damage(1);
        EXPECT_EQ(monster->getHp(), 2);
        EXPECT_EQ(monster->getState(), Unit::STATE_DAMAGE);
        EXPECT_TRUE(monster->isInvincible());
        monster->damage(1);
        EXPECT_EQ(monster->getHp(), 2) << "a knocked-back monster takes no hit";

        int frames = 0;
        // Only updates that leave the monster invincible are counted. The update that ends the
        // knock-back is not, and it adds nothing to the push. The limit of 10 keeps a knock-back
        // that never ends from hanging the test.
        while (monster->isInvincible() && frames < 10) {
            monster->update(c.dt);
            if (monster->isInvincible()) ++frames;
        }
        EXPECT_EQ(frames, c.invincibleFrames) << "dt " << c.dt;
        EXPECT_NEAR(monster->getPositionX() - 1000.0f, c.push, 0.05f) << "dt " << c.dt;
        EXPECT_EQ(monster->getMoveSpeedX(), 0.0f) << "it stands still after the push";
        EXPECT_EQ(monster->getState(), Unit::STATE_DAMAGE);
        // The state is still STATE_DAMAGE here, yet the hit counts and life goes from 2 to 1:
        // protection depends on isInvincible, not on the state.
        monster->damage(1);
        EXPECT_EQ(monster->getHp(), 1);
        monster->removeFromParent();
    }
}

TEST_F(MonsterTest, DeadlyHitPlaysTheDefeatThenCallsBackAndLeaves) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    struct Case {
        bool hasCallback;
    };
    // The second round sets no callback, because a monster without one must leave the scene just
    // the same.
    for (const Case c : {Case{true}, Case{false}}) {
        Monster* monster = makeMonster(5, 1000.0f, -100.0f);
        int removed = 0;
        bool wasAttached = false;
        if (c.hasCallback) {
            monster->setRemoveCallback([&removed, &wasAttached, monster]() {
                ++removed;
                wasAttached = monster->getParent() != nullptr;
            });
        }
        // Taken while the monster is alive, so a lower count later proves that it was destroyed
        // and not merely detached.
        const long before = Engine::Node::getLiveNodeCount();
        monster->damage(3);
        EXPECT_EQ(monster->getState(), Unit::STATE_DEAD);
        EXPECT_FALSE(monster->isAlive());
        EXPECT_EQ(monster->getMoveSpeedX(), 0.0f);
        const Engine::Timeline* timeline = monster->getUi()->getTimeline();
        EXPECT_EQ(timeline->getStartFrame(), 60);
        EXPECT_FALSE(timeline->isLooping());

        // Forty ticks are two thirds of a second, enough for the defeat to play out. After them
        // the monster pointer must not be used; only the captured locals and the node count are
        // read.
        for (int i = 0; i < 40; ++i) tick(1.0f / 60.0f);
        EXPECT_EQ(removed, c.hasCallback ? 1 : 0);
        if (c.hasCallback) {
            EXPECT_TRUE(wasAttached) << "the callback runs before the monster leaves";
        }
        EXPECT_LT(Engine::Node::getLiveNodeCount(), before) << "the monster is destroyed";
    }
}

TEST_F(MonsterTest, AttackPlaysLoopingAndOnlyItsAnimationChanges) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Monster* monster = makeMonster(1, 1000.0f);
    monster->attack();
    EXPECT_EQ(monster->getState(), Unit::STATE_ATTACK);
    EXPECT_TRUE(monster->getUi()->getTimeline()->isLooping());
    EXPECT_EQ(monster->getUi()->getTimeline()->getStartFrame(), 30);
    EXPECT_EQ(monster->getHp(), 1);
}

TEST_F(MonsterTest, WalkingOffItsBlockItDropsAndStaysRunning) {
    addBlock(-500.0f, 0.0f, 1500.0f);  // from -500 to 1000
    Monster* monster = makeMonster(1, -490.0f, -200.0f);
    // At 200 units a second six frames cover 20, from -490 to about -510. That is past the block's
    // left edge at -500, so the ground is lost during the last few frames.
    for (int i = 0; i < 6; ++i) monster->update(1.0f / 60.0f);
    EXPECT_LT(monster->getPositionX(), -500.0f);
    EXPECT_LT(monster->getPositionY(), 520.0f);
    EXPECT_EQ(monster->getState(), Unit::STATE_RUN);
}

TEST_F(MonsterTest, RectanglesByCatalogueIndex) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    struct Case {
        int id;
        Engine::Rect rect;
    };
    const Case cases[] = {
        {1, {-80.0f, 30.0f, 160.0f, 160.0f}},
        {7, {-80.0f, 60.0f, 200.0f, 360.0f}},  // not centred on the feet
        {9, {-130.0f, 40.0f, 260.0f, 380.0f}},
    };
    for (const Case& c : cases) {
        Monster* monster = makeMonster(c.id, 0.0f);
        EXPECT_EQ(monster->getBodyRect(), c.rect) << "id " << c.id;
        EXPECT_EQ(monster->getAttackRect(), c.rect) << "id " << c.id;
        EXPECT_EQ(monster->getAtk(), App::Data::MonsterList::get(c.id)->mAtk);
        EXPECT_EQ(monster->getHp(), App::Data::MonsterList::get(c.id)->mHp);
    }
}

TEST_F(MonsterTest, AttackRectangleIsThePictureGrownByTwenty) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Attack* attack = Attack::create();
    attack->set(App::Data::HeroList::at(0));
    mpScene->addChild(attack);
    ASSERT_EQ(attack->getUi()->getPosition(), Engine::Vec2(-67.5f, 0.0f));

    // Taking 20 off each side leaves a picture of 135 by 67.5 that starts at -135, -33.75. Its
    // middle is -67.5, 0, which is the position checked above, so the picture ends at the effect's
    // own x.
    const Engine::Rect rect = attack->getAttackRect();
    EXPECT_FLOAT_EQ(rect.origin.x, -155.0f);
    EXPECT_FLOAT_EQ(rect.origin.y, -53.75f);
    EXPECT_FLOAT_EQ(rect.size.width, 175.0f);
    EXPECT_FLOAT_EQ(rect.size.height, 107.5f);
    EXPECT_EQ(attack->getAtk(), 1);
    EXPECT_EQ(attack->getHp(), 1);
}

TEST_F(MonsterTest, AttackEffectPlaysOnceCallsBackAndFallsOntoTheLand) {
    addBlock(-500.0f, 0.0f, 1000.0f);  // ground up to x = 500, then a gap
    struct Case {
        float x;
        bool isOnGround;
    };
    for (const Case c : {Case{0.0f, true}, Case{1000.0f, false}}) {
        Attack* attack = Attack::create();
        attack->set(App::Data::HeroList::at(0));
        attack->setLand(mpLand);
        mpScene->addChild(attack);
        int removed = 0;
        attack->setRemoveCallback([&removed]() { ++removed; });
        attack->setPosition(c.x, 700.0f);
        attack->attack();
        EXPECT_EQ(attack->getState(), Unit::STATE_ATTACK);

        // The effect starts at 700, 180 above the block top. In these 40 frames it either settles
        // at 520 or, over the gap, falls below 0, and its animation ends once in both cases.
        for (int i = 0; i < 40; ++i) {
            attack->update(1.0f / 60.0f);
            tick(1.0f / 60.0f);
        }
        EXPECT_EQ(removed, 1) << "x " << c.x;
        // Whoever sets the callback has to take the effect out of the scene or use it again.
        EXPECT_NE(attack->getParent(), nullptr) << "the effect does not remove itself";
        if (c.isOnGround) {
            EXPECT_EQ(attack->getPositionY(), 520.0f);
        } else {
            EXPECT_LT(attack->getPositionY(), 0.0f);
        }
    }
}

TEST_F(MonsterTest, ThrownCoinBouncesOnceOverGroundAndFallsThroughAGap) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Coin* coin = Coin::create();
    coin->setLand(mpLand);
    mpScene->addChild(coin);
    coin->setPosition(0.0f, 520.0f);
    coin->setMoveSpeedX(200.0f);
    coin->jump();
    EXPECT_EQ(coin->getMoveSpeedY(), 2000.0f);

    int bounces = 0;
    for (int i = 0; i < 300; ++i) {
        // The phase is read before the update, so the one frame in which 1 turns into 2 is caught.
        // That landing throws the coin up again at 1000, half its first speed; the next landing
        // brings the phase back to 0.
        const int phase = coin->getJumpPhase();
        coin->update(1.0f / 60.0f);
        if (phase == 1 && coin->getJumpPhase() == 2) {
            ++bounces;
            EXPECT_FLOAT_EQ(coin->getMoveSpeedY(), 1000.0f);
        }
    }
    EXPECT_EQ(bounces, 1);
    EXPECT_EQ(coin->getJumpPhase(), 0);
    EXPECT_EQ(coin->getPositionY(), 520.0f);
    // 300 frames at 1/60 are 5 seconds, and 5 * 200 = 1000: neither the bounce nor the landing
    // slows the sideways speed.
    EXPECT_NEAR(coin->getPositionX(), 1000.0f, 0.1f) << "it slides on along the ground";

    Coin* overGap = Coin::create();
    overGap->setLand(mpLand);
    mpScene->addChild(overGap);
    // This x is left of the block's edge at -500. With no ground to land on, the phase stays at 1
    // for as long as the coin falls.
    overGap->setPosition(-1000.0f, 700.0f);
    overGap->jump();
    for (int i = 0; i < 120; ++i) overGap->update(1.0f / 60.0f);
    EXPECT_EQ(overGap->getJumpPhase(), 1);
    EXPECT_LT(overGap->getPositionY(), -1000.0f);
}

TEST_F(MonsterTest, PlacedCoinAndItemsHangWhereTheyArePut) {
    addBlock(-500.0f, 0.0f, 20000.0f);
    Coin* coin = Coin::create();
    coin->setLand(mpLand);
    mpScene->addChild(coin);
    coin->setPosition(300.0f, 800.0f);
    // The ground lies at 520, but without a call to jump the coin does not start to fall towards
    // it.
    for (int i = 0; i < 60; ++i) coin->update(1.0f / 60.0f);
    EXPECT_EQ(coin->getPosition(), Engine::Vec2(300.0f, 800.0f));
    EXPECT_EQ(coin->getBodyRect(), Engine::Rect(-20.0f, -20.0f, 140.0f, 140.0f));
    EXPECT_EQ(coin->getAnchorPoint(), Engine::Vec2(0.5f, 0.0f));

    struct Case {
        float rate;
    };
    for (const Case c : {Case{0.5f}, Case{1.5f}}) {
        Item* item = Item::create();
        item->set(c.rate);
        item->setLand(mpLand);
        mpScene->addChild(item);
        item->setPosition(500.0f, 900.0f);
        for (int i = 0; i < 60; ++i) item->update(1.0f / 60.0f);
        EXPECT_EQ(item->getPositionY(), 900.0f);
        EXPECT_EQ(item->getSpeedRate(), c.rate);
        // Asking through the base type shows that the rate also reaches code that holds the item
        // only as a Unit.
        const Unit* unit = item;
        EXPECT_EQ(const_cast<Unit*>(unit)->getSpeedRate(), c.rate);
        EXPECT_EQ(item->getBodyRect(), Engine::Rect(-20.0f, -20.0f, 140.0f, 200.0f));
    }
}
