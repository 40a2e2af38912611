#pragma once

#include "App/Scene/Action/MapKind.h"
#include "App/Scene/Action/MapTime.h"
#include "Engine/Widget/Layout.h"

namespace App {
namespace Scene {
namespace Action {

// One floating platform: a start piece, three to five middle pieces and an
// end piece, scaled so that the end piece is 960 high.
class Block : public Engine::Layout {
public:
    static Block* create();

    // The time of day does not change a block; it is taken for symmetry
    // with the background.
    void set(MapKind kind, MapTime time);
    float getWidth() const;
    // Height of the walking surface in the land's coordinates.
    float getHeight() const;

protected:
    Block() = default;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
