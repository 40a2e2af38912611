/*
 * Draws antialiased shapes into a row-by-row buffer of four bytes per pixel. A shape method works
 * out a bounding box and a signed distance function and passes both to fill or fillShaded, which
 * samples pixel centres, turns distance into coverage and has blend composite the colour. Simpler
 * shapes forward to more general ones, so a circle ends as a rotated ellipse. The calls share only
 * the pixel buffer, so their order is the layer order, later ones on top.
 */
#include "AssetGen/Drawing/Canvas.h"

namespace AssetGen {

namespace {

// Rounds before clamping, so an overshoot such as 255.6 gives 255 instead of wrapping round to 0.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255)); }

// Smallest box around the points, widened by grow on each side. An empty list leaves it inverted
// (x0 above x1), so the fill visits no pixel; 1e9 still fits the int that fillShaded casts to.
void bounds(const std::vector<Point>& points, float grow, float* x0, float* y0, float* x1, float* y1) {
    *x0 = *y0 = 1e9f;
    *x1 = *y1 = -1e9f;
    for (const Point& p : points) {
        *x0 = std::min(*x0, p.x);
        *y0 = std::min(*y0, p.y);
        *x1 = std::max(*x1, p.x);
        *y1 = std::max(*y1, p.y);
    }
    *x0 -= grow;
    *y0 -= grow;
    *x1 += grow;
    *y1 += grow;
}

}  // namespace

// Narrows without clamping, so the arguments must lie in 0 to 255; 256 would wrap to 0.
Rgba rgb(int r, int g, int b, int a) {
    return Rgba{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                static_cast<uint8_t>(a)};
}

Rgba mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The differences are taken as int and may be negative: from 200 to 100 at t = 0.25 gives 175.
    // Alpha is mixed like the colours.
    return Rgba{toByte(a.r + (b.r - a.r) * t), toByte(a.g + (b.g - a.g) * t), toByte(a.b + (b.b - a.b) * t),
                toByte(a.a + (b.a - a.a) * t)};
}

// Mixes towards black of the same alpha, so opacity stays as it was; amount 0.2 turns 200 into
// 160.
Rgba darker(Rgba c, float amount) { return mix(c, rgb(0, 0, 0, c.a), amount); }

Rgba lighter(Rgba c, float amount) { return mix(c, rgb(255, 255, 255, c.a), amount); }

Rgba withAlpha(Rgba c, int a) {
    c.a = static_cast<uint8_t>(std::clamp(a, 0, 255));
    return c;
}

// Starts as transparent black. The cast makes the whole size product run in size_t rather than
// int.
Canvas::Canvas(int width, int height)
    : mWidth(width), mHeight(height), mPixels(static_cast<size_t>(width) * height * 4, 0) {}

// Source-over compositing on straight alpha. Pixels outside the picture are dropped, so callers
// such as draw need no clipping of their own.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return;
    }
    uint8_t* p = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
    float sa = c.a / 255.0f * coverage;
    // Besides saving work, this keeps oa above zero for the division below.
    if (sa <= 0.0f) {
        return;
    }
    float da = p[3] / 255.0f;
    float oa = sa + da * (1.0f - sa);
    // Each colour is weighted by its own alpha, then divided by the resulting alpha to stay
    // straight. White at coverage 0.5 over opaque black gives 127.5, stored as 128; over a
    // transparent pixel the source colour is kept unchanged, so soft edges do not darken.
    auto channel = [&](uint8_t s, uint8_t d) { return toByte((s * sa + d * da * (1.0f - sa)) / oa); };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = toByte(oa * 255.0f);
}

Rgba Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return Rgba{0, 0, 0, 0};
    }
    const uint8_t* p = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

void Canvas::clear(Rgba c) {
    for (size_t i = 0; i < mPixels.size(); i += 4) {
        mPixels[i] = c.r;
        mPixels[i + 1] = c.g;
        mPixels[i + 2] = c.b;
        mPixels[i + 3] = c.a;
    }
}

float distanceRoundRect(float px, float py, float x, float y, float w, float h, float radius) {
    // A larger radius would make the straight sides negative; at half the shorter side the ends
    // become full half circles.
    radius = std::min(radius, std::min(w, h) * 0.5f);
    float cx = x + w * 0.5f;
    float cy = y + h * 0.5f;
    // Symmetry folds the point into one quadrant. qx and qy are then measured from the box that
    // the corner circle centres span.
    float qx = std::fabs(px - cx) - (w * 0.5f - radius);
    float qy = std::fabs(py - cy) - (h * 0.5f - radius);
    float ox = std::max(qx, 0.0f);
    float oy = std::max(qy, 0.0f);
    // The root counts outside that inner box, the min term inside it. For a 10 by 10 square with
    // radius 0, the centre gives -5 and a point 3 right of the right edge gives 3.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float distanceSegment(float px, float py, float x0, float y0, float x1, float y1) {
    float dx = x1 - x0;
    float dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    // Position of the nearest point along the segment, held to its ends, which is what rounds line
    // caps. A segment of no length uses its start point, so a stroke of it is a round dot.
    float t = len2 > 0.0f ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    float ex = px - (x0 + dx * t);
    float ey = py - (y0 + dy * t);
    return std::sqrt(ex * ex + ey * ey);
}

float distancePolygon(float px, float py, const std::vector<Point>& points) {
    float best = 1e9f;
    bool inside = false;
    size_t n = points.size();
    // j trails i and starts at the last point, which closes the polygon. With no points the loop
    // does not run and the result is 1e9, far outside.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        best = std::min(best, distanceSegment(px, py, a.x, a.y, b.x, b.y));
        // Even-odd test with a ray to the right, so doubly covered areas count as outside. The
        // uneven comparison counts a vertex shared by two edges once and skips level edges, which
        // would otherwise divide by zero.
        if (((a.y > py) != (b.y > py)) && (px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

void Canvas::fillRect(float x, float y, float w, float h, Rgba c) { fillRoundRect(x, y, w, h, 0.0f, c); }

void Canvas::fillRoundRect(float x, float y, float w, float h, float radius, Rgba c) {
    fill(
        x, y, x + w, y + h, [=](float px, float py) { return distanceRoundRect(px, py, x, y, w, h, radius); },
        c);
}

void Canvas::fillRoundRectGradient(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom) {
    fillShaded(
        x, y, x + w, y + h, [=](float px, float py) { return distanceRoundRect(px, py, x, y, w, h, radius); },
        [=](float, float py) { return mix(top, bottom, (py - y) / std::max(1.0f, h)); });
}

void Canvas::fillCircle(float cx, float cy, float r, Rgba c) { fillEllipse(cx, cy, r, r, c); }

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    fillEllipseRotated(cx, cy, rx, ry, 0.0f, c);
}

// Both radii must be above zero, because the distance divides by them.
void Canvas::fillEllipseRotated(float cx, float cy, float rx, float ry, float degrees, Rgba c) {
    float a = degrees * 3.14159265f / 180.0f;
    float ca = std::cos(a);
    float sa = std::sin(a);
    // A square of the larger radius covers the ellipse at every angle.
    float extent = std::max(rx, ry);
    fill(
        cx - extent, cy - extent, cx + extent, cy + extent,
        [=](float px, float py) {
            float dx = px - cx;
            float dy = py - cy;
            // Turns the sample back by the angle, so that the ellipse lies along its own axes.
            float u = dx * ca + dy * sa;
            float v = -dx * sa + dy * ca;
            // Scaled distance: exact for circles, close enough for ellipses.
            float k = std::sqrt((u * u) / (rx * rx) + (v * v) / (ry * ry));
            // At the centre the gradient below would be 0 divided by 0.
            if (k <= 0.0f) {
                return -std::min(rx, ry);
            }
            float gu = u / (rx * rx);
            float gv = v / (ry * ry);
            float grad = std::sqrt(gu * gu + gv * gv) / k;
            // Dividing by the slope of k turns the scaled value into pixels. For radius 10 and a
            // point 12 away, k is 1.2 and the slope 0.1, giving 2.
            return (k - 1.0f) / std::max(grad, 1e-6f);
        },
        c);
}

void Canvas::fillRing(float cx, float cy, float outer, float inner, Rgba c) {
    fill(
        cx - outer, cy - outer, cx + outer, cy + outer,
        [=](float px, float py) {
            float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
            // Inside the outer circle and outside the inner one at once: with radii 10 and 6,
            // distance 8 gives -2 and distance 4 gives 2.
            return std::max(d - outer, inner - d);
        },
        c);
}

void Canvas::strokeLine(float x0, float y0, float x1, float y1, float width, Rgba c) {
    float r = width * 0.5f;
    fill(
        std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
        [=](float px, float py) { return distanceSegment(px, py, x0, y0, x1, y1) - r; }, c);
}

void Canvas::strokePolyline(const std::vector<Point>& points, float width, Rgba c) {
    if (points.size() < 2) {
        return;
    }
    float r = width * 0.5f;
    float x0, y0, x1, y1;
    bounds(points, r, &x0, &y0, &x1, &y1);
    fill(
        x0, y0, x1, y1,
        [&](float px, float py) {
            float best = 1e9f;
            for (size_t i = 1; i < points.size(); ++i) {
                // Taking the nearest segment paints the whole line in one pass, so a translucent
                // colour does not double up at the joints.
                best = std::min(best, distanceSegment(px, py, points[i - 1].x, points[i - 1].y, points[i].x,
                                                      points[i].y));
            }
            return best - r;
        },
        c);
}

void Canvas::fillPolygon(const std::vector<Point>& points, Rgba c) {
    float x0, y0, x1, y1;
    bounds(points, 1.0f, &x0, &y0, &x1, &y1);
    fill(
        x0, y0, x1, y1, [&](float px, float py) { return distancePolygon(px, py, points); }, c);
}

void Canvas::fillPolygonOutlined(const std::vector<Point>& points, Rgba fillColour, Rgba outline,
                                 float width) {
    float x0, y0, x1, y1;
    bounds(points, width + 1.0f, &x0, &y0, &x1, &y1);
    // Paints the whole grown shape, not just a rim, so it must come before the fill and shows
    // through a translucent one.
    fill(
        x0, y0, x1, y1, [&](float px, float py) { return distancePolygon(px, py, points) - width; }, outline);
    fillPolygon(points, fillColour);
}

void Canvas::fillVerticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom) {
    fillRoundRectGradient(x, y, w, h, 0.0f, top, bottom);
}

void Canvas::fillStar(float cx, float cy, float outer, float inner, float degrees, Rgba c) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        // Ten corners 36 degrees apart alternate between the radii. The -90 puts the first tip at
        // the top, and positive degrees turn clockwise on screen.
        float a = (degrees - 90.0f + 36.0f * i) * 3.14159265f / 180.0f;
        points.push_back(Point{cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    fillPolygon(points, c);
}

void Canvas::draw(const Canvas& other, int x, int y) {
    for (int sy = 0; sy < other.mHeight; ++sy) {
        for (int sx = 0; sx < other.mWidth; ++sx) {
            Rgba c = other.get(sx, sy);
            if (c.a > 0) {
                blend(x + sx, y + sy, c, 1.0f);
            }
        }
    }
}

void Canvas::flipHorizontal() {
    for (int y = 0; y < mHeight; ++y) {
        // Stops halfway, since going on would swap the pixels back; with width 5, column 2 stays
        // in place.
        for (int x = 0; x < mWidth / 2; ++x) {
            uint8_t* a = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
            uint8_t* b = &mPixels[(static_cast<size_t>(y) * mWidth + (mWidth - 1 - x)) * 4];
            for (int k = 0; k < 4; ++k) {
                std::swap(a[k], b[k]);
            }
        }
    }
}

}  // namespace AssetGen
