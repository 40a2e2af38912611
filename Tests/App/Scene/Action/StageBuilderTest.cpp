#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "App/Data/Monster.h"
#include "App/Data/MonsterList.h"
#include "App/Data/Stage.h"
#include "App/Scene/Action/Constant.h"
#include "App/Scene/Action/StageBuilder.h"
#include "Library/Utility/Utility.h"

using App::Scene::Action::LandShape;
using App::Scene::Action::StageBuilder;
using App::Scene::Action::StagePlan;

namespace {

// Blocks of the given widths, 300 apart, from x 0; the highest block is 420.
LandShape landOf(const std::vector<float>& widths) {
    LandShape land;
    float x = 0.0f;
    for (float width : widths) {
        land.blocks.push_back({x, width});
        x += width + 300.0f;
    }
    land.maxHeight = 420.0f;
    return land;
}

const LandShape LONG_LAND = landOf(std::vector<float>(12, 3000.0f));

// Where a boss at that distance stands: on the first block past the first
// whose placing range reaches beyond it, no nearer than the block's left
// offset.
float bossPlace(float bossX) {
    for (size_t b = 1; b < LONG_LAND.blocks.size(); ++b) {
        const LandShape::Block& block = LONG_LAND.blocks[b];
        if (bossX < block.x + block.width - App::Scene::Action::MONSTER_PLACE_OFFSET_RIGHT) {
            return std::max(bossX, block.x + App::Scene::Action::MONSTER_PLACE_OFFSET_LEFT);
        }
    }
    return -1.0f;
}

struct StageCase {
    const char* label;
    int stage;
    unsigned int seed;
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.label; }

class StageBuilderTest : public ::testing::TestWithParam<StageCase> {
protected:
    StagePlan planOf(const LandShape& land) {
        Library::Utility::seedForTesting(GetParam().seed);
        StagePlan plan;
        StageBuilder::place(GetParam().stage, land, plan);
        return plan;
    }
};

}  // namespace

TEST_P(StageBuilderTest, CoinsAndItemsLieBetweenTheSecondAndTheLastButOneBlock) {
    const StagePlan plan = planOf(LONG_LAND);
    const float minX = LONG_LAND.blocks[1].x;
    const float maxX = LONG_LAND.blocks[LONG_LAND.blocks.size() - 2].x;

    EXPECT_LE(static_cast<float>(plan.coins.size()), App::Scene::Action::COIN_MAX_PER_STAGE);
    for (const Engine::Vec2& coin : plan.coins) {
        EXPECT_GE(coin.x, minX);
        EXPECT_LE(coin.x, maxX);
        EXPECT_GE(coin.y, LONG_LAND.maxHeight);
        EXPECT_LE(coin.y, App::Scene::Action::COIN_PLACE_Y_MAX);
    }
    ASSERT_EQ(plan.items.size(), 2u);
    EXPECT_EQ(plan.items[0].speedRate, 0.5f);
    EXPECT_EQ(plan.items[1].speedRate, 1.5f);
    for (const StagePlan::Item& item : plan.items) {
        EXPECT_GE(item.x, minX);
        EXPECT_LE(item.x, maxX);
    }
}

// Each block from the second on gets from one to (stage + 4, at most 6)
// monsters; the stage's bosses stand once each at their distances, the rest
// are drawn from the stage's kinds within the block.
TEST_P(StageBuilderTest, MonstersFillEveryBlockButTheFirstWithTheStagesBossesOnce) {
    const int stage = GetParam().stage;
    const StagePlan plan = planOf(LONG_LAND);
    const App::Data::Stage* pStage = App::Data::Stage::at(std::min(stage, App::Data::Stage::getNum() - 1));
    const int numMax = std::min(stage + 4, 6);
    const float boss0X = App::Scene::Action::MONSTER_BOSS_PLACE_0 / App::Scene::Action::DISTANCE_PER_SCROLL;
    const float boss1X = App::Scene::Action::MONSTER_BOSS_PLACE_1 / App::Scene::Action::DISTANCE_PER_SCROLL;

    std::vector<int> perBlock(LONG_LAND.blocks.size(), 0);
    int boss0Num = 0;
    int boss1Num = 0;
    for (const StagePlan::Monster& monster : plan.monsters) {
        ASSERT_NE(monster.pData, nullptr);
        EXPECT_TRUE(monster.moveSpeedX == 0.0f || monster.moveSpeedX == -100.0f ||
                    monster.moveSpeedX == -200.0f)
            << monster.moveSpeedX;
        if (monster.pData->mId == pStage->mBossId0 && monster.x == bossPlace(boss0X)) ++boss0Num;
        if (monster.pData->mId == pStage->mBossId1 && monster.x == bossPlace(boss1X)) ++boss1Num;
        const auto block = std::find_if(LONG_LAND.blocks.begin(), LONG_LAND.blocks.end(), [&](const auto& b) {
            return b.x <= monster.x && monster.x <= b.x + b.width;
        });
        ASSERT_NE(block, LONG_LAND.blocks.end()) << monster.x;
        ++perBlock[static_cast<size_t>(block - LONG_LAND.blocks.begin())];
    }
    EXPECT_EQ(perBlock[0], 0);
    for (size_t b = 1; b < perBlock.size(); ++b) {
        EXPECT_GE(perBlock[b], 1) << "block " << b;
        EXPECT_LE(perBlock[b], numMax) << "block " << b;
    }
    EXPECT_EQ(boss0Num, 1);
    EXPECT_EQ(boss1Num, 1);
}

TEST_P(StageBuilderTest, TheSameSeedBuildsTheSameStage) {
    const StagePlan first = planOf(LONG_LAND);
    const StagePlan second = planOf(LONG_LAND);
    ASSERT_EQ(first.coins.size(), second.coins.size());
    for (size_t i = 0; i < first.coins.size(); ++i) EXPECT_EQ(first.coins[i], second.coins[i]);
    ASSERT_EQ(first.monsters.size(), second.monsters.size());
    for (size_t i = 0; i < first.monsters.size(); ++i) {
        EXPECT_EQ(first.monsters[i].pData, second.monsters[i].pData);
        EXPECT_EQ(first.monsters[i].x, second.monsters[i].x);
        EXPECT_EQ(first.monsters[i].moveSpeedX, second.monsters[i].moveSpeedX);
    }
}

// A land of two blocks has no room between the second and the last but one:
// no coins, no items; its one block past the first still gets monsters.
TEST_P(StageBuilderTest, AShortLandGetsNoCoinsOrItems) {
    const StagePlan plan = planOf(landOf({3000.0f, 3000.0f}));
    EXPECT_TRUE(plan.coins.empty());
    EXPECT_TRUE(plan.items.empty());
    EXPECT_FALSE(plan.monsters.empty());
}

// A block narrower than both offsets puts every monster that is not a boss
// at its left offset.
TEST_P(StageBuilderTest, ANarrowBlockPutsItsMonstersAtTheLeftOffset) {
    const LandShape land = landOf({30000.0f, 1000.0f});
    const StagePlan plan = planOf(land);
    ASSERT_FALSE(plan.monsters.empty());
    for (const StagePlan::Monster& monster : plan.monsters) {
        EXPECT_EQ(monster.x, land.blocks[1].x + App::Scene::Action::MONSTER_PLACE_OFFSET_LEFT);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageBuilderTest,
                         ::testing::Values(StageCase{"First", 0, 7}, StageCase{"Third", 2, 11},
                                           StageCase{"Eleventh", 10, 3},
                                           StageCase{"PastTheCatalogue", 40, 5}),
                         [](const ::testing::TestParamInfo<StageCase>& tested) {
                             return tested.param.label;
                         });
