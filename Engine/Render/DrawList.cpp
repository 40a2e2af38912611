/*
 * Computes the geometry of drawing steps: a node's local rectangle becomes a transformed quad, and
 * text is later sized and placed from that quad. setQuad has to fill the command first, because
 * both text helpers work from the stored corners.
 */
#include "Engine/Render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void DrawList::setQuad(DrawCommand& command, const AffineTransform& transform, const Rect& local) {
    command.corners[0] = transform.apply({local.getMinX(), local.getMinY()});
    command.corners[1] = transform.apply({local.getMaxX(), local.getMinY()});
    command.corners[2] = transform.apply({local.getMaxX(), local.getMaxY()});
    command.corners[3] = transform.apply({local.getMinX(), local.getMaxY()});
    command.localSize = local.size;
}

int DrawList::textPixelSize(const DrawCommand& command, float pixelsPerPoint) {
    // The length of the left edge gives the vertical scale whatever the rotation. A local height
    // of 20 drawn 40 long is scale 2, so font size 12 at 1.5 pixels per point gives 36.
    const float boxHeight = (command.corners[3] - command.corners[0]).length();
    const float nodeScale = command.localSize.height > 0.0f ? boxHeight / command.localSize.height : 1.0f;
    if (nodeScale <= 0.0f) return 0;
    return std::max(1, static_cast<int>(std::lround(command.fontSize * nodeScale * pixelsPerPoint)));
}

void DrawList::placeText(const DrawCommand& command, float width, float height, Vec2 corners[4]) {
    const Vec2 origin = command.corners[0];
    const Vec2 ex = command.corners[1] - origin;
    const Vec2 ey = command.corners[3] - origin;
    const float boxWidth = ex.length();
    const float boxHeight = ey.length();
    // Unit vectors along the bottom and left edges make the text follow the node's rotation; an
    // edge of zero length has no direction, so the upright axis stands in.
    const Vec2 ux = boxWidth > 0.0f ? ex * (1.0f / boxWidth) : Vec2(1, 0);
    const Vec2 uy = boxHeight > 0.0f ? ey * (1.0f / boxHeight) : Vec2(0, 1);
    const float ox = command.horizontalAlignment == 1   ? (boxWidth - width) / 2.0f
                     : command.horizontalAlignment == 2 ? boxWidth - width
                                                        : 0.0f;
    // The offset counts up from the bottom edge: text 20 high in a box of 100 starts at 80 for
    // top, 40 for centre and 0 for bottom.
    const float oy = command.verticalAlignment == 1   ? (boxHeight - height) / 2.0f
                     : command.verticalAlignment == 2 ? 0.0f
                                                      : boxHeight - height;
    const Vec2 base = origin + ux * ox + uy * oy;
    corners[0] = base;
    corners[1] = base + ux * width;
    corners[2] = base + ux * width + uy * height;
    corners[3] = base + uy * height;
}

}  // namespace Engine
