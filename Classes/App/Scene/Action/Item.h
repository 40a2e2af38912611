#pragma once

#include "App/Scene/Action/Unit.h"
#include "Engine/Base/Types.h"

namespace Engine {
class ImageView;
}

namespace App {
namespace Scene {
namespace Action {

// A speed item hanging in the air; its rate speeds the hero up (above 1)
// or slows him down.
class Item : public Unit {
public:
    static Item* create();
    bool init() override;

    using Unit::set;
    // Once per item: the rate and its picture.
    void set(float rate);
    // The item's rate, not a unit speed rate.
    float getSpeedRate() override;
    float getSpeedRate() const;
    Engine::Rect getBodyRect() const;

protected:
    Item() = default;

    Engine::ImageView* mpImage = nullptr;
    float mRate = 1.0f;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
