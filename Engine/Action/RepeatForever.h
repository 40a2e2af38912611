#pragma once

#include "Engine/Action/Action.h"

namespace Engine {

// Restarts its inner action each time it finishes; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* inner);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    ActionInterval* mpInner = nullptr;
};

}  // namespace Engine
