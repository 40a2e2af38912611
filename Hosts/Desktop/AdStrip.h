#pragma once

namespace Hosts {

// Where the desktop draws the placeholder strip of a shown ad banner: inside
// the window at every size, in the band a phone's banner takes at the top
// or the bottom edge, low enough that it covers no control of the menus
// (their lowest panel ends 53 points above the bottom).
class AdStrip {
public:
    // The strip's height and its gap to the window's edge, in design points.
    static constexpr float HEIGHT_POINTS = 44.0f;
    static constexpr float MARGIN_POINTS = 4.0f;

    struct Rect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    // A banner at the top edge or at the bottom one, in a window of the given
    // pixels drawn at scale pixels a design point.
    static Rect place(bool isTop, int width, int height, float scale);
    // A banner the game placed at a point (y in device points from the top,
    // of heightPoints): at the top when the point is in the upper half.
    static Rect placeAt(float y, float heightPoints, int width, int height, float scale);
};

}  // namespace Hosts
