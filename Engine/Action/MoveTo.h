#pragma once

#include "Engine/Action/Action.h"
#include "Engine/Base/Types.h"

namespace Engine {

// Moves the target in a straight line to a position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 mFrom;
    Vec2 mTo;
    Vec2 mDelta;
    bool mIsRelative = false;
};

// Moves the target by an offset.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Vec2& delta);
};

}  // namespace Engine
