#include "Engine/Action/CallFunc.h"

namespace Engine {

CallFunc* CallFunc::create(const std::function<void()>& function) {
    CallFunc* action = new CallFunc();
    action->mFunction = function;
    action->autorelease();
    return action;
}

void CallFunc::update(float t) {
    if (mFunction) {
        // Keep ourselves alive: the function may stop this action.
        retain();
        std::function<void()> function = mFunction;
        function();
        release();
    }
}

}  // namespace Engine
