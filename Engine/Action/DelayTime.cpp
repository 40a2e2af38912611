/*
 * Builds a timed action with no update of its own, so only time passes.
 */
#include "Engine/Action/DelayTime.h"

namespace Engine {

DelayTime* DelayTime::create(float duration) {
    DelayTime* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

}  // namespace Engine
