/*
 * Keeps one monster's hit points and state, and plays the animation that fits them. A hit that
 * leaves hit points starts a push and blocks further hits until update() ends it; a fatal one
 * plays the damage animation once, and its end callback removes the node. set() has to come first,
 * as it supplies the animation, the hit points and the entry that getBodyRect() turns into a
 * rectangle.
 */
#include "App/Scene/Action/Monster.h"

#include <array>

#include "App/Data/Monster.h"
#include "App/Data/MonsterList.h"
#include "App/Scene/Action/Constant.h"
#include "Engine/Base/Log.h"
#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

// Body and attack rectangle relative to the feet, by catalogue index.
const std::array<Engine::Rect, 9> MONSTER_RECT_LIST = {{
    {-80.0f, 30.0f, 160.0f, 160.0f},
    {-60.0f, 20.0f, 120.0f, 240.0f},
    {-60.0f, 25.0f, 120.0f, 260.0f},
    {-60.0f, 25.0f, 120.0f, 260.0f},
    {-120.0f, 80.0f, 240.0f, 300.0f},
    {-100.0f, 80.0f, 200.0f, 300.0f},
    {-80.0f, 60.0f, 200.0f, 360.0f},
    {-120.0f, 70.0f, 240.0f, 240.0f},
    {-130.0f, 40.0f, 260.0f, 380.0f},
}};

}  // namespace

Monster* Monster::create() { return Engine::initAndAutorelease(new Monster()); }

void Monster::set(const ::App::Data::Monster* pData) {
    if (pData == nullptr) return;
    Unit::set(pData->createAnimation());
    mpData = pData;
    mHp = pData->mHp;
    mAtk = pData->mAtk;
}

void Monster::run() {
    if (mpUi != nullptr) {
        mpUi->play(UI_UNIT_RUN_ANIMATION, true);
        mpUi->setActionEndCallback(nullptr);
    }
    mState = STATE_RUN;
}

void Monster::attack() {
    if (mpUi != nullptr) {
        mpUi->play(UI_UNIT_ATTACK_ANIMATION, true);
        mpUi->setActionEndCallback(nullptr);
    }
    mState = STATE_ATTACK;
}

void Monster::jump() {}

void Monster::fall() {}

void Monster::damage(int value) {
    if (isInvincible()) return;
    mHp -= value;
    // With 3 hit points, a hit of 2 leaves 1 and pushes; a hit of 3 leaves 0 and defeats.
    if (mHp > 0) {
        mMoveSpeedX = MONSTER_KNOCK_BACK_SPEED_X;
        mAccelX = MONSTER_KNOCK_BACK_ACCEL_X;
        mIsKnockBack = true;
        mState = STATE_DAMAGE;
        return;
    }
    if (mpUi != nullptr) {
        mpUi->play(UI_UNIT_DAMAGE_ANIMATION, false);
        mpUi->setActionEndCallback([this]() {
            // The owner's list must drop its pointer while the monster still exists.
            if (mRemoveCallback) mRemoveCallback();
            // Last: this destroys the monster.
            removeFromParent();
        });
    }
    mMoveSpeedX = 0.0f;
    mState = STATE_DEAD;
}

void Monster::update(float dt) {
    // The sum of speed and acceleration, unscaled by dt, ends the push.
    if (mIsKnockBack && mMoveSpeedX + mAccelX <= 0.0f) {
        mMoveSpeedX = 0.0f;
        mAccelX = 0.0f;
        mIsKnockBack = false;
    }
    Unit::update(dt);
}

// Reads the flag, not mState: attack() may overwrite STATE_DAMAGE while the push still runs.
bool Monster::isInvincible() const { return mIsKnockBack; }

Engine::Rect Monster::getBodyRect() const {
    if (mpData == nullptr) return MONSTER_RECT_LIST[0];
    // The distance from the first entry is the row, so the table must keep the catalogue's order:
    // the third entry gives 2, a rectangle 120 wide and 260 high.
    const auto index = mpData - ::App::Data::MonsterList::at(0);
    if (index < 0 || index >= static_cast<long>(MONSTER_RECT_LIST.size())) {
        // Not an entry of the catalogue.
        Engine::Log::assertLine();
        return MONSTER_RECT_LIST[0];
    }
    return MONSTER_RECT_LIST[static_cast<size_t>(index)];
}

Engine::Rect Monster::getAttackRect() const { return getBodyRect(); }

}  // namespace Action
}  // namespace Scene
}  // namespace App
