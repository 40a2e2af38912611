#pragma once

#include "Engine/Base/Ref.h"

namespace Engine {

class Node;

// Something that changes a node over time. The action manager retains a
// running action and steps it once per frame with the frame's seconds.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target) { mpTarget = target; }
    // Called when the action finishes or is removed; the target is
    // forgotten.
    virtual void stop() { mpTarget = nullptr; }
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt) {}
    // Applies progress t in [0, 1].
    virtual void update(float t) {}

    Node* getTarget() const { return mpTarget; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }

protected:
    Action() = default;
    Node* mpTarget = nullptr;
    int mTag = INVALID_TAG;
};

// An action with a duration in seconds (0 for an instant one).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return mDuration; }

protected:
    float mDuration = 0.0f;
};

// An action spread over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override { return mElapsed >= mDuration; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return mElapsed; }

protected:
    bool initWithDuration(float duration);
    float mElapsed = 0.0f;
    bool mIsFirstTick = true;
};

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return mIsDone; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool mIsDone = false;
};

}  // namespace Engine
