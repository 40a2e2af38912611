#pragma once

#include "Engine/Base/Types.h"

namespace Engine {
class Widget;
}

namespace Hosts {

// Touch areas a finger can hit, for controls drawn smaller than a fingertip:
// each control's area grows, centred, to at least the given side; where grown
// areas overlap, the control whose centre is nearest the touch takes it. A
// control at least that large takes a touch on it that no small control's
// area reaches, and hides what it overlaps behind it. The
// pictures stay as they are: only where a touch is handed to the dispatcher
// moves, into the chosen control.
class TouchTargets {
public:
    // The side in design points; 0 leaves every touch where it lands.
    explicit TouchTargets(float minimumSide) : mMinimumSide(minimumSide) {}

    // Where a touch beginning at `location` is given to the dispatcher, and
    // the control it is aimed at (null when it lands on none).
    Engine::Vec2 aim(const Engine::Vec2& location, const Engine::Widget** target = nullptr) const;

    // The control's grown area in world points.
    Engine::Rect touchArea(const Engine::Widget* widget) const;

private:
    float mMinimumSide;
};

}  // namespace Hosts
