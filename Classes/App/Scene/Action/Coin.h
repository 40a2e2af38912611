#pragma once

#include "App/Scene/Action/Unit.h"
#include "Engine/Base/Types.h"

namespace Engine {
class ImageView;
}

namespace App {
namespace Scene {
namespace Action {

// A coin: hangs where a stage placed it, or is thrown by a defeated
// monster, bounces once and slides along the ground.
class Coin : public Unit {
public:
    static Coin* create();
    bool init() override;

    // Throws the coin up; it bounces once on its first landing.
    void jump() override;
    void update(float dt) override;
    Engine::Rect getBodyRect() const;

    int getJumpPhase() const { return mJumpPhase; }

protected:
    Coin() = default;

    Engine::ImageView* mpImage = nullptr;
    // 0 no bounce pending, 1 thrown, 2 bouncing after the first landing.
    int mJumpPhase = 0;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
