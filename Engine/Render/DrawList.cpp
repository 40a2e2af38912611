/*
 * Works out the geometry of drawing steps and replays a recorded list on a renderer. A step's quad
 * is set from a node's transform by setQuad; textPixelSize and placeText later recover scale and
 * direction from those corners, so they need setQuad to have run. play hands the steps to a
 * DrawTarget in list order, which is also painting order and keeps clip pushes and pops nested as
 * recorded.
 */
#include "Engine/Render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/Texture.h"

namespace Engine {

// Transforming all four corners, not just two, keeps rotation and skew. The untransformed size is
// stored beside them because the scale can't be told from the corners alone.
void DrawList::setQuad(DrawCommand& command, const AffineTransform& transform, const Rect& local) {
    command.corners[0] = transform.apply({local.getMinX(), local.getMinY()});
    command.corners[1] = transform.apply({local.getMaxX(), local.getMinY()});
    command.corners[2] = transform.apply({local.getMaxX(), local.getMaxY()});
    command.corners[3] = transform.apply({local.getMinX(), local.getMaxY()});
    command.localSize = local.size;
}

int DrawList::textPixelSize(const DrawCommand& command, float pixelsPerPoint) {
    // The left edge's length gives the vertical scale even when the node is rotated. A local
    // height of 40 drawn 80 long is scale 2, so font size 20 at 1.5 pixels per point gives 60.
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
    // Unit vectors along the quad's own edges let the offsets below follow its rotation. A
    // collapsed edge falls back to the screen axis, avoiding a division by zero.
    const Vec2 ux = boxWidth > 0.0f ? ex * (1.0f / boxWidth) : Vec2(1, 0);
    const Vec2 uy = boxHeight > 0.0f ? ey * (1.0f / boxHeight) : Vec2(0, 1);
    // Centring a 120 wide text in a 200 wide box shifts it by 40. Text wider than the box gets a
    // negative offset and sticks out on both sides.
    const float ox = command.horizontalAlignment == 1   ? (boxWidth - width) / 2.0f
                     : command.horizontalAlignment == 2 ? boxWidth - width
                                                        : 0.0f;
    // Offsets count up from the bottom edge, so top alignment needs the full difference and bottom
    // alignment needs none.
    const float oy = command.verticalAlignment == 1   ? (boxHeight - height) / 2.0f
                     : command.verticalAlignment == 2 ? 0.0f
                                                      : boxHeight - height;
    const Vec2 base = origin + ux * ox + uy * oy;
    corners[0] = base;
    corners[1] = base + ux * width;
    corners[2] = base + ux * width + uy * height;
    corners[3] = base + uy * height;
}

PixelRect DrawList::clipPixels(const Rect& clip, float scale, int outputHeight, const PixelRect* enclosing) {
    PixelRect r;
    r.x = static_cast<int>(std::floor(clip.getMinX() * scale));
    // Flips the y axis: the clip's upper edge becomes the first pixel row. With 600 rows and scale
    // 2, an upper edge at 150 points lands on row 300.
    r.y = static_cast<int>(std::floor(static_cast<float>(outputHeight) - clip.getMaxY() * scale));
    r.w = static_cast<int>(std::ceil(clip.size.width * scale));
    r.h = static_cast<int>(std::ceil(clip.size.height * scale));
    if (enclosing != nullptr) {
        const int left = std::max(r.x, enclosing->x), top = std::max(r.y, enclosing->y);
        const int right = std::min(r.x + r.w, enclosing->x + enclosing->w);
        const int bottom = std::min(r.y + r.h, enclosing->y + enclosing->h);
        // Clips that don't overlap would give a negative size; it is held at 0. Spans 0 to 100 and
        // 150 to 200 give left 150, right 100, width 0.
        r = PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    r.w = std::max(0, r.w);
    r.h = std::max(0, r.h);
    return r;
}

void DrawList::play(DrawTarget& target) const {
    for (const DrawCommand& command : mCommands) {
        switch (command.kind) {
            case DrawCommand::Kind::RECT:
                target.drawQuad(command.corners, command.color, nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
                break;
            case DrawCommand::Kind::IMAGE: {
                if (command.texture == nullptr) break;
                const float w = static_cast<float>(command.texture->getPixelsWide());
                const float h = static_cast<float>(command.texture->getPixelsHigh());
                if (w <= 0.0f || h <= 0.0f) break;
                // An empty source means the whole texture.
                Rect s = command.source;
                if (s.size.width <= 0.0f || s.size.height <= 0.0f) s = Rect(0, 0, w, h);
                // Pixel edges become fractions of the texture: 64 to 128 in a 256 wide one is 0.25
                // to 0.5.
                target.drawQuad(command.corners, command.color, command.texture, s.getMinX() / w,
                                s.getMinY() / h, s.getMaxX() / w, s.getMaxY() / h);
                break;
            }
            case DrawCommand::Kind::TEXT:
                target.drawText(command);
                break;
            case DrawCommand::Kind::CLIP_PUSH:
                target.pushClip(command.clip);
                break;
            case DrawCommand::Kind::CLIP_POP:
                target.popClip();
                break;
        }
    }
}

}  // namespace Engine
