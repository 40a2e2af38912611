/*
 * Checks how a land answers height questions from the blocks attached to it. Each test hangs
 * blocks at chosen places under a fresh land and compares the heights and counts it reports with
 * values worked out by hand. Blocks may be added or removed between questions, and the next answer
 * has to follow.
 */
#include <gtest/gtest.h>

#include "App/Scene/Action/Block.h"
#include "App/Scene/Action/Land.h"
#include "Support/EngineFixture.h"

using App::Scene::Action::Block;
using App::Scene::Action::Land;

namespace {

// A land of hand-placed blocks, so that heights and edges are known exactly.
class HandLandTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mpLand = Land::create();
        mpScene->addChild(mpLand);
    }
    Block* addBlock(float x, float offset, float width) {
        Block* block = Block::create();
        block->setContentSize(Engine::Size(width, 520.0f));
        // The top a block carries on is its offset plus 520, so an offset of -100 gives a ground
        // height of 420.
        block->setPosition(x, offset);
        mpLand->addChild(block);
        return block;
    }

    Land* mpLand = nullptr;
};

}  // namespace

TEST_F(HandLandTest, HeightAtBlockEdgesAndInTheGaps) {
    addBlock(-500.0f, 0.0f, 1000.0f);
    addBlock(800.0f, -100.0f, 700.0f);
    addBlock(1800.0f, -200.0f, 400.0f);

    struct Case {
        float x;
        float height;
    };
    // Both edges of a block carry: the second one spans 800 to 1500, and 799 and 1501 already miss
    // it.
    const Case cases[] = {
        {-501.0f, Land::NO_GROUND_HEIGHT},  // left of the first block
        {-500.0f, 520.0f},                  // left edge
        {500.0f, 520.0f},                   // right edge
        {501.0f, Land::NO_GROUND_HEIGHT},   // one unit into the gap
        {799.0f, Land::NO_GROUND_HEIGHT},
        {800.0f, 420.0f},
        {1500.0f, 420.0f},
        {1501.0f, Land::NO_GROUND_HEIGHT},
        {2000.0f, 320.0f},
        {2200.0f, 320.0f},
        {2201.0f, Land::NO_GROUND_HEIGHT},  // beyond the last block
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mpLand->getHeight(c.x), c.height) << "x = " << c.x;
    }
    EXPECT_EQ(Land::NO_GROUND_HEIGHT, -1000000.0f);
}

TEST_F(HandLandTest, MaxHeightStartsFromZero) {
    // With no block the maximum is 0, not NO_GROUND_HEIGHT.
    EXPECT_EQ(mpLand->getMaxHeight(), 0.0f);
    addBlock(-500.0f, -200.0f, 100.0f);
    addBlock(0.0f, -200.0f, 100.0f);
    EXPECT_EQ(mpLand->getMaxHeight(), 320.0f);
    addBlock(500.0f, 0.0f, 100.0f);
    EXPECT_EQ(mpLand->getMaxHeight(), 520.0f);
}

TEST_F(HandLandTest, RemovedBlockNoLongerCarries) {
    Block* first = addBlock(-500.0f, 0.0f, 1000.0f);
    addBlock(800.0f, 0.0f, 100.0f);
    ASSERT_EQ(mpLand->getBlockNum(), 2);
    EXPECT_EQ(mpLand->getBlock(0), first);
    EXPECT_EQ(mpLand->getBlock(2), nullptr);
    EXPECT_EQ(mpLand->getBlock(-1), nullptr);

    mpLand->removeChild(first);
    EXPECT_EQ(mpLand->getBlockNum(), 1);
    // The other block keeps its place, so only the ground under x = 0 goes.
    EXPECT_EQ(mpLand->getHeight(0.0f), Land::NO_GROUND_HEIGHT);
    EXPECT_EQ(mpLand->getHeight(850.0f), 520.0f);
}
