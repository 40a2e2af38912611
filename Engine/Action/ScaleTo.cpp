/*
 * Moves the target's two scale factors linearly from those it has at the start to the given ones.
 */
#include "Engine/Action/ScaleTo.h"

#include "Engine/Scene/Node.h"

namespace Engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = new ScaleTo();
    action->initWithDuration(duration);
    action->mToX = scaleX;
    action->mToY = scaleY;
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    // Read here, not in create, so that each start begins from the current scale.
    mFromX = target->getScaleX();
    mFromY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (mpTarget == nullptr) return;
    // From 1 to 3, t = 0.25 gives 1.5.
    mpTarget->setScaleX(mFromX + (mToX - mFromX) * t);
    mpTarget->setScaleY(mFromY + (mToY - mFromY) * t);
}

}  // namespace Engine
