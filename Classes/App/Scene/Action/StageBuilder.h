#pragma once

#include <vector>

#include "App/Scene/Action/MapKind.h"
#include "App/Scene/Action/MapTime.h"
#include "Engine/Base/Types.h"

namespace App::Data {
struct Monster;
}  // namespace App::Data

namespace App::Scene::Action {

class Land;

// The land of a stage as its placement needs it: each block's left edge and
// width, in land order, and the height of its highest block.
struct LandShape {
    struct Block {
        float x;
        float width;
    };
    std::vector<Block> blocks;
    float maxHeight = 0.0f;

    static LandShape of(const Land& land);
};

// Where the units of a stage stand, before any of them is made.
struct StagePlan {
    struct Item {
        float x;
        // The speed-up the item gives.
        float speedRate;
    };
    struct Monster {
        const Data::Monster* pData;
        float x;
        float moveSpeedX;
    };
    std::vector<Engine::Vec2> coins;
    std::vector<Item> items;
    std::vector<Monster> monsters;
};

// Builds a stage from its number and its land. Every draw comes from the
// game's random engine (which tests seed), in the order the run has always
// drawn them: the map's look before the land is made, then the coins, the
// items and the monsters on it.
class StageBuilder {
public:
    struct Map {
        MapKind kind;
        MapTime time;
    };
    // The picture set is drawn; the time of day follows the stage.
    static Map chooseMap(int stage);

    // Both placements below, in their order. The plan's lists are refilled,
    // keeping their storage.
    static void place(int stage, const LandShape& land, StagePlan& plan);
    // Coins and items lie between block 1 and the last but one; a land too
    // short for that range gets none.
    static void placeCoinsAndItems(const LandShape& land, StagePlan& plan);
    // Every block from 1 on gets monsters, more in later stages; the stage's
    // two bosses stand at their distances, or at the left offset of the
    // first block that reaches past them.
    static void placeMonsters(int stage, const LandShape& land, StagePlan& plan);
};

}  // namespace App::Scene::Action
