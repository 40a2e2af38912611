#pragma once

#include "App/Scene/Action/MapKind.h"
#include "App/Scene/Action/MapTime.h"
#include "Engine/Widget/Layout.h"

namespace App {
namespace Scene {
namespace Action {

// The background of one map kind and time of day: four panels side by side,
// pictures alternating 01, 02, 01, 02.
class Bg : public Engine::Layout {
public:
    static Bg* create();

    void set(MapKind kind, MapTime time);

protected:
    Bg() = default;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
