#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>

#include "App/Scene/Action/Coin.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Item.h"
#include "App/Scene/Action/Land.h"
#include "App/Scene/Action/Monster.h"
#include "Engine/Scene/Node.h"
#include "Support/ActionSceneFixture.h"

namespace {

long countTree(const Engine::Node* pNode) {
    long count = 1;
    for (const Engine::Node* pChild : pNode->getChildren()) count += countTree(pChild);
    return count;
}

class LongRunTest : public TestSupport::ActionSceneFixture {
protected:
    // Nodes alive beyond those of the current stage (land, monsters, coins,
    // items): the hero, the effect pool, the backgrounds, the layout and the
    // overlays. Anything a stage leaves behind shows up here.
    long countLastingNodes() const {
        long stageNodes = countTree(mpAction->getLand());
        for (const auto* pMonster : mpAction->getMonsterList()) stageNodes += countTree(pMonster);
        for (const auto* pCoin : mpAction->getCoinList()) stageNodes += countTree(pCoin);
        for (const auto* pItem : mpAction->getItemList()) stageNodes += countTree(pItem);
        return Engine::Node::getLiveNodeCount() - stageNodes;
    }
};

}  // namespace

// Thirty minutes of play on the virtual clock, the hero kept boosting so that
// he passes every stage: after the first stage neither the nodes that outlive
// a stage nor the heap in use grow.
TEST_F(LongRunTest, ThirtyMinutesLeaveNoNodesBehind) {
    closeTutorial();
    App::Scene::Action::Hero* pHero = mpAction->getHero();
    const int frames = 30 * 60 * 30;
    int stage = 0;
    long firstLasting = -1;
    long maxLasting = 0;
    size_t firstHeap = 0;
    size_t maxHeapGrowth = 0;
    for (int i = 0; i < frames; ++i) {
        if (!pHero->isBoost()) pHero->boost();
        frame();
        ASSERT_FALSE(mpAction->isEnd()) << "frame " << i;
        if (mpAction->getStage() == stage) continue;
        stage = mpAction->getStage();
        const long lasting = countLastingNodes();
        const size_t heap = mallinfo2().uordblks;
        if (stage == 2) {
            firstLasting = lasting;
            firstHeap = heap;
        } else if (stage > 2) {
            maxLasting = std::max(maxLasting, lasting);
            if (heap > firstHeap) maxHeapGrowth = std::max(maxHeapGrowth, heap - firstHeap);
        }
    }
    ASSERT_GT(stage, 20);
    EXPECT_EQ(maxLasting, firstLasting) << "over " << stage << " stages";
    EXPECT_LT(maxHeapGrowth, 512u * 1024u) << "over " << stage << " stages";
    RecordProperty("stages", stage);
    RecordProperty("lastingNodes", static_cast<int>(firstLasting));
}
