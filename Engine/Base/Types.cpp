/*
 * Defines the shared constants of the value types and the two longer transform operations,
 * inversion and the bounds of a mapped rectangle.
 */
#include "Engine/Base/Types.h"

#include <algorithm>

namespace Engine {

// Constant arguments to constexpr constructors let these be initialised before any code runs, so
// static objects elsewhere may read them.
const Vec2 Vec2::ZERO{0.0f, 0.0f};
const Size Size::ZERO{0.0f, 0.0f};
const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const AffineTransform AffineTransform::IDENTITY{};

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A determinant of exactly 0, as from a zero scale, has no inverse; the identity stands in for
    // it.
    if (det == 0.0f) {
        return IDENTITY;
    }
    float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // With a = d = 2, b = c = 0 and tx = 6, det is 4 and r.tx = (0 - 12) / 4 = -3.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect AffineTransform::applyRect(const Rect& r) const {
    // Four corners are needed because a rotation can make any of them the outermost.
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace Engine
