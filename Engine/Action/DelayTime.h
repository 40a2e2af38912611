#pragma once

#include "Engine/Action/Action.h"

namespace Engine {

// Waits for its duration and does nothing.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

}  // namespace Engine
