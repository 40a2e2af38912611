/*
 * Tracks where a touch started, where it is and where it was one step earlier.
 */
#pragma once

#include "Engine/Base/Types.h"

namespace Engine {

// The one touch the engine tracks, in design coordinates.
class Touch {
public:
    enum class Phase { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };

    const Vec2& getLocation() const { return mLocation; }
    const Vec2& getPreviousLocation() const { return mPreviousLocation; }
    const Vec2& getStartLocation() const { return mStartLocation; }
    Vec2 getDelta() const { return mLocation - mPreviousLocation; }

    // Three equal points make getDelta zero until the first move.
    void begin(const Vec2& location) { mStartLocation = mPreviousLocation = mLocation = location; }
    void moveTo(const Vec2& location) {
        // Saved before the overwrite: a move from (10, 10) to (13, 14) gives a delta of (3, 4).
        mPreviousLocation = mLocation;
        mLocation = location;
    }

private:
    Vec2 mLocation;
    Vec2 mPreviousLocation;
    Vec2 mStartLocation;
};

}  // namespace Engine
