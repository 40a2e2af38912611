#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "Engine/Action/Action.h"

namespace Engine {

// Runs its actions one after the other; time left over when one finishes
// flows into the next within the same frame.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

private:
    std::vector<FiniteTimeAction*> mActions;
    size_t mCurrent = 0;
    bool mIsCurrentStarted = false;
    float mCurrentStart = 0.0f;
};

}  // namespace Engine
