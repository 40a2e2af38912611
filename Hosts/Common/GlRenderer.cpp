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
    for (auto& entry : mTextures) glDeleteTextures(1, &entry.second);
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
    glGenBuffers(1, &mBuffer);
    const unsigned char white[4] = {255, 255, 255, 255};
    mWhite = upload(1, 1, white);
    return true;
}

GLuint GlRenderer::textureFor(const Engine::Texture* texture) {
    if (texture == nullptr) return 0;
    auto it = mTextures.find(texture->getId());
    if (it != mTextures.end()) return it->second;
    GLuint uploaded = upload(texture->getPixelsWide(), texture->getPixelsHigh(), texture->getPixels().data());
    mTextures[texture->getId()] = uploaded;
    return uploaded;
}

void GlRenderer::addQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color, GLuint texture,
                         float u0, float v0, float u1, float v1) {
    if (texture != mBatchTexture) {
        flush();
        mBatchTexture = texture;
    }
    auto pixel = [this](const Engine::Vec2& p, float u, float v, const Engine::Color4B& c) {
        return Vertex{p.x * mScale, static_cast<float>(mHeight) - p.y * mScale, u, v, c.r, c.g, c.b, c.a};
    };
    // Corners are bottom left, bottom right, top right, top left; texture
    // rows run from the top.
    const Vertex a = pixel(corners[0], u0, v1, color);
    const Vertex b = pixel(corners[1], u1, v1, color);
    const Vertex c = pixel(corners[2], u1, v0, color);
    const Vertex d = pixel(corners[3], u0, v0, color);
    mVertices.insert(mVertices.end(), {a, b, c, a, c, d});
    ++mQuadCount;
}

void GlRenderer::drawQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color,
                          const Engine::Texture* texture, float u0, float v0, float u1, float v1) {
    GLuint uploaded = mWhite;
    if (texture != nullptr) {
        uploaded = textureFor(texture);
        if (uploaded == 0) return;
    }
    addQuad(corners, color, uploaded, u0, v0, u1, v1);
}

void GlRenderer::drawText(const Engine::DrawCommand& command) {
    const int pixelSize = Engine::DrawList::textPixelSize(command, mScale);
    if (pixelSize <= 0 || command.text.empty()) return;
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
    addQuad(corners, command.color, entry->texture, 0.0f, 0.0f, 1.0f, 1.0f);
}

void GlRenderer::flush() {
    if (mVertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, mBatchTexture != 0 ? mBatchTexture : mWhite);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(Vertex)),
                 mVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mVertices.size()));
    mVertices.clear();
}

void GlRenderer::applyClip() {
    if (mClips.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Engine::PixelRect& c = mClips.back();
    glEnable(GL_SCISSOR_TEST);
    // The scissor box counts rows from the bottom.
    glScissor(c.x, mHeight - c.y - c.h, c.w, c.h);
}

void GlRenderer::pushClip(const Engine::Rect& clip) {
    flush();
    mClips.push_back(
        Engine::DrawList::clipPixels(clip, mScale, mHeight, mClips.empty() ? nullptr : &mClips.back()));
    applyClip();
}

void GlRenderer::popClip() {
    flush();
    if (!mClips.empty()) mClips.pop_back();
    applyClip();
}

void GlRenderer::render(const Engine::DrawList& list, int outputWidth, int outputHeight, float scale) {
    mWidth = outputWidth;
    mHeight = outputHeight;
    mScale = scale;
    mQuadCount = 0;
    mClips.clear();
    mBatchTexture = 0;
    glViewport(0, 0, outputWidth, outputHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(mProgram);
    glUniform2f(glGetUniformLocation(mProgram, "uSize"), static_cast<float>(outputWidth),
                static_cast<float>(outputHeight));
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
    flush();
    mText.endFrame();
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace Hosts
