#pragma once

#include "App/Scene/Action/Unit.h"
#include "Engine/Base/Types.h"

namespace App::Data {
struct Monster;
}  // namespace App::Data

namespace App {
namespace Scene {
namespace Action {

// A monster on a block: walks or stands, attacks when near, is knocked back
// by a hit that leaves it alive and removes itself when its defeat
// animation has played.
class Monster : public Unit {
public:
    static Monster* create();

    using Unit::set;
    void set(const ::App::Data::Monster* pData);
    const ::App::Data::Monster* getData() const { return mpData; }

    void run() override;
    // The attack animation only; contact is what hurts the hero.
    void attack() override;
    void jump() override;
    void fall() override;
    void damage(int value) override;
    void update(float dt) override;

    // Knocked back.
    bool isInvincible() const;
    // Both relative to the feet; the same row of the monster's table.
    Engine::Rect getBodyRect() const;
    Engine::Rect getAttackRect() const;

protected:
    Monster() = default;

    const ::App::Data::Monster* mpData = nullptr;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
