/*
 * Plays a list of actions on one timeline. mElapsed is the time since the start and mCurrentStart
 * the point where the current action begins, so step can split a frame between actions that end
 * and begin within it. The sequence retains its actions until it is destroyed.
 */
#include "Engine/Action/Sequence.h"

namespace Engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* sequence = new Sequence();
    float duration = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) continue;
        action->retain();
        sequence->mActions.push_back(action);
        duration += action->getDuration();
    }
    sequence->initWithDuration(duration);
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : mActions) action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mCurrent = 0;
    mIsCurrentStarted = false;
    mCurrentStart = 0.0f;
}

void Sequence::stop() {
    // An action that has not been started gets no stop.
    if (mIsCurrentStarted && mCurrent < mActions.size()) {
        mActions[mCurrent]->stop();
    }
    mIsCurrentStarted = false;
    ActionInterval::stop();
}

bool Sequence::isDone() const { return mCurrent >= mActions.size(); }

// With two actions of 1 s, going from 0.9 to 1.2 steps the first by 0.1 and the second by 0.2.
void Sequence::step(float dt) {
    mElapsed += dt;
    // Hold a reference: a step (a CallFunc) may stop this sequence.
    retain();
    while (mCurrent < mActions.size() && mpTarget != nullptr) {
        FiniteTimeAction* action = mActions[mCurrent];
        if (!mIsCurrentStarted) {
            action->startWithTarget(mpTarget);
            mIsCurrentStarted = true;
        }
        float end = mCurrentStart + action->getDuration();
        // The small tolerance keeps rounding from putting off the end by a frame.
        if (mElapsed + 1e-6f >= end) {
            // Finish this one with exactly its remaining time.
            float remaining = end - (mElapsed - dt > mCurrentStart ? mElapsed - dt : mCurrentStart);
            action->step(remaining < 0.0f ? 0.0f : remaining);
            if (!mIsCurrentStarted) break;  // stopped from inside
            // Rounding can leave the action just short of its end, so its final state is forced.
            if (!action->isDone()) action->update(1.0f);
            action->stop();
            mIsCurrentStarted = false;
            mCurrentStart = end;
            ++mCurrent;
            continue;
        }
        float before = mElapsed - dt > mCurrentStart ? mElapsed - dt : mCurrentStart;
        action->step(mElapsed - before);
        break;
    }
    release();
}

}  // namespace Engine
