#pragma once

#include "Engine/Action/Action.h"

namespace Engine {

// Toggles the target's visibility a number of times over the duration and
// restores the visibility it had when it started.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int mTimes = 1;
    bool mIsOriginalVisible = true;
};

}  // namespace Engine
