/*
 * Fades a node's opacity evenly from its value at the start to a fixed end, which FadeIn and
 * FadeOut preset to 255 and 0.
 */
#include "Engine/Action/FadeTo.h"

#include "Engine/Scene/Node.h"

namespace Engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* action = new FadeTo();
    action->initWithDuration(duration);
    action->mTo = opacity;
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a restarted fade begins from the current opacity.
    if (target != nullptr) mFrom = target->getOpacity();
}

void FadeTo::update(float t) {
    if (mpTarget == nullptr) return;
    float value = mFrom + (static_cast<float>(mTo) - mFrom) * t;
    // Adding 0.5 rounds to the nearest value, as the cast cuts off: 127.6 becomes 128, not 127.
    mpTarget->setOpacity(static_cast<uint8_t>(value + 0.5f));
}

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = new FadeIn();
    action->initWithDuration(duration);
    action->mTo = 255;
    action->autorelease();
    return action;
}

FadeOut* FadeOut::create(float duration) {
    FadeOut* action = new FadeOut();
    action->initWithDuration(duration);
    action->mTo = 0;
    action->autorelease();
    return action;
}

}  // namespace Engine
