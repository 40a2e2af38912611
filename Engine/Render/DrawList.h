#pragma once

#include <string>
#include <vector>

#include "Engine/Base/Types.h"

namespace Engine {

class Texture;

// One drawing step in design coordinates (origin bottom left, y up). The
// desktop host turns these into renderer calls; nothing here knows SDL.
struct DrawCommand {
    enum class Kind {
        RECT,       // solid quad: corners, colour
        IMAGE,      // textured quad: corners, texture, source rectangle in pixels, tint
        TEXT,       // text laid out in the quad: string, font, size, alignment, colour
        CLIP_PUSH,  // intersect the clip with the axis-aligned rectangle `clip`
        CLIP_POP,
    };
    Kind kind = Kind::RECT;
    // Corners of the quad after the node's world transform: bottom left,
    // bottom right, top right, top left.
    Vec2 corners[4];
    // Size of the quad before the transform (so the host can tell the
    // node's scale, e.g. to pick a font size).
    Size localSize;
    Color4B color;  // tint and opacity (opacity already cascaded)
    const Texture* texture = nullptr;
    Rect source;  // pixels of the texture, origin top left
    std::string text;
    std::string fontName;
    float fontSize = 0.0f;
    int horizontalAlignment = 0;  // 0 left, 1 centre, 2 right
    int verticalAlignment = 0;    // 0 top, 1 centre, 2 bottom
    Rect clip;
};

// The flat list of drawing steps built from the node tree for one frame.
class DrawList {
public:
    void clear() { mCommands.clear(); }
    DrawCommand& add(DrawCommand::Kind kind) {
        mCommands.emplace_back();
        mCommands.back().kind = kind;
        return mCommands.back();
    }
    // A quad of the given local rectangle under the transform.
    static void setQuad(DrawCommand& command, const AffineTransform& transform, const Rect& local);
    // A text step's font size in pixels at the node's scale, for the host's
    // pixels per point; 0 when the node is scaled to nothing.
    static int textPixelSize(const DrawCommand& command, float pixelsPerPoint);
    // The corners of a text picture of width x height points placed in a
    // text step's quad by its alignment.
    static void placeText(const DrawCommand& command, float width, float height, Vec2 corners[4]);
    const std::vector<DrawCommand>& getCommands() const { return mCommands; }

private:
    std::vector<DrawCommand> mCommands;
};

}  // namespace Engine
