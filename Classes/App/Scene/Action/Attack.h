#pragma once

#include "App/Scene/Action/Unit.h"
#include "Engine/Base/Types.h"

namespace App::Data {
struct Hero;
}  // namespace App::Data

namespace App {
namespace Scene {
namespace Action {

// The hero's slash: travels with the hero and hurts every monster it
// touches while its animation plays; pooled by the scene.
class Attack : public Unit {
public:
    static Attack* create();

    using Unit::set;
    void set(const ::App::Data::Hero* pData);
    // Plays the effect once from its start; the remove callback follows.
    void attack() override;
    void update(float dt) override;
    // The moving picture's bounds in its current pose, grown by 20 on each
    // side, relative to the attack's position.
    Engine::Rect getAttackRect() const;

protected:
    Attack() = default;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
