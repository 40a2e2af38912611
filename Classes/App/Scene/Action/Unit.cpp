/*
 * Moves a body by speed and acceleration and sets it down on the land under it. The step changes
 * no state itself: it calls the virtual run() and fall(), which are empty here, so a subclass
 * decides what landing or losing the ground means.
 */
#include "App/Scene/Action/Unit.h"

#include "App/Scene/Action/Land.h"
#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Action {

bool Unit::init() { return Engine::Layout::init(); }

void Unit::update(float dt) {
    float x = mPosition.x;
    float y = mPosition.y;
    const float y0 = y;

    mMoveSpeedX += mAccelX * dt;
    // The rate scales only this step, not the stored speed, so normal movement returns once the
    // rate is 1 again.
    x += mMoveSpeedX * dt * mSpeedRate;
    mMoveSpeedY += mAccelY * dt;
    y += mMoveSpeedY * dt;

    const float g = getLandHeight(x);
    if (mMoveSpeedY < 0.0f) {
        // Tests the whole path of the step, so a fast fall cannot skip the surface: from 105 to 95
        // over ground at 100 lands at 100. Ground at 120 would be a block's side and is not landed
        // on.
        if (y0 >= g && g >= y) {
            // The feet reached the surface during this step.
            if (mState == STATE_JUMP) run();
            y = g;
            mMoveSpeedY = 0.0f;
        } else if (mState == STATE_RUN) {
            // Walked off an edge or into the side of a higher block.
            fall();
        }
    }
    setPosition(x, y);

    if (mSpeedRateSecond > 0.0f) {
        mSpeedRateSecond -= dt;
        // Landing exactly on 0 ends the rate too; it would never end otherwise.
        if (mSpeedRateSecond <= 0.0f) {
            mSpeedRateSecond = 0.0f;
            mSpeedRate = 1.0f;
        }
    }
}

void Unit::set(Library::Ui::Ui* pUi) {
    if (pUi == nullptr) return;
    if (mpUi != nullptr) removeChild(mpUi, true);
    mpUi = pUi;
    addChild(mpUi);

    // The drawn body is the top node of the layout document.
    float w = 0.0f;
    Engine::Widget* content = mpUi->getContent();
    if (content != nullptr && !content->getChildren().empty()) {
        w = content->getChildren().front()->getContentSize().width;
    }
    // Shifts the body left by half its scaled width: at width 200 and scale 0.5, x would be -50.
    // Without content the width stays 0 and nothing shifts.
    mpUi->setPosition(-w * UNIT_ANIMATION_SCALE / 2.0f, 0.0f);
    mpUi->setScale(UNIT_ANIMATION_SCALE);
}

void Unit::pauseAction() {
    if (mpUi != nullptr) mpUi->pause();
}

void Unit::resumeAction() {
    if (mpUi != nullptr) mpUi->resume();
}

void Unit::run() {}

void Unit::jump() {}

void Unit::fall() {}

void Unit::attack() {}

// Only life drops here. isAlive() reads the state, so a unit with no life left counts as alive
// until its state becomes STATE_DEAD.
void Unit::damage(int value) { mHp -= value; }

int Unit::getState() const { return mState; }

int Unit::getHp() const { return mHp; }

int Unit::getAtk() const { return mAtk; }

bool Unit::isAlive() const { return mState != STATE_DEAD; }

void Unit::setMoveSpeedX(float speed) { mMoveSpeedX = speed; }

// The countdown in update() runs only above 0 seconds, so a rate given with 0 seconds stays until
// the next call.
void Unit::setSpeedRate(float rate, float second) {
    mSpeedRate = rate;
    mSpeedRateSecond = second;
}

float Unit::getSpeedRate() { return mSpeedRate; }

void Unit::fixHeight() {
    setPositionY(getLandHeight(mPosition.x));
    mMoveSpeedY = 0.0f;
}

void Unit::setLand(const Land* pLand) { mpLand = pLand; }

bool Unit::isLand() const {
    const float h = getLandHeight(mPosition.x);
    // A height of 0 or less means there is no ground to stand on.
    if (h <= 0.0f) return false;
    return mPosition.y <= h;
}

void Unit::setRemoveCallback(const std::function<void()>& callback) { mRemoveCallback = callback; }

// The comparison is strict, as std::sort requires; equal positions must give false.
bool Unit::comparePosition(const Unit* a, const Unit* b) { return a->getPositionX() < b->getPositionX(); }

float Unit::getLandHeight(float x) const {
    return mpLand != nullptr ? mpLand->getHeight(x) : Land::NO_GROUND_HEIGHT;
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
