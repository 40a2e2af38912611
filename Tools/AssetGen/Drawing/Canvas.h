#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace AssetGen {

// A colour with straight (not premultiplied) alpha.
struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

Rgba rgb(int r, int g, int b, int a = 255);
// Mixes two colours; t = 0 gives a, t = 1 gives b.
Rgba mix(Rgba a, Rgba b, float t);
Rgba darker(Rgba c, float amount);
Rgba lighter(Rgba c, float amount);
Rgba withAlpha(Rgba c, int a);

struct Point {
    float x = 0;
    float y = 0;
};

// An RGBA picture with antialiased drawing. Coordinates are in pixels with y
// growing downwards; shapes are drawn from signed distances so that edges stay
// smooth at any size.
class Canvas {
public:
    Canvas(int width, int height);

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    const std::vector<uint8_t>& getPixels() const { return mPixels; }

    // Blends a colour over one pixel with the given coverage (0 to 1).
    void blend(int x, int y, Rgba c, float coverage);
    Rgba get(int x, int y) const;

    // Fills every pixel of the box whose distance (negative inside) is below
    // zero, with one pixel of soft edge. colourAt gives the colour per pixel.
    template <class Distance, class Shader>
    void fillShaded(float x0, float y0, float x1, float y1, Distance distance, Shader colourAt) {
        int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
        int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        int ix1 = std::min(mWidth - 1, static_cast<int>(std::ceil(x1)) + 1);
        int iy1 = std::min(mHeight - 1, static_cast<int>(std::ceil(y1)) + 1);
        for (int y = iy0; y <= iy1; ++y) {
            for (int x = ix0; x <= ix1; ++x) {
                float px = static_cast<float>(x) + 0.5f;
                float py = static_cast<float>(y) + 0.5f;
                float d = distance(px, py);
                float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (coverage > 0.0f) {
                    blend(x, y, colourAt(px, py), coverage);
                }
            }
        }
    }

    template <class Distance>
    void fill(float x0, float y0, float x1, float y1, Distance distance, Rgba c) {
        fillShaded(x0, y0, x1, y1, distance, [c](float, float) { return c; });
    }

    void clear(Rgba c);
    void fillRect(float x, float y, float w, float h, Rgba c);
    void fillRoundRect(float x, float y, float w, float h, float radius, Rgba c);
    // Rounded rectangle with a vertical gradient from top to bottom.
    void fillRoundRectGradient(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom);
    void fillCircle(float cx, float cy, float r, Rgba c);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    // Ellipse rotated by the given angle in degrees.
    void fillEllipseRotated(float cx, float cy, float rx, float ry, float degrees, Rgba c);
    void fillRing(float cx, float cy, float outer, float inner, Rgba c);
    // A thick line with round ends.
    void strokeLine(float x0, float y0, float x1, float y1, float width, Rgba c);
    void strokePolyline(const std::vector<Point>& points, float width, Rgba c);
    void fillPolygon(const std::vector<Point>& points, Rgba c);
    // Polygon grown by the given outline width in another colour first.
    void fillPolygonOutlined(const std::vector<Point>& points, Rgba fillColour, Rgba outline, float width);
    void fillVerticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom);
    // A five-pointed star.
    void fillStar(float cx, float cy, float outer, float inner, float degrees, Rgba c);
    // Draws another canvas over this one at an integer offset.
    void draw(const Canvas& other, int x, int y);
    // Mirrors the picture left to right.
    void flipHorizontal();

private:
    int mWidth;
    int mHeight;
    std::vector<uint8_t> mPixels;
};

// Distance helpers (negative inside).
float distanceRoundRect(float px, float py, float x, float y, float w, float h, float radius);
float distanceSegment(float px, float py, float x0, float y0, float x1, float y1);
float distancePolygon(float px, float py, const std::vector<Point>& points);

}  // namespace AssetGen
