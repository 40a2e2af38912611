/*
 * Checks one collision pass over a hero, his attacks, monsters, coins and items. The fixture puts
 * units on flat ground, files them in pools or in the monster list, and calls the pass with a
 * listener that writes down what it is told. Tests then compare that list of events, in order,
 * along with the state the units are left in. Positions are chosen so that units overlap
 * completely or are thousands apart, which keeps the results clear of exact body sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/Data/HeroList.h"
#include "App/Data/MonsterList.h"
#include "App/Scene/Action/Attack.h"
#include "App/Scene/Action/Coin.h"
#include "App/Scene/Action/CollisionPass.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Item.h"
#include "App/Scene/Action/Monster.h"
#include "UnitFixture.h"

using App::Scene::Action::Attack;
using App::Scene::Action::Coin;
using App::Scene::Action::CollisionPass;
using App::Scene::Action::Hero;
using App::Scene::Action::Item;
using App::Scene::Action::Monster;
using App::Scene::Action::UnitPool;

namespace {

// What the pass told the run, in order: "kill:<id>:attack", "kill:<id>:hero",
// "coin", "hit".
class Recorder : public CollisionPass::Listener {
public:
    // The id comes from the monster's catalogue data, so two monsters of the same kind look alike
    // in the events.
    void onKill(Monster* pMonster, bool isByAttack) override {
        mEvents.push_back("kill:" + std::to_string(pMonster->getData()->mId) +
                          (isByAttack ? ":attack" : ":hero"));
    }
    void onCoinTouched(Coin* pCoin) override {
        // The recorder takes the coin out of view as part of its answer to the touch.
        pCoin->setVisible(false);
        mEvents.push_back("coin");
    }
    void onHeroHit() override { mEvents.push_back("hit"); }

    std::vector<std::string> mEvents;
};

class CollisionPassTest : public TestSupport::UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        // The ground reaches from -500 to 39500, so the hero and the farthest monster at 8000 both
        // stand on it.
        addBlock(-500.0f, 0.0f, 40000.0f);
        mpHero = Hero::create();
        mpHero->set(App::Data::HeroList::at(0));
        mpHero->setLand(mpLand);
        mpScene->addChild(mpHero);
        mpHero->setPositionX(0.0f);
        // Needs the land and the x position set first, because the height comes from the ground at
        // that place.
        mpHero->fixHeight();
    }

    Monster* addMonster(int id, float x) {
        Monster* pMonster = Monster::create();
        pMonster->set(App::Data::MonsterList::get(id));
        pMonster->setLand(mpLand);
        mpScene->addChild(pMonster);
        pMonster->setPositionX(x);
        pMonster->fixHeight();
        // The list keeps its own pointers beside the scene's children; it is the list that the
        // pass is given.
        mMonsters.push_back(pMonster);
        return pMonster;
    }

    Attack* addAttack(float x) {
        // The function passed in shows how a new attack is made: the hero creates it and the scene
        // becomes its parent.
        Attack* pAttack = mAttacks.acquire([this]() {
            Attack* pNew = mpHero->createAttack();
            mpScene->addChild(pNew);
            return pNew;
        });
        // The hero's position is at his feet, so 100 above it puts the attack at body height.
        pAttack->setPosition(x, mpHero->getPositionY() + 100.0f);
        return pAttack;
    }

    // Puts a newly made unit into the pool with add(), so two calls with the same place give two
    // separate units there.
    template <typename T>
    T* addAt(UnitPool<T>& pool, float x, float y) {
        T* pUnit = T::create();
        mpScene->addChild(pUnit);
        pUnit->setPosition(x, y);
        pool.add(pUnit);
        return pUnit;
    }

    void run() { mPass.run(*mpHero, mAttacks, mMonsters, mCoins, mItems, mRecorder); }

    Hero* mpHero = nullptr;
    UnitPool<Attack> mAttacks;
    std::vector<Monster*> mMonsters;
    UnitPool<Coin> mCoins;
    UnitPool<Item> mItems;
    CollisionPass mPass;
    Recorder mRecorder;
};

}  // namespace

// The monsters reach the pass in any order; the pass sorts them, so a
// monster far ahead listed first does not end the scan before a near one.
TEST_F(CollisionPassTest, AnAttackHitsTheMonstersItTouchesInWhateverOrderTheyAreListed) {
    Monster* pFar = addMonster(1, 8000.0f);
    // Both monsters at 3000 are touched by the one attack. The weak one dies and is reported,
    // while this one merely loses life, which is not an event.
    Monster* pTough = addMonster(5, 3000.0f);  // three lives
    Monster* pWeak = addMonster(1, 3000.0f);
    addAttack(3000.0f);

    run();

    EXPECT_EQ(mRecorder.mEvents, (std::vector<std::string>{"kill:1:attack"}));
    EXPECT_FALSE(pWeak->isAlive());
    EXPECT_TRUE(pTough->isAlive());
    EXPECT_LT(pTough->getHp(), App::Data::MonsterList::get(5)->mHp);
    // Untouched at 8000, it still has the full life of its catalogue entry.
    EXPECT_EQ(pFar->getHp(), App::Data::MonsterList::get(1)->mHp);
}

TEST_F(CollisionPassTest, AHiddenAttackHitsNothing) {
    Monster* pMonster = addMonster(1, 3000.0f);
    // Placed right on the monster, so being hidden is the one reason for the miss.
    addAttack(3000.0f)->setVisible(false);

    run();

    EXPECT_TRUE(mRecorder.mEvents.empty());
    EXPECT_TRUE(pMonster->isAlive());
}

struct TouchCase {
    const char* label;
    bool isBoost;
    std::vector<std::string> events;
    bool isHeroHurt;
};

// The test library finds this overload by the argument's type and prints the label in messages
// instead of the raw bytes.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.label; }

class CollisionPassTouchTest : public CollisionPassTest, public ::testing::WithParamInterface<TouchCase> {};

// Without a boost the first monster he touches hits him and the pass ends
// there; boosting, every monster he touches dies of it and none hits him.
TEST_P(CollisionPassTouchTest, TheHeroIsHitOnceOrKillsWhatHeTouchesWhileBoosting) {
    const TouchCase& c = GetParam();
    // The farther monster is listed first, yet the boosting case expects id 1 before id 2, so the
    // events follow position and not the list.
    addMonster(2, 40.0f);
    addMonster(1, 0.0f);
    // Read before the pass, so a change in life can be told without knowing the hero's full life.
    const int hp = mpHero->getHp();
    if (c.isBoost) mpHero->boost();

    run();

    EXPECT_EQ(mRecorder.mEvents, c.events);
    EXPECT_EQ(mpHero->getHp() < hp, c.isHeroHurt);
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollisionPassTouchTest,
    ::testing::Values(TouchCase{"Walking", false, {"hit"}, true},
                      TouchCase{"Boosting", true, {"kill:1:hero", "kill:2:hero"}, false}),
    [](const ::testing::TestParamInfo<TouchCase>& tested) { return tested.param.label; });

TEST_F(CollisionPassTest, AnInvincibleHeroIsNotHitAgain) {
    addMonster(1, 0.0f);
    run();
    ASSERT_EQ(mRecorder.mEvents, (std::vector<std::string>{"hit"}));
    ASSERT_TRUE(mpHero->isInvincible());

    // No update comes between the two passes, so the invincibility of the first hit has not begun
    // to run out.
    run();

    EXPECT_EQ(mRecorder.mEvents, (std::vector<std::string>{"hit"}));
}

TEST_F(CollisionPassTest, TheHeroTakesTheShownCoinsAndItemsHeTouches) {
    const float y = mpHero->getPositionY();
    Coin* pTouched = addAt(mCoins, 0.0f, y);
    Coin* pHidden = addAt(mCoins, 0.0f, y);
    // Lies on the same spot as the touched coin. A single "coin" event shows that hidden coins are
    // passed over.
    pHidden->setVisible(false);
    Coin* pAway = addAt(mCoins, 5000.0f, y);
    Item* pItem = addAt(mItems, 0.0f, y);
    // The item's value becomes the hero's speed rate when he touches it.
    pItem->set(1.5f);

    run();

    EXPECT_EQ(mRecorder.mEvents, (std::vector<std::string>{"coin"}));
    EXPECT_FALSE(pTouched->isVisible());
    EXPECT_TRUE(pAway->isVisible());
    EXPECT_FALSE(pItem->isVisible()) << "an item is used up when touched";
    EXPECT_FLOAT_EQ(mpHero->getSpeedRate(), 1.5f);
}
