#pragma once

#include <string>
#include <vector>

#include "App/Scene/Action/MapKind.h"
#include "App/Scene/Action/MapTime.h"
#include "Engine/Widget/Layout.h"

namespace App {
namespace Scene {
namespace Action {

class Block;

// The ground of one stage: blocks left to right with random gaps and
// heights. Answers how high the ground is under an x, if there is any.
class Land : public Engine::Layout {
public:
    static Land* create();
    // Puts the land's pictures into the texture cache ahead of the first land.
    static void preload();

    void set(MapKind kind, MapTime time, int stage);
    // Walking surface under x, both block ends included; NO_GROUND_HEIGHT
    // over a gap or beyond the ends.
    float getHeight(float x) const;
    float getMaxHeight() const;
    int getBlockNum() const;
    Block* getBlock(int index) const;

    static constexpr float NO_GROUND_HEIGHT = -1000000.0f;

    // Kept in step with the block list below.
    using Engine::Layout::addChild;
    void addChild(Engine::Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Engine::Node* child, bool cleanup = true) override;

protected:
    Land() = default;

    // The child blocks in child order; kept so that the per-frame height
    // lookups need no type test of the children.
    std::vector<Block*> mBlockList;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
