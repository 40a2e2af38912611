/*
 * Shows and hides a node by cutting the progress into equal slices, hidden in the first half of
 * each and visible in the second.
 */
#include "Engine/Action/Blink.h"

#include <cmath>

#include "Engine/Scene/Node.h"

namespace Engine {

Blink* Blink::create(float duration, int blinks) {
    Blink* action = new Blink();
    action->initWithDuration(duration);
    action->mTimes = blinks > 0 ? blinks : 1;
    action->autorelease();
    return action;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target != nullptr) mIsOriginalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (mpTarget == nullptr) return;
    float slice = 1.0f / static_cast<float>(mTimes);
    float m = std::fmod(t, slice);
    // With 2 blinks a slice is 0.5: t = 0.6 leaves 0.1, hidden; t = 0.8 leaves 0.3, visible.
    mpTarget->setVisible(m > slice / 2.0f);
}

void Blink::stop() {
    // Comes before the base stop, which forgets the target.
    if (mpTarget != nullptr) mpTarget->setVisible(mIsOriginalVisible);
    ActionInterval::stop();
}

}  // namespace Engine
