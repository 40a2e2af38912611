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

// What a renderer does with a draw list's steps. DrawList::play walks the
// list for every renderer, so the steps mean the same on each.
class DrawTarget {
public:
    virtual ~DrawTarget() = default;
    // A quad of the corners (bottom left, bottom right, top right, top left):
    // solid when texture is null, else the part u0..u1, v0..v1 of the texture
    // (rows from the top), tinted by color.
    virtual void drawQuad(const Vec2 corners[4], const Color4B& color, const Texture* texture, float u0,
                          float v0, float u1, float v1) = 0;
    virtual void drawText(const DrawCommand& command) = 0;
    virtual void pushClip(const Rect& clip) = 0;
    virtual void popClip() = 0;
};

// A clip in whole pixels of an output, rows from the top.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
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
    // The pixels a clip covers in an output of outputHeight rows at scale
    // pixels per point, within the enclosing clip when there is one.
    static PixelRect clipPixels(const Rect& clip, float scale, int outputHeight, const PixelRect* enclosing);
    const std::vector<DrawCommand>& getCommands() const { return mCommands; }
    void play(DrawTarget& target) const;

private:
    std::vector<DrawCommand> mCommands;
};

}  // namespace Engine
