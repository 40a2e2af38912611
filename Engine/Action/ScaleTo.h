/*
 * Declares the interval action that blends a node's x and y scale; the one-factor create uses that
 * factor for both axes.
 */
#pragma once

#include "Engine/Action/Action.h"

namespace Engine {

// Scales the target to a factor.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float mFromX = 1.0f, mFromY = 1.0f, mToX = 1.0f, mToY = 1.0f;
};

}  // namespace Engine
