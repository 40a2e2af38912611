/*
 * Checks a pool that reuses scene nodes and takes visibility as the mark of use: a shown node is
 * taken, a hidden one is free. The fixture's make counts its calls and puts each node on the
 * scene, so the tests can tell reuse from creation and see nodes leave their parent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "App/Scene/Action/UnitPool.h"
#include "Engine/Scene/Node.h"
#include "Support/EngineFixture.h"

using App::Scene::Action::UnitPool;

namespace {

class UnitPoolTest : public EngineFixture {
protected:
    Engine::Node* make() {
        ++mMade;
        Engine::Node* pNode = Engine::Node::create();
        mpScene->addChild(pNode);
        return pNode;
    }

    UnitPool<Engine::Node> mPool;
    int mMade = 0;
};

}  // namespace

TEST_F(UnitPoolTest, AcquireShowsTheFirstHiddenUnitOrMakesOneWhenAllAreInUse) {
    Engine::Node* pFirst = mPool.acquire([this] { return make(); });
    Engine::Node* pSecond = mPool.acquire([this] { return make(); });
    Engine::Node* pThird = mPool.acquire([this] { return make(); });
    ASSERT_EQ(mMade, 3);
    EXPECT_NE(pFirst, pSecond);

    // The third is hidden before the second, so pool order and hiding order would give different
    // answers.
    pThird->setVisible(false);
    pSecond->setVisible(false);
    EXPECT_EQ(mPool.acquire([this] { return make(); }), pSecond) << "the first hidden one, in pool order";
    EXPECT_TRUE(pSecond->isVisible());
    EXPECT_EQ(mPool.acquire([this] { return make(); }), pThird);
    EXPECT_EQ(mMade, 3);

    // Both hidden units were shown again by the calls above, so none is free and a fourth is made.
    mPool.acquire([this] { return make(); });
    EXPECT_EQ(mMade, 4);
    EXPECT_EQ(mPool.getList().size(), 4u);
}

TEST_F(UnitPoolTest, AUnitThatCannotBeMadeIsNotKept) {
    EXPECT_EQ(mPool.acquire([]() -> Engine::Node* { return nullptr; }), nullptr);
    EXPECT_TRUE(mPool.getList().empty());
}

TEST_F(UnitPoolTest, ForEachActiveVisitsTheShownUnitsInOrder) {
    std::vector<Engine::Node*> units;
    for (int i = 0; i < 4; ++i) units.push_back(mPool.acquire([this] { return make(); }));
    units[1]->setVisible(false);
    units[3]->setVisible(false);

    std::vector<Engine::Node*> visited;
    mPool.forEachActive([&visited](Engine::Node* pNode) { visited.push_back(pNode); });
    EXPECT_EQ(visited, (std::vector<Engine::Node*>{units[0], units[2]}));

    visited.clear();
    mPool.forEach([&visited](Engine::Node* pNode) { visited.push_back(pNode); });
    EXPECT_EQ(visited, units);
}

TEST_F(UnitPoolTest, ClearTakesEveryUnitOffItsPanel) {
    Engine::Node* pShown = mPool.acquire([this] { return make(); });
    // Clearing takes the unit off its parent, which may hold the last reference; this extra one
    // keeps the node alive for the getParent check.
    pShown->retain();
    // A hidden unit is included so that clear is tested on free units as well as used ones.
    mPool.acquire([this] { return make(); })->setVisible(false);
    ASSERT_EQ(mpScene->getChildrenCount(), 2);

    mPool.clear();

    EXPECT_TRUE(mPool.getList().empty());
    EXPECT_EQ(mpScene->getChildrenCount(), 0);
    EXPECT_EQ(pShown->getParent(), nullptr);
    pShown->release();
}
