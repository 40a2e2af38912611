// The server keeps its own copy of the game's numbers that its push rules
// rest on (it shares no code with the game). Here the copy meets the game's
// catalogues, constants, scene and package, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "App/Data/HeroList.h"
#include "App/Data/MonsterList.h"
#include "App/Data/Stage.h"
#include "App/Scene/Action/Block.h"
#include "App/Scene/Action/Constant.h"
#include "App/Scene/Action/Item.h"
#include "App/Scene/Action/Land.h"
#include "App/Scene/Main/Scene.h"
#include "Engine/Platform/FileUtils.h"
#include "Library/Utility/Utility.h"
#include "Server/Rules/PushRules.h"
#include "Support/ActionSceneFixture.h"
#include "Support/EngineFixture.h"
#include "Support/FileUtilsGuard.h"

namespace {

namespace Facts = Server::GameFacts;
namespace Action = App::Scene::Action;

// Collects the ids in catalogue order and compares them with the server's range as whole lists. A
// gap, a repeated id or another order therefore fails too, not just a wrong first or last id.
TEST(PushRuleFactsTest, HeroesAPlayerCanOwnAreTheServersRange) {
    std::vector<int> ownable;
    for (int i = 0; i < App::Data::HeroList::getNum(); ++i) {
        const App::Data::Hero* pHero = App::Data::HeroList::at(i);
        // Owned from the start (bit 0 of the default flags) or bought.
        if (i == 0 || pHero->mIsBuyable) ownable.push_back(pHero->mId);
    }
    std::vector<int> range;
    for (int id = Facts::HERO_ID_MIN; id <= Facts::HERO_ID_MAX; ++id) range.push_back(id);
    EXPECT_EQ(ownable, range);
}

TEST(PushRuleFactsTest, MonsterPointsAndStageRowsAreTheCatalogues) {
    // Fatal on a mismatch, because the loop indexes the server's table and the catalogue with the
    // same number.
    ASSERT_EQ(App::Data::MonsterList::getNum(), Facts::MONSTER_COUNT);
    for (int i = 0; i < Facts::MONSTER_COUNT; ++i) {
        const App::Data::Monster* pMonster = App::Data::MonsterList::at(i);
        // Ids start at 1 and follow the catalogue without gaps, so the score of monster id sits at
        // index id - 1 of the server's table.
        EXPECT_EQ(pMonster->mId, i + 1);
        EXPECT_EQ(pMonster->mScore, Facts::MONSTER_SCORES[i]) << "monster " << pMonster->mId;
        EXPECT_EQ(pMonster->mScore % Facts::MONSTER_SCORE_STEP, 0) << "monster " << pMonster->mId;
    }
    // The first monster must be worth the least; another one worth the same is fine.
    EXPECT_EQ(*std::min_element(Facts::MONSTER_SCORES, Facts::MONSTER_SCORES + Facts::MONSTER_COUNT),
              Facts::MONSTER_SCORES[0]);
    ASSERT_EQ(App::Data::Stage::getNum(), Facts::STAGE_COUNT);
    for (int i = 0; i < Facts::STAGE_COUNT; ++i) {
        const App::Data::Stage* pStage = App::Data::Stage::at(i);
        EXPECT_EQ(pStage->mMonsterIdMax, Facts::STAGES[i].monsterIdMax) << "stage " << i;
        EXPECT_EQ(pStage->mBossId0, Facts::STAGES[i].bossId0) << "stage " << i;
        EXPECT_EQ(pStage->mBossId1, Facts::STAGES[i].bossId1) << "stage " << i;
    }
}

TEST(PushRuleFactsTest, SpeedsDistancesAndMonsterCountsAreTheGames) {
    EXPECT_EQ(Facts::UNITS_PER_SECOND, Action::SCROLL_PER_SECOND);
    // The game keeps this speed in hundredths and the server as a fraction: a 5 there would have
    // to be 0.05 here.
    EXPECT_DOUBLE_EQ(Facts::ADD_SPEED_PER_STAGE, Action::ADD_SPEED_PER_STAGE / 100.0);
    // The game holds metres per unit, the server units per metre. Rounding removes the error of
    // the float: a distance of 0.01f would give about 100.000002, and so 100.
    EXPECT_DOUBLE_EQ(Facts::UNITS_PER_METRE, std::round(1.0 / Action::DISTANCE_PER_SCROLL));
    EXPECT_EQ(Facts::METRES_PER_STAGE, Action::DISTANCE_PER_STAGE);
    EXPECT_FLOAT_EQ(static_cast<float>(Facts::FADE_IN_SECOND), Action::FADE_IN_SECOND);
    EXPECT_EQ(Facts::MONSTERS_PER_BLOCK_MAX, Action::MONSTER_NUM_PER_LAND_MAX);
    EXPECT_EQ(Facts::MONSTERS_ADD_PER_STAGE, Action::MONSTER_NUM_ADD_PER_STAGE);
    EXPECT_EQ(Facts::MONSTERS_PER_BLOCK_LIMIT, Action::MONSTER_NUM_PER_LAND_MAX_LIMIT);
    EXPECT_EQ(Facts::LAND_SPACE_MIN, Action::LAND_SPACE_MIN);
    // The screen's width, plus one stage's distance turned into scroll units, plus what scrolls by
    // during two fade-outs. The tolerance takes up the float rounding of the division.
    EXPECT_NEAR(Facts::LAND_LENGTH,
                App::Scene::Main::SCREEN_WIDTH + Action::DISTANCE_PER_STAGE / Action::DISTANCE_PER_SCROLL +
                    2.0 * Action::FADE_OUT_SECOND * Action::SCROLL_PER_SECOND,
                0.01);
}

// The lands the game builds from its own package: no more blocks, no shorter
// block and no earlier start than the server counts with.
class PackageLandTest : public EngineFixture {
protected:
    // The guard is in place before the resource root changes, and TearDown drops it only after the
    // engine's own teardown.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::FileUtils& files = Engine::FileUtils::getInstance();
        mFiles.emplace();
        files.setResourceRoot(std::string(BRINDLEMOOR_BINARY_DIR) + "/Resources");
    }
    void TearDown() override {
        EngineFixture::TearDown();
        mFiles.reset();
    }
    // Optional, so that SetUp and TearDown decide when the guard begins and ends, not the life of
    // the fixture object.
    std::optional<TestSupport::FileUtilsGuard> mFiles;
};

TEST_F(PackageLandTest, HoldNoMoreBlocksThanTheServerCounts) {
    // The most blocks that fit behind the start of the first one if each had the least width and
    // the least gap. The floor drops a block that fits only in part.
    const int monsterBlocksMax = static_cast<int>(std::floor(
        (Facts::LAND_LENGTH - Facts::FIRST_BLOCK_X) / (Facts::BLOCK_WIDTH_MIN + Facts::LAND_SPACE_MIN)));
    float shortest = 1e9f;
    // Fixed seeds make the twenty layouts repeatable; odd ones build the wild land and even ones
    // the forest, ten of each.
    for (unsigned int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Library::Utility::seedForTesting(seed);
        Action::Land* pLand = Action::Land::create();
        mpScene->addChild(pLand);
        pLand->set(seed % 2 == 0 ? Action::FOREST : Action::WILD_LAND, Action::MORNING, 0);
        ASSERT_GE(pLand->getBlockNum(), 2);
        EXPECT_EQ(pLand->getBlock(0)->getPositionX(), Facts::FIRST_BLOCK_X);
        // The first block is left out of the server's count, hence the minus one.
        EXPECT_LE(pLand->getBlockNum() - 1, monsterBlocksMax);
        // The first block's width counts here as well, so the least width has to hold for it too.
        for (int b = 0; b < pLand->getBlockNum(); ++b) {
            shortest = std::min(shortest, pLand->getBlock(b)->getWidth());
        }
        pLand->removeFromParent();
    }
    EXPECT_GE(shortest, Facts::BLOCK_WIDTH_MIN);
    // The server's figure is the shortest block there is, not a guess below it.
    EXPECT_LT(shortest, Facts::BLOCK_WIDTH_MIN + 720.0f);
}

class SpeedItemTest : public TestSupport::ActionSceneFixture {};

TEST_F(SpeedItemTest, NoneIsFasterThanTheServersRate) {
    float fastest = 0.0f;
    for (const Action::Item* pItem : mpAction->getItemList())
        fastest = std::max(fastest, pItem->getSpeedRate());
    // Equality, so a server rate above the fastest item fails just like one below it.
    EXPECT_DOUBLE_EQ(fastest, Facts::SPEED_RATE_MAX);
}

}  // namespace
