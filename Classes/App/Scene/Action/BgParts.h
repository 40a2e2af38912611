#pragma once

#include "App/Scene/Action/MapKind.h"
#include "App/Scene/Action/MapTime.h"
#include "Engine/Widget/Layout.h"

namespace App {
namespace Scene {
namespace Action {

// One background panel: a bottom picture with a top picture above it,
// scaled to 800 wide.
class BgParts : public Engine::Layout {
public:
    static BgParts* create();

    // index picks the picture pair: 0 for "01", 1 for "02".
    void set(MapKind kind, MapTime time, int index);

protected:
    BgParts() = default;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
