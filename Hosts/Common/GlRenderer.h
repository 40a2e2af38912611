#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Render/DrawList.h"

namespace Hosts {

// Where the renderer takes the texture of a text from: the browser's canvas
// in a page, a font library on a host that has one.
class GlTextSource {
public:
    struct Texture {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };

    virtual ~GlTextSource() = default;
    // The text in white (the draw tints it); null when the text has nothing
    // to draw.
    virtual const Texture* get(const std::string& text, int pixelSize, int alignment) = 0;
    // Around each frame drawn, so that a source can drop the texts the last
    // frames did not ask for.
    virtual void beginFrame() {}
    virtual void endFrame() {}
};

// Draws the engine's draw list with OpenGL ES 2.0 calls only (WebGL 1 in the
// browser, an ES 2 or 2.1 context on the desktop, so a phone's GLES host can
// take it as it is): textured and solid quads batched per texture, scissor
// clips, straight-alpha blending only where a quad is not opaque. It draws into whatever framebuffer is bound
// and makes no call of a platform: the host owns the context.
class GlRenderer : private Engine::DrawTarget {
public:
    explicit GlRenderer(GlTextSource& text);
    ~GlRenderer();
    bool init();

    // One frame into the current framebuffer of outputWidth x outputHeight
    // pixels, at scale pixels per design point.
    void render(const Engine::DrawList& list, int outputWidth, int outputHeight, float scale);
    // Quads drawn in the last frame (the figure of the frame benchmark).
    int getQuadCount() const { return mQuadCount; }
    // Draw calls made in the last frame.
    int getDrawCallCount() const { return static_cast<int>(mBatches.size()); }

private:
    struct Vertex {
        float x, y, u, v;
        unsigned char r, g, b, a;
    };
    void drawQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color, const Engine::Texture* texture,
                  float u0, float v0, float u1, float v1) override;
    void drawText(const Engine::DrawCommand& command) override;
    void pushClip(const Engine::Rect& clip) override;
    void popClip() override;

    // What the drawing skips or draws without blending: a software
    // rasteriser (llvmpipe, SwiftShader) pays for every pixel it blends.
    struct Uploaded {
        GLuint texture = 0;
        int width = 0, height = 0;
        // The box of texels that are not fully clear, right and bottom
        // excluded; empty when the whole picture is clear.
        int left = 0, top = 0, right = 0, bottom = 0;
        // Runs of rows whose every texel is opaque, the end excluded.
        std::vector<std::pair<int, int>> opaqueRows;
    };
    const Uploaded* textureFor(const Engine::Texture* texture);
    // A quad of a picture cut to the texels that show, with the opaque rows
    // drawn apart without blending.
    void addPictureQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color, const Uploaded& picture,
                        float u0, float v0, float u1, float v1);
    void addQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color, GLuint texture, bool isBlended,
                 float u0, float v0, float u1, float v1);
    // The frame's vertices go up in one buffer and its batches are drawn
    // from it: a GL call costs the more, the more of them a frame makes (on
    // a software rasteriser behind a browser's command buffer, several
    // milliseconds for a few hundred).
    void submit();

    // A run of quads drawn with one call: the same texture, blending and clip.
    struct Batch {
        GLint first = 0;
        GLsizei count = 0;
        GLuint texture = 0;
        bool isBlended = true;
        // In mClipRects; -1 unclipped.
        int clip = -1;
    };

    GlTextSource& mText;
    GLuint mProgram = 0;
    GLuint mBuffer = 0;
    GLuint mWhite = 0;
    GLint mAttribPosition = -1, mAttribTexCoord = -1, mAttribColor = -1, mUniformSampler = -1,
          mUniformSize = -1;
    std::unordered_map<unsigned int, Uploaded> mTextures;
    std::vector<Vertex> mVertices;
    std::vector<Batch> mBatches;
    // The clips open now (indices in mClipRects), and every clip of the frame.
    std::vector<int> mClips;
    std::vector<Engine::PixelRect> mClipRects;
    int mWidth = 0, mHeight = 0;
    float mScale = 1.0f;
    int mQuadCount = 0;
    // The frame's first fill: a clear of mClearColor, unless a picture
    // covering the screen hides it.
    bool mIsClearHidden = false;
    Engine::Color4B mClearColor;
};

}  // namespace Hosts
