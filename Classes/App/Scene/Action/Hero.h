#pragma once

#include "App/Scene/Action/Unit.h"
#include "Engine/Base/Types.h"

namespace Engine {
class Action;
}

namespace App::Data {
struct Hero;
}  // namespace App::Data

namespace App {
namespace Scene {
namespace Action {

class Attack;

// The unit the player controls: two jumps before landing, alternating
// attacks, a short invincibility after a hit, the boost and speed items.
class Hero : public Unit {
public:
    static Hero* create();

    using Unit::set;
    // Body, boost and speed overlays, life and attack from the entry.
    void set(const ::App::Data::Hero* pData);
    const ::App::Data::Hero* getData() const { return mpData; }

    void pauseAction() override;
    void resumeAction() override;
    void run() override;
    // Ignored once both jumps are used.
    void jump() override;
    // Off an edge: the jump animation from its falling part; jumps are kept.
    void fall() override;
    void attack() override;
    void damage(int value) override;
    void fixHeight() override;
    void update(float dt) override;

    // Restores the life of the entry (the name is the game's own).
    void rivival();
    void boost();
    bool isBoost() const;
    bool isInvincible() const;
    // A speed item of the given rate was taken.
    void dash(float rate);
    // Relative to the feet.
    Engine::Rect getBodyRect() const;
    // A new attack effect at the hero's position and speed, not yet added.
    Attack* createAttack() const;

    int getJumpCount() const { return mJumpCount; }
    float getInvincibleSecond() const { return mInvincibleSecond; }
    float getBoostSecond() const { return mBoostSecond; }
    Library::Ui::Ui* getBoostUi() const { return mpBoostUi; }
    Library::Ui::Ui* getSpeedUi() const { return mpSpeedUi; }

    // Tag of the blink that ends a boost.
    static constexpr int BOOST_BLINK_ACTION_TAG = 0x426c;

protected:
    Hero() = default;
    ~Hero() override;
    // After an attack or a hurt animation: run on the ground, fall in the air.
    void settle();

    Library::Ui::Ui* mpBoostUi = nullptr;
    Library::Ui::Ui* mpSpeedUi = nullptr;
    const ::App::Data::Hero* mpData = nullptr;
    int mJumpCount = 0;
    float mInvincibleSecond = 0.0f;
    float mBoostSecond = 0.0f;
    bool mIsFirstAttack = true;
    // The blink of a boost's end, kept for the next one.
    Engine::Action* mpBoostBlink = nullptr;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
