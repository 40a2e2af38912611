/*
 * Holds a copy of a function and runs it when the action is stepped; an empty one does nothing.
 */
#pragma once

#include <functional>

#include "Engine/Action/Action.h"

namespace Engine {

// Calls a function once.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    void update(float t) override;

private:
    std::function<void()> mFunction;
};

}  // namespace Engine
