/*
 * Turns parts given in a local y-up frame into canvas shapes. Positions go through map and ellipse
 * angles through mapAngle, while sizes are multiplied by the scale; outlined parts are painted
 * first in the outline colour, slightly larger, then in their own. Rotation, mirror, scale, offset
 * and outline persist between calls, so they must be set before the parts they should affect.
 */
#include "AssetGen/Drawing/Pen.h"

#include <cmath>

namespace AssetGen {

Pen::Pen(Canvas* canvas, float originX, float originY)
    : mpCanvas(canvas), mOriginX(originX), mOriginY(originY) {}

void Pen::setRotation(float degrees) {
    mDegrees = degrees;
    float a = degrees * 3.14159265f / 180.0f;
    mCos = std::cos(a);
    mSin = std::sin(a);
}

void Pen::setOutline(float width, Rgba colour) {
    mOutlineWidth = width;
    mOutline = colour;
}

void Pen::setOffset(float x, float y) {
    mOffsetX = x;
    mOffsetY = y;
}

// The order matters: offset and mirror act before the rotation, so mirroring does not reverse the
// turn. With origin (50, 100), scale 2 and no rotation or offset, (3, 10) lands on (56, 80), or on
// (44, 80) when mirrored.
Point Pen::map(float x, float y) const {
    x += mOffsetX;
    y += mOffsetY;
    if (mIsMirror) {
        x = -x;
    }
    // Counter-clockwise rotation in the y-up frame.
    float rx = x * mCos - y * mSin;
    float ry = x * mSin + y * mCos;
    return Point{mOriginX + rx * mScale, mOriginY - ry * mScale};
}

float Pen::mapAngle(float degrees) const {
    // Canvas ellipses turn clockwise on screen (y down); local angles turn
    // counter-clockwise in the y-up frame.
    float local = mIsMirror ? 180.0f - degrees : degrees;
    // Mirrored, a local 30 degrees becomes 150; with a rotation of 10 the canvas gets -160.
    return -(local + mDegrees);
}

void Pen::circle(float x, float y, float r, Rgba c) { ellipse(x, y, r, r, 0.0f, c); }

void Pen::ellipse(float x, float y, float rx, float ry, float degrees, Rgba c) {
    Point p = map(x, y);
    float a = mapAngle(degrees);
    if (mOutlineWidth > 0) {
        // The outline width is in canvas pixels and is not scaled, so it stays equally thick at
        // every scale.
        mpCanvas->fillEllipseRotated(p.x, p.y, rx * mScale + mOutlineWidth, ry * mScale + mOutlineWidth, a,
                                     mOutline);
    }
    mpCanvas->fillEllipseRotated(p.x, p.y, rx * mScale, ry * mScale, a, c);
}

void Pen::limb(float x0, float y0, float x1, float y1, float width, Rgba c) {
    Point a = map(x0, y0);
    Point b = map(x1, y1);
    if (mOutlineWidth > 0) {
        // Twice the outline, because a stroke's width spans both sides.
        mpCanvas->strokeLine(a.x, a.y, b.x, b.y, width * mScale + mOutlineWidth * 2, mOutline);
    }
    mpCanvas->strokeLine(a.x, a.y, b.x, b.y, width * mScale, c);
}

void Pen::polygon(const std::vector<Point>& points, Rgba c) {
    std::vector<Point> mapped;
    for (const Point& p : points) {
        mapped.push_back(map(p.x, p.y));
    }
    if (mOutlineWidth > 0) {
        mpCanvas->fillPolygonOutlined(mapped, c, mOutline, mOutlineWidth);
    } else {
        mpCanvas->fillPolygon(mapped, c);
    }
}

void Pen::dot(float x, float y, float r, Rgba c) { dotEllipse(x, y, r, r, 0.0f, c); }

void Pen::dotEllipse(float x, float y, float rx, float ry, float degrees, Rgba c) {
    Point p = map(x, y);
    mpCanvas->fillEllipseRotated(p.x, p.y, rx * mScale, ry * mScale, mapAngle(degrees), c);
}

void Pen::line(float x0, float y0, float x1, float y1, float width, Rgba c) {
    Point a = map(x0, y0);
    Point b = map(x1, y1);
    mpCanvas->strokeLine(a.x, a.y, b.x, b.y, width * mScale, c);
}

void Pen::flatPolygon(const std::vector<Point>& points, Rgba c) {
    std::vector<Point> mapped;
    for (const Point& p : points) {
        mapped.push_back(map(p.x, p.y));
    }
    mpCanvas->fillPolygon(mapped, c);
}

void Pen::star(float x, float y, float outer, float inner, Rgba c) {
    Point p = map(x, y);
    if (mOutlineWidth > 0) {
        // Tips get more extra radius than notches, as growing a radius moves the slanted edges
        // outwards by less. The mirror is ignored, since an unrotated star is symmetric.
        mpCanvas->fillStar(p.x, p.y, outer * mScale + mOutlineWidth * 1.6f, inner * mScale + mOutlineWidth,
                           -mDegrees, mOutline);
    }
    mpCanvas->fillStar(p.x, p.y, outer * mScale, inner * mScale, -mDegrees, c);
}

}  // namespace AssetGen
