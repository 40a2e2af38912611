/*
 * Keeps the clock of timed actions and the done flag of instant ones, and turns each step into an
 * update with progress capped at 1.
 */
#include "Engine/Action/Action.h"

#include <algorithm>

namespace Engine {

bool ActionInterval::initWithDuration(float duration) {
    mDuration = std::max(duration, 0.0f);
    mElapsed = 0.0f;
    mIsFirstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mElapsed = 0.0f;
    mIsFirstTick = true;
}

void ActionInterval::step(float dt) {
    if (mIsFirstTick) {
        mIsFirstTick = false;
    }
    mElapsed += dt;
    // Only t is capped: 2.5 of 2 seconds gives 1, while mElapsed keeps the extra 0.5. A zero
    // duration skips the division.
    float t = mDuration > 0.0f ? std::min(1.0f, mElapsed / mDuration) : 1.0f;
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mIsDone = false;
}

void ActionInstant::step(float dt) {
    mIsDone = true;
    update(1.0f);
}

}  // namespace Engine
