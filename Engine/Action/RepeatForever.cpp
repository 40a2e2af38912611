/*
 * Runs an inner timed action and restarts it on the same target as soon as it is done, holding a
 * reference to it until destroyed.
 */
#include "Engine/Action/RepeatForever.h"

namespace Engine {

RepeatForever* RepeatForever::create(ActionInterval* inner) {
    if (inner == nullptr) return nullptr;
    RepeatForever* action = new RepeatForever();
    inner->retain();
    action->mpInner = inner;
    action->autorelease();
    return action;
}

RepeatForever::~RepeatForever() {
    if (mpInner != nullptr) mpInner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mpInner->startWithTarget(target);
}

void RepeatForever::stop() {
    mpInner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (mpTarget == nullptr) return;
    mpInner->step(dt);
    // The inner step may have stopped this action, which clears mpTarget, so it is tested again.
    if (mpInner->isDone() && mpTarget != nullptr) {
        // Read before the restart zeroes the elapsed time: a 1-second action at 1.25 begins its
        // next round at 0.25.
        float over = mpInner->getElapsed() - mpInner->getDuration();
        mpInner->stop();
        mpInner->startWithTarget(mpTarget);
        if (over > 0.0f && mpInner->getDuration() > 0.0f) mpInner->step(over);
    }
}

}  // namespace Engine
