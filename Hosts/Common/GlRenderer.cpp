#include "Hosts/Common/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Engine/Base/Log.h"
#include "Engine/Render/Texture.h"

namespace Hosts {

namespace {
// Positions arrive in pixels (origin top left) and go to clip space here.
const char* VERTEX_SHADER = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec2 uSize;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPosition.x / uSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uSize.y * 2.0, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";
// The precision line is only ES's: a 2.1 context's GLSL 1.10 has none.
const char* FRAGMENT_SHADER = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D uSampler;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uSampler, vTexCoord) * vColor;
}
)";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {0};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Engine::Log::write(Engine::Log::Priority::ERROR, Engine::Log::DEFAULT_TAG, "shader: %s", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Below this many pixels on the screen an opaque part of a picture is not
// drawn apart: a draw call costs about as much as blending that many.
constexpr float MIN_OPAQUE_PIXELS = 128.0f * 128.0f;

GLuint upload(int width, int height, const unsigned char* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Pictures of any size: no mipmaps and clamped edges, as GLES2 asks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}
}  // namespace

GlRenderer::GlRenderer(GlTextSource& text) : mText(text) {}

GlRenderer::~GlRenderer() {
    for (auto& entry : mTextures) glDeleteTextures(1, &entry.second.texture);
    if (mWhite != 0) glDeleteTextures(1, &mWhite);
    if (mBuffer != 0) glDeleteBuffers(1, &mBuffer);
    if (mProgram != 0) glDeleteProgram(mProgram);
}

bool GlRenderer::init() {
    GLuint vertex = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (vertex == 0 || fragment == 0) return false;
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vertex);
    glAttachShader(mProgram, fragment);
    glLinkProgram(mProgram);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &ok);
    if (!ok) return false;
    mAttribPosition = glGetAttribLocation(mProgram, "aPosition");
    mAttribTexCoord = glGetAttribLocation(mProgram, "aTexCoord");
    mAttribColor = glGetAttribLocation(mProgram, "aColor");
    mUniformSampler = glGetUniformLocation(mProgram, "uSampler");
    mUniformSize = glGetUniformLocation(mProgram, "uSize");
    glGenBuffers(1, &mBuffer);
    const unsigned char white[4] = {255, 255, 255, 255};
    mWhite = upload(1, 1, white);
    return true;
}

const GlRenderer::Uploaded* GlRenderer::textureFor(const Engine::Texture* texture) {
    auto it = mTextures.find(texture->getId());
    if (it != mTextures.end()) return it->second.texture != 0 ? &it->second : nullptr;
    const Engine::Data& pixels = texture->getPixels();
    Uploaded uploaded;
    uploaded.width = texture->getPixelsWide();
    uploaded.height = texture->getPixelsHigh();
    uploaded.texture = upload(uploaded.width, uploaded.height, pixels.data());
    uploaded.left = uploaded.width;
    uploaded.top = uploaded.height;
    for (int y = 0; y < uploaded.height; ++y) {
        const unsigned char* row = pixels.data() + static_cast<size_t>(y) * uploaded.width * 4;
        bool isOpaque = true;
        for (int x = 0; x < uploaded.width; ++x) {
            const unsigned char alpha = row[x * 4 + 3];
            isOpaque = isOpaque && alpha == 255;
            if (alpha == 0) continue;
            uploaded.left = std::min(uploaded.left, x);
            uploaded.right = std::max(uploaded.right, x + 1);
            uploaded.top = std::min(uploaded.top, y);
            uploaded.bottom = y + 1;
        }
        if (!isOpaque) continue;
        if (!uploaded.opaqueRows.empty() && uploaded.opaqueRows.back().second == y) {
            uploaded.opaqueRows.back().second = y + 1;
        } else {
            uploaded.opaqueRows.emplace_back(y, y + 1);
        }
    }
    return &(mTextures[texture->getId()] = uploaded);
}

void GlRenderer::addPictureQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color,
                                const Uploaded& picture, float u0, float v0, float u1, float v1) {
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    // Linear filtering reaches half a texel beyond each texel: one texel
    // of margin keeps every pixel that can show.
    const float x0 = std::max(u0 * w, static_cast<float>(picture.left - 1));
    const float x1 = std::min(u1 * w, static_cast<float>(picture.right + 1));
    const float y0 = std::max(v0 * h, static_cast<float>(picture.top - 1));
    const float y1 = std::min(v1 * h, static_cast<float>(picture.bottom + 1));
    if (x0 >= x1 || y0 >= y1) return;
    // The point of the quad at texel (x, y), by the same mapping as the whole
    // quad's, so that pieces meet exactly.
    auto at = [&](float x, float y) {
        const float s = (x - u0 * w) / ((u1 - u0) * w), t = (y - v0 * h) / ((v1 - v0) * h);
        const Engine::Vec2 top = corners[3] * (1.0f - s) + corners[2] * s;
        const Engine::Vec2 bottom = corners[0] * (1.0f - s) + corners[1] * s;
        return top * (1.0f - t) + bottom * t;
    };
    auto piece = [&](float top, float bottom, bool isBlended) {
        if (top >= bottom) return;
        const Engine::Vec2 cut[4] = {at(x0, bottom), at(x1, bottom), at(x1, top), at(x0, top)};
        addQuad(cut, color, picture.texture, isBlended, x0 / w, top / h, x1 / w, bottom / h);
    };
    // The longest run of opaque rows, a texel in from each end, drawn apart
    // when it covers enough pixels to be worth two more draws: a small
    // picture blended whole keeps its neighbours' batch.
    const float pixelsWide = (corners[1] - corners[0]).length() * mScale / ((u1 - u0) * w);
    const float pixelsHigh = (corners[3] - corners[0]).length() * mScale / ((v1 - v0) * h);
    const float minRows = MIN_OPAQUE_PIXELS / std::max(1e-6f, (x1 - x0) * pixelsWide * pixelsHigh);
    float opaqueTop = y1, opaqueBottom = y1;
    if (color.a == 255) {
        for (const auto& run : picture.opaqueRows) {
            const float top = std::max(y0, static_cast<float>(run.first + 1));
            const float bottom = std::min(y1, static_cast<float>(run.second - 1));
            if (bottom - top >= std::max(4.0f, minRows) && bottom - top > opaqueBottom - opaqueTop) {
                opaqueTop = top;
                opaqueBottom = bottom;
            }
        }
    }
    piece(y0, opaqueTop, true);
    piece(opaqueTop, opaqueBottom, false);
    piece(opaqueBottom, y1, true);
}

void GlRenderer::addQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color, GLuint texture,
                         bool isBlended, float u0, float v0, float u1, float v1) {
    const int clip = mClips.empty() ? -1 : mClips.back();
    auto pixel = [this](const Engine::Vec2& p, float u, float v, const Engine::Color4B& c) {
        return Vertex{p.x * mScale, static_cast<float>(mHeight) - p.y * mScale, u, v, c.r, c.g, c.b, c.a};
    };
    // Corners are bottom left, bottom right, top right, top left; texture
    // rows run from the top.
    const Vertex a = pixel(corners[0], u0, v1, color);
    const Vertex b = pixel(corners[1], u1, v1, color);
    const Vertex c = pixel(corners[2], u1, v0, color);
    const Vertex d = pixel(corners[3], u0, v0, color);
    // Nothing of a quad wholly outside the screen or its clip is drawn; a
    // world's panels reach well past the screen's edges.
    Engine::PixelRect box{0, 0, mWidth, mHeight};
    if (clip >= 0) box = mClipRects[static_cast<size_t>(clip)];
    if (std::max({a.x, b.x, c.x, d.x}) <= static_cast<float>(box.x) ||
        std::min({a.x, b.x, c.x, d.x}) >= static_cast<float>(box.x + box.w) ||
        std::max({a.y, b.y, c.y, d.y}) <= static_cast<float>(box.y) ||
        std::min({a.y, b.y, c.y, d.y}) >= static_cast<float>(box.y + box.h))
        return;
    if (mVertices.empty() && !isBlended && clip < 0 && a.x == d.x && b.x == c.x && a.y == b.y && c.y == d.y &&
        std::min(a.x, b.x) <= 0.0f && std::max(a.x, b.x) >= static_cast<float>(mWidth) &&
        std::min(a.y, d.y) <= 0.0f && std::max(a.y, d.y) >= static_cast<float>(mHeight)) {
        // A first quad that fills the screen, upright and opaque, hides the
        // clear; one of a plain colour is the clear, the cheapest fill there is.
        if (texture == mWhite) {
            mClearColor = color;
            return;
        }
        mIsClearHidden = true;
    }
    if (mBatches.empty() || mBatches.back().texture != texture || mBatches.back().isBlended != isBlended ||
        mBatches.back().clip != clip) {
        Batch batch;
        batch.first = static_cast<GLint>(mVertices.size());
        batch.texture = texture;
        batch.isBlended = isBlended;
        batch.clip = clip;
        mBatches.push_back(batch);
    }
    mVertices.insert(mVertices.end(), {a, b, c, a, c, d});
    mBatches.back().count += 6;
    ++mQuadCount;
}

void GlRenderer::drawQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color,
                          const Engine::Texture* texture, float u0, float v0, float u1, float v1) {
    // A clear colour draws nothing over what is there.
    if (color.a == 0) return;
    if (texture == nullptr) {
        addQuad(corners, color, mWhite, color.a != 255, u0, v0, u1, v1);
        return;
    }
    const Uploaded* entry = textureFor(texture);
    if (entry != nullptr) addPictureQuad(corners, color, *entry, u0, v0, u1, v1);
}

void GlRenderer::drawText(const Engine::DrawCommand& command) {
    const int pixelSize = Engine::DrawList::textPixelSize(command, mScale);
    if (pixelSize <= 0 || command.text.empty() || command.color.a == 0) return;
    const GlTextSource::Texture* entry = mText.get(command.text, pixelSize, command.horizontalAlignment);
    if (entry == nullptr) return;
    Engine::Vec2 corners[4];
    Engine::DrawList::placeText(command, static_cast<float>(entry->width) / mScale,
                                static_cast<float>(entry->height) / mScale, corners);
    // An upright text starts on a whole pixel, so that each of its pixels is
    // one of the texture's and the glyphs stay sharp.
    if (corners[0].y == corners[1].y && corners[0].x == corners[3].x) {
        const Engine::Vec2 shift(std::round(corners[0].x * mScale) / mScale - corners[0].x,
                                 std::round(corners[0].y * mScale) / mScale - corners[0].y);
        for (Engine::Vec2& corner : corners) corner = corner + shift;
    }
    addQuad(corners, command.color, entry->texture, true, 0.0f, 0.0f, 1.0f, 1.0f);
}

void GlRenderer::submit() {
    if (!mIsClearHidden) {
        glClearColor(mClearColor.r / 255.0f, mClearColor.g / 255.0f, mClearColor.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (mVertices.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(Vertex)),
                 mVertices.data(), GL_STREAM_DRAW);
    GLuint bound = 0;
    bool isBlending = true;
    int clip = -1;
    for (const Batch& batch : mBatches) {
        if (batch.isBlended != isBlending) {
            isBlending = batch.isBlended;
            if (isBlending) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
        }
        if (batch.clip != clip) {
            if (batch.clip < 0) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                if (clip < 0) glEnable(GL_SCISSOR_TEST);
                const Engine::PixelRect& c = mClipRects[static_cast<size_t>(batch.clip)];
                // The scissor box counts rows from the bottom.
                glScissor(c.x, mHeight - c.y - c.h, c.w, c.h);
            }
            clip = batch.clip;
        }
        if (batch.texture != bound) {
            bound = batch.texture;
            glBindTexture(GL_TEXTURE_2D, bound);
        }
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
}

void GlRenderer::pushClip(const Engine::Rect& clip) {
    const int outer = mClips.empty() ? -1 : mClips.back();
    const Engine::PixelRect rect = Engine::DrawList::clipPixels(
        clip, mScale, mHeight, outer >= 0 ? &mClipRects[static_cast<size_t>(outer)] : nullptr);
    // A clip that holds the whole screen cuts nothing: no scissor, and the
    // quads in it batch with those outside.
    if (rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= mWidth && rect.y + rect.h >= mHeight) {
        mClips.push_back(outer);
        return;
    }
    mClipRects.push_back(rect);
    mClips.push_back(static_cast<int>(mClipRects.size()) - 1);
}

void GlRenderer::popClip() {
    if (!mClips.empty()) mClips.pop_back();
}

void GlRenderer::render(const Engine::DrawList& list, int outputWidth, int outputHeight, float scale) {
    mWidth = outputWidth;
    mHeight = outputHeight;
    mScale = scale;
    mQuadCount = 0;
    mClips.clear();
    mClipRects.clear();
    mVertices.clear();
    mBatches.clear();
    mIsClearHidden = false;
    mClearColor = Engine::Color4B(0, 0, 0, 255);
    glViewport(0, 0, outputWidth, outputHeight);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The screen stays opaque under what is blended over it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(mProgram);
    glUniform2f(mUniformSize, static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    glUniform1i(mUniformSampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    glEnableVertexAttribArray(mAttribPosition);
    glEnableVertexAttribArray(mAttribTexCoord);
    glEnableVertexAttribArray(mAttribColor);
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(mAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(mAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(mAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    mText.beginFrame();
    list.play(*this);
    submit();
    // After the draws: the source may drop the textures of texts not drawn.
    mText.endFrame();
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace Hosts
