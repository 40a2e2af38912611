/*
 * Builds backgrounds, blocks and lands over a package of small test pictures and reads their
 * layout back from the node tree. Each object is created, added to the fixture's scene and then
 * given its map kind and time by set, after which its children, positions and scale are compared
 * with values worked out from the picture sizes. The land tests seed the random generator before
 * building, so a failure repeats with the same blocks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "App/Scene/Action/Bg.h"
#include "App/Scene/Action/BgParts.h"
#include "App/Scene/Action/Block.h"
#include "App/Scene/Action/Land.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Widget/ImageView.h"
#include "Library/Utility/Utility.h"
#include "Support/ActionPackage.h"
#include "Support/EngineFixture.h"
#include "Support/FileUtilsGuard.h"
#include "Support/StoreFolder.h"

using App::Scene::Action::Bg;
using App::Scene::Action::Block;
using App::Scene::Action::Land;

namespace {

// Blocks and backgrounds over the pictures of the test package: block ends
// 100 × 480 and middles 400 × 480 pixels, background pictures 80 × 40.
class TerrainTest : public EngineFixture {
protected:
    // The guard is created before the resource root is redirected, and TearDown drops it after the
    // engine fixture has come down, so it spans the whole time the root points at the test folder.
    void SetUp() override {
        EngineFixture::SetUp();
        TestSupport::ActionPackage::write(mFolder.file("res"));
        Engine::FileUtils& files = Engine::FileUtils::getInstance();
        mFiles.emplace();
        files.setResourceRoot(mFolder.file("res"));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        mFiles.reset();
    }

    // Lists texture paths in child order and skips children that are not image views.
    // BlockPiecesAndScale uses one index for both this list and getChildren, which works as long
    // as a block has no other kind of child.
    static std::vector<std::string> picturesOf(const Engine::Node* pNode) {
        std::vector<std::string> paths;
        for (const Engine::Node* pChild : pNode->getChildren()) {
            const auto* pImage = dynamic_cast<const Engine::ImageView*>(pChild);
            if (pImage != nullptr) paths.push_back(pImage->getTexturePath());
        }
        return paths;
    }

    TestSupport::StoreFolder mFolder;
    std::optional<TestSupport::FileUtilsGuard> mFiles;
};

}  // namespace

// Four panels 800 wide side by side, pictures 01, 02, 01, 02 of the kind
// and time, the top picture on the bottom one.
TEST_F(TerrainTest, BackgroundOfWildLandAtNight) {
    Bg* pBg = Bg::create();
    mpScene->addChild(pBg);
    pBg->set(App::Scene::Action::WILD_LAND, App::Scene::Action::NIGHT);
    ASSERT_EQ(pBg->getChildrenCount(), 4);
    const std::string base = "Ui/Image/gameplay/stage/wild_land/stage_back/night0";
    for (int i = 0; i < 4; ++i) {
        const Engine::Node* pParts = pBg->getChildren()[static_cast<size_t>(i)];
        SCOPED_TRACE("panel " + std::to_string(i));
        // The index runs 1, 2, 1, 2 for panels 0 to 3, so panel 2 expects night01_btm.png and
        // night01.png again.
        const std::string index = std::to_string(i % 2 + 1);
        EXPECT_EQ(picturesOf(pParts),
                  (std::vector<std::string>{base + index + "_btm.png", base + index + ".png"}));
        EXPECT_EQ(pParts->getPositionX(), 800.0f * static_cast<float>(i));
        EXPECT_EQ(pParts->getScale(), 10.0f);
        // The size is already scaled: 80 pixels × 10 wide, and two 40-pixel pictures one above the
        // other × 10 high. The child position below is still in unscaled units, so 40 there is 400
        // on the panel.
        EXPECT_EQ(pParts->getContentSize(), Engine::Size(800.0f, 800.0f));
        EXPECT_EQ(pParts->getChildren()[1]->getPositionY(), 40.0f);
    }
}

// A block is its start piece, three to five middles and its end piece, left
// to right, scaled so that the end piece is 960 high; the time of day does
// not change it.
TEST_F(TerrainTest, BlockPiecesAndScale) {
    const std::string dir = "Ui/Image/gameplay/stage/forest/";
    for (App::Scene::Action::MapTime time :
         {App::Scene::Action::MORNING, App::Scene::Action::EVENING, App::Scene::Action::NIGHT}) {
        for (int n = 0; n < 4; ++n) {
            Block* pBlock = Block::create();
            mpScene->addChild(pBlock);
            pBlock->set(App::Scene::Action::FOREST, time);
            const std::vector<std::string> paths = picturesOf(pBlock);
            ASSERT_GE(paths.size(), 5u);
            ASSERT_LE(paths.size(), 7u);
            EXPECT_EQ(paths.front(), dir + "cross_start.png");
            EXPECT_EQ(paths.back(), dir + "cross_end.png");
            float x = 0.0f;
            for (size_t i = 0; i < paths.size(); ++i) {
                if (i > 0 && i + 1 < paths.size()) {
                    // The six extra characters are the length of "stage0", so the check covers the
                    // start of the name and leaves open which middle picture was chosen.
                    EXPECT_EQ(paths[i].substr(0, dir.size() + 6), dir + "stage0") << paths[i];
                }
                // Pieces touch without gaps in the block's own unscaled units: 0 for the start
                // piece, then 100, 500, 900 and so on.
                EXPECT_EQ(pBlock->getChildren()[i]->getPositionX(), x);
                x += pBlock->getChildren()[i]->getContentSize().width;
            }
            const float middles = static_cast<float>(paths.size() - 2);
            EXPECT_EQ(pBlock->getScale(), 2.0f);
            // The two ends give 200 pixels and each middle 400, doubled by the scale: three
            // middles make 2800, four 3600 and five 4400.
            EXPECT_EQ(pBlock->getWidth(), 2.0f * (200.0f + 400.0f * middles));
            pBlock->setPositionY(-100.0f);
            // The walking surface lies 520 above the block's origin, so moving the block down by
            // 100 gives 420.
            EXPECT_EQ(pBlock->getHeight(), 420.0f);
        }
    }
}

// The stage number does not change a land: the same draws give the same
// blocks.
TEST_F(TerrainTest, LandIgnoresTheStageNumber) {
    std::vector<std::pair<float, float>> first;
    for (int stage : {3, 7}) {
        // Seeding again for each stage restarts the same sequence of draws; without it the two
        // lands would differ whatever the stage number did.
        Library::Utility::seedForTesting(42);
        Land* pLand = Land::create();
        mpScene->addChild(pLand);
        pLand->set(App::Scene::Action::FOREST, App::Scene::Action::MORNING, stage);
        std::vector<std::pair<float, float>> blocks;
        for (int b = 0; b < pLand->getBlockNum(); ++b) {
            blocks.emplace_back(pLand->getBlock(b)->getPositionX(), pLand->getBlock(b)->getHeight());
        }
        if (first.empty()) {
            first = blocks;
        } else {
            EXPECT_EQ(blocks, first);
        }
    }
    // An empty first list would skip the comparison on both passes, so this also proves that
    // blocks were compared.
    EXPECT_GE(first.size(), 3u);
}

// A land starts at -500, keeps its blocks at the three heights with gaps of
// 300 to 600, and stops once the next block would start past 44904: the
// screen, the stage's 1000 m and both fades.
TEST_F(TerrainTest, LandCoversTheStageWithBlocksAndGaps) {
    // The terms are 1704 for the screen, 40000 for 1000 m at 0.025 m a unit, and 3200 for 3.2 s of
    // fades at 1000 units a second.
    const float length = 1704.0f + 1000.0f / 0.025f + (1.6f + 1.6f) * 1000.0f;
    ASSERT_NEAR(length, 44904.0f, 0.01f);
    for (unsigned int seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Library::Utility::seedForTesting(seed);
        Land* pLand = Land::create();
        mpScene->addChild(pLand);
        pLand->set(App::Scene::Action::WILD_LAND, App::Scene::Action::EVENING, 1);
        const int blockNum = pLand->getBlockNum();
        ASSERT_GE(blockNum, 2);
        EXPECT_EQ(pLand->getBlock(0)->getPositionX(), -500.0f);

        float maxHeight = 0.0f;
        for (int b = 0; b < blockNum; ++b) {
            const Block* pBlock = pLand->getBlock(b);
            const float y = pBlock->getPositionY();
            EXPECT_TRUE(y == 0.0f || y == -100.0f || y == -200.0f) << "block " << b << " at " << y;
            maxHeight = std::max(maxHeight, pBlock->getHeight());
            if (b + 1 < blockNum) {
                const float gap =
                    pLand->getBlock(b + 1)->getPositionX() - pBlock->getPositionX() - pBlock->getWidth();
                EXPECT_GE(gap, 300.0f) << "after block " << b;
                EXPECT_LE(gap, 600.0f) << "after block " << b;
                EXPECT_EQ(gap, static_cast<float>(static_cast<int>(gap))) << "after block " << b;
            }
        }
        const Block* pLast = pLand->getBlock(blockNum - 1);
        EXPECT_LE(pLast->getPositionX(), length);
        // 600 is the widest gap. A last block ending at 44200 would put the next start at 44800 at
        // the latest, still within the length, so the land would have stopped too early.
        EXPECT_GT(pLast->getPositionX() + pLast->getWidth() + 600.0f, length) << "room for one more block";
        EXPECT_EQ(pLand->getMaxHeight(), maxHeight);
        pLand->removeFromParent();
    }
}
