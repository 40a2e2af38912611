/*
 * Moves a node along a straight line, as start plus offset times progress. MoveTo works out the
 * offset when it starts, while MoveBy is given it at creation.
 */
#include "Engine/Action/MoveTo.h"

#include "Engine/Scene/Node.h"

namespace Engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* action = new MoveTo();
    action->initWithDuration(duration);
    action->mTo = position;
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    mFrom = target->getPosition();
    // From (10, 0) to (30, 0) the offset is (20, 0). A relative move keeps its own, so a restart
    // moves the node on again.
    if (!mIsRelative) mDelta = mTo - mFrom;
}

void MoveTo::update(float t) {
    if (mpTarget != nullptr) mpTarget->setPosition(mFrom + mDelta * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* action = new MoveBy();
    action->initWithDuration(duration);
    action->mDelta = delta;
    action->mIsRelative = true;
    action->autorelease();
    return action;
}

}  // namespace Engine
