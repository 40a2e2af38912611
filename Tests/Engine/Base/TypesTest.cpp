/*
 * Checks the geometry types with small fixed values: a transform against its inverse, and
 * rectangles for overlap and a corner point.
 */
#include <gtest/gtest.h>

#include "Engine/Base/Types.h"

using Engine::AffineTransform;
using Engine::Rect;

TEST(AffineTransformTest, InverseUndoesRotationScaleAndTranslation) {
    AffineTransform t;
    // A quarter turn with scale 2; the determinant 0 * 0 - 2 * (-2) = 4 keeps it invertible.
    t.a = 0.0f;
    t.b = 2.0f;
    t.c = -2.0f;
    t.d = 0.0f;
    t.tx = 10.0f;
    t.ty = -4.0f;
    Engine::Vec2 p = t.inverse().apply(t.apply({3.0f, 7.0f}));
    EXPECT_NEAR(p.x, 3.0f, 1e-4);
    EXPECT_NEAR(p.y, 7.0f, 1e-4);
}

TEST(RectTest, OverlapNeedsSharedArea) {
    Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.intersectsRect(Rect(5, 5, 10, 10)));
    EXPECT_FALSE(a.intersectsRect(Rect(11, 0, 5, 5)));
    EXPECT_TRUE(a.containsPoint({10, 10}));
}
