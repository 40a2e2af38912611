#pragma once

#include <functional>

#include "App/Scene/Action/Constant.h"
#include "Engine/Widget/Layout.h"

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Action {

class Land;

// Everything that moves in a run: one body animation standing on a land,
// a horizontal speed, gravity, a small state machine, life and attack.
// Units never schedule themselves; the action scene steps them.
class Unit : public Engine::Layout {
public:
    enum State {
        STATE_RUN = 0,
        STATE_JUMP = 1,
        STATE_ATTACK = 2,
        STATE_DAMAGE = 3,
        STATE_DEAD = 4,
    };

    bool init() override;
    // One step of movement; lands the feet on the surface they reach.
    void update(float dt) override;

    // Keeps the animation as the body, centred on the feet and scaled.
    virtual void set(Library::Ui::Ui* pUi);
    virtual void pauseAction();
    virtual void resumeAction();
    virtual void run();
    virtual void jump();
    virtual void fall();
    virtual void attack();
    virtual void damage(int value);
    virtual int getState() const;
    virtual int getHp() const;
    virtual int getAtk() const;
    virtual bool isAlive() const;
    virtual void setMoveSpeedX(float speed);
    // The rate scales the horizontal movement for the given seconds.
    virtual void setSpeedRate(float rate, float second);
    virtual float getSpeedRate();
    // Puts the feet on the ground under the current x.
    virtual void fixHeight();
    virtual void setLand(const Land* pLand);
    // On or below the walking surface of real ground.
    virtual bool isLand() const;

    void setRemoveCallback(const std::function<void()>& callback);
    // Ascending x, for sorting monsters before the collision pass.
    static bool comparePosition(const Unit* a, const Unit* b);

    Library::Ui::Ui* getUi() const { return mpUi; }
    const Land* getLand() const { return mpLand; }
    float getMoveSpeedX() const { return mMoveSpeedX; }
    float getMoveSpeedY() const { return mMoveSpeedY; }

protected:
    Unit() = default;
    // Ground height under x; no ground without a land.
    float getLandHeight(float x) const;

    Library::Ui::Ui* mpUi = nullptr;
    const Land* mpLand = nullptr;
    int mState = STATE_RUN;
    int mHp = 1;
    int mAtk = 1;
    float mMoveSpeedX = 0.0f;
    float mMoveSpeedY = 0.0f;
    float mAccelX = 0.0f;
    float mAccelY = GRAVITY;
    float mSpeedRateSecond = 0.0f;
    float mSpeedRate = 1.0f;
    bool mIsKnockBack = false;
    std::function<void()> mRemoveCallback;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
