/*
 * Computes the pixel rectangle of a banner's placeholder strip at the top or bottom edge of a
 * window.
 */
#include "Hosts/Desktop/AdStrip.h"

#include <cmath>

namespace Hosts {

AdStrip::Rect AdStrip::place(bool isTop, int width, int height, float scale) {
    Rect strip;
    // At scale 0.75 and height 720: strip 33, margin 3, bottom y 684.
    strip.h = static_cast<int>(std::floor(HEIGHT_POINTS * scale));
    const int margin = static_cast<int>(std::ceil(MARGIN_POINTS * scale));
    strip.w = width / 2;
    strip.x = width / 4;
    strip.y = isTop ? margin : height - margin - strip.h;
    return strip;
}

AdStrip::Rect AdStrip::placeAt(float y, float heightPoints, int width, int height, float scale) {
    return place(heightPoints > 0.0f && y < heightPoints / 2.0f, width, height, scale);
}

}  // namespace Hosts
