/*
 * Draws the contents of a stage as plain data. The land is first reduced to a LandShape, a list of
 * block positions and widths plus the greatest height; coins, items and monsters are then placed
 * against that shape and written into a StagePlan, with no scene objects created here. Each random
 * choice goes through getRunRandom, so adding, dropping or reordering a draw shifts the results of
 * the ones after it.
 */
#include "App/Scene/Action/StageBuilder.h"

#include <algorithm>

#include "App/Data/MonsterList.h"
#include "App/Data/Stage.h"
#include "App/Scene/Action/Block.h"
#include "App/Scene/Action/Constant.h"
#include "App/Scene/Action/Land.h"
#include "Engine/Base/Log.h"
#include "Library/Utility/Utility.h"

namespace App::Scene::Action {

namespace {

// The speed-ups of a stage's two items: one slows the hero, one hastens him.
constexpr float ITEM_SPEED_RATES[] = {0.5f, 1.5f};

}  // namespace

// Null blocks are skipped, so an index into the shape can differ from the land's own block index.
LandShape LandShape::of(const Land& land) {
    LandShape shape;
    for (int b = 0; b < land.getBlockNum(); ++b) {
        if (const Action::Block* pBlock = land.getBlock(b)) {
            shape.blocks.push_back({pBlock->getPositionX(), pBlock->getWidth()});
        }
    }
    shape.maxHeight = land.getMaxHeight();
    return shape;
}

// The kind is drawn, while the time cycles with the stage: stages 0, 1, 2, 3 give times 0, 1, 2,
// 0.
StageBuilder::Map StageBuilder::chooseMap(int stage) {
    const int kind = Library::Utility::getRunRandom(0, 1);
    return {static_cast<MapKind>(kind), static_cast<MapTime>(stage % 3)};
}

// Both steps clear the lists they fill, so one plan can be reused from stage to stage. Coins and
// items must stay ahead of monsters to keep the order of draws.
void StageBuilder::place(int stage, const LandShape& land, StagePlan& plan) {
    placeCoinsAndItems(land, plan);
    placeMonsters(stage, land, plan);
}

void StageBuilder::placeCoinsAndItems(const LandShape& land, StagePlan& plan) {
    plan.coins.clear();
    plan.items.clear();
    const int blockNum = static_cast<int>(land.blocks.size());
    // Positions run from the second block's x to the last but one's, which takes at least three
    // blocks. With exactly three, both ends are blocks[1].x and everything lands on that x.
    const bool isPlaceable = blockNum >= 3;
    const int placeMinX = isPlaceable ? static_cast<int>(land.blocks[1].x) : 0;
    const int placeMaxX =
        isPlaceable ? static_cast<int>(land.blocks[static_cast<size_t>(blockNum - 2)].x) : 0;

    // A coin's chance is drawn even on a land where none can lie, so that
    // the draws after it stay the same.
    const int heightMin = static_cast<int>(land.maxHeight);
    // Each pass is an even chance, so a maximum of 10 would give about 5 coins.
    for (int i = 0; static_cast<float>(i) < COIN_MAX_PER_STAGE; ++i) {
        if (Library::Utility::getRunRandom(0, 1) != 1 || !isPlaceable) continue;
        const int x = Library::Utility::getRunRandom(placeMinX, placeMaxX);
        const int y = Library::Utility::getRunRandom(heightMin, static_cast<int>(COIN_PLACE_Y_MAX));
        plan.coins.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }

    if (!isPlaceable) return;
    for (float rate : ITEM_SPEED_RATES) {
        const int x = Library::Utility::getRunRandom(placeMinX, placeMaxX);
        plan.items.push_back({static_cast<float>(x), rate});
    }
}

void StageBuilder::placeMonsters(int stage, const LandShape& land, StagePlan& plan) {
    plan.monsters.clear();
    bool isBoss0Placed = false;
    bool isBoss1Placed = false;

    // Stages past the end of the table reuse its last row, while numMax below still grows with the
    // real stage up to its limit.
    const int stageIndex = std::min(stage, Data::Stage::getNum() - 1);
    const Data::Stage* pStage = Data::Stage::at(stageIndex);
    const float boss0X = MONSTER_BOSS_PLACE_0 / DISTANCE_PER_SCROLL;
    const float boss1X = MONSTER_BOSS_PLACE_1 / DISTANCE_PER_SCROLL;
    const int numMax = std::min(MONSTER_NUM_ADD_PER_STAGE * stage + MONSTER_NUM_PER_LAND_MAX,
                                MONSTER_NUM_PER_LAND_MAX_LIMIT);

    // Starts at 1, so the first block stays free of monsters.
    for (size_t b = 1; b < land.blocks.size(); ++b) {
        const float blockX = land.blocks[b].x;
        const float blockWidth = land.blocks[b].width;
        const float placeStart = blockX + MONSTER_PLACE_OFFSET_LEFT;
        const float placeEnd = blockX + blockWidth - MONSTER_PLACE_OFFSET_RIGHT;
        const int num = Library::Utility::getRunRandom(MONSTER_NUM_PER_LAND_MIN, numMax);
        for (int n = 0; n < num; ++n) {
            int id = 0;
            float x = 0.0f;
            // A boss takes one of the block's num places, on the first block with a place left
            // that ends beyond the boss's x. If that x falls before the block's range, it moves up
            // to the start: boss at 1000, range 1200 to 1800, placed at 1200.
            if (!isBoss0Placed && boss0X < placeEnd) {
                id = pStage->mBossId0;
                x = boss0X < placeStart ? placeStart : boss0X;
                isBoss0Placed = true;
            } else if (!isBoss1Placed && boss1X < placeEnd) {
                id = pStage->mBossId1;
                x = boss1X < placeStart ? placeStart : boss1X;
                isBoss1Placed = true;
            } else {
                id = Library::Utility::getRunRandom(1, pStage->mMonsterIdMax);
                // A block narrower than both offsets puts its monsters at the
                // left offset instead of drawing from an empty range.
                const int rangeMax = std::max(static_cast<int>(MONSTER_PLACE_OFFSET_LEFT),
                                              static_cast<int>(blockWidth - MONSTER_PLACE_OFFSET_RIGHT));
                x = blockX + static_cast<float>(Library::Utility::getRunRandom(
                                 static_cast<int>(MONSTER_PLACE_OFFSET_LEFT), rangeMax));
            }
            const Data::Monster* pData = Data::MonsterList::get(id);
            if (pData == nullptr) {
                Engine::Log::error("action scene: no monster with id %d for stage %d", id, stage);
                continue;
            }
            // Speed is 0, 1 or 2 times the base, for bosses too.
            const float moveSpeedX =
                static_cast<float>(Library::Utility::getRunRandom(0, 2)) * MONSTER_MOVE_SPEED_X;
            plan.monsters.push_back({pData, x, moveSpeedX});
        }
    }
}

}  // namespace App::Scene::Action
