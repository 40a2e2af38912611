#pragma once

#include <vector>

#include "AssetGen/Drawing/Canvas.h"

namespace AssetGen {

// Draws cartoon parts (each with a dark outline) in a local frame: x to the
// right, y upwards, origin at the feet. The frame can be rotated, scaled and
// mirrored, so one drawing serves several poses and both facing directions.
class Pen {
public:
    Pen(Canvas* canvas, float originX, float originY);

    void setRotation(float degrees);
    void setMirror(bool isMirror) { mIsMirror = isMirror; }
    void setScale(float scale) { mScale = scale; }
    void setOutline(float width, Rgba colour);
    // Moves the local origin by a local offset (for a bob of the whole body).
    void setOffset(float x, float y);

    Point map(float x, float y) const;

    void circle(float x, float y, float r, Rgba c);
    void ellipse(float x, float y, float rx, float ry, float degrees, Rgba c);
    void limb(float x0, float y0, float x1, float y1, float width, Rgba c);
    void polygon(const std::vector<Point>& points, Rgba c);
    // The same parts without an outline (highlights, eyes, details).
    void dot(float x, float y, float r, Rgba c);
    void dotEllipse(float x, float y, float rx, float ry, float degrees, Rgba c);
    void line(float x0, float y0, float x1, float y1, float width, Rgba c);
    void flatPolygon(const std::vector<Point>& points, Rgba c);
    void star(float x, float y, float outer, float inner, Rgba c);

    Canvas* getCanvas() { return mpCanvas; }

private:
    float mapAngle(float degrees) const;

    Canvas* mpCanvas;
    float mOriginX;
    float mOriginY;
    float mOffsetX = 0;
    float mOffsetY = 0;
    float mCos = 1;
    float mSin = 0;
    float mDegrees = 0;
    float mScale = 1;
    bool mIsMirror = false;
    float mOutlineWidth = 3;
    Rgba mOutline{40, 30, 40, 255};
};

}  // namespace AssetGen
