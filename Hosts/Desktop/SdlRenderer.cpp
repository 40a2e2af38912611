/*
 * Draws the engine's draw list through an SDL renderer. render stores the scale and output height,
 * clears the output and plays the list, which calls back drawQuad, drawText, pushClip and popClip.
 * Both kinds of drawing end in drawSdlQuad, which copies upright pictures as rectangles and sends
 * the rest out as triangles. Uploaded textures are kept by id until the destructor, so this object
 * must go before the SDL renderer, whose destruction frees its textures too.
 */
#include "Hosts/Desktop/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/Texture.h"

namespace Hosts {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts) : mpRenderer(renderer), mFonts(fonts) {}

SdlRenderer::~SdlRenderer() {
    for (auto& t : mTextures) SDL_DestroyTexture(t.second);
}

// A picture is uploaded the first time its id is seen and found by id afterwards. A failed upload
// is stored as null as well, so it is not tried again on the next frame.
SDL_Texture* SdlRenderer::textureFor(const Engine::Texture* texture) {
    if (texture == nullptr) return nullptr;
    auto it = mTextures.find(texture->getId());
    if (it != mTextures.end()) return it->second;
    int w = texture->getPixelsWide();
    int h = texture->getPixelsHigh();
    SDL_Texture* uploaded =
        SDL_CreateTexture(mpRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (uploaded != nullptr) {
        // The last argument is the length of a row in bytes, four to a pixel: a picture 100 pixels
        // wide has rows of 400 bytes with no padding.
        SDL_UpdateTexture(uploaded, nullptr, texture->getPixels().data(), w * 4);
        SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    }
    mTextures[texture->getId()] = uploaded;
    return uploaded;
}

// Points count up from the bottom, pixels down from the top. With scale 2 and an output 1280 high,
// point (10, 100) lands on pixel (20, 1080).
SDL_FPoint SdlRenderer::toPixel(const Engine::Vec2& p) const {
    return SDL_FPoint{p.x * mScale, static_cast<float>(mOutputHeight) - p.y * mScale};
}

// True means the quad is dealt with, even when nothing was visible; false sends the caller on to
// the triangles. The third corner is not looked at, so the corners must form a parallelogram.
bool SdlRenderer::copyUpright(const Engine::Vec2 corners[4], const Engine::Color4B& color,
                              SDL_Texture* texture, float u0, float v0, float u1, float v1) {
    const SDL_FPoint a = toPixel(corners[0]);  // bottom left
    const SDL_FPoint b = toPixel(corners[1]);  // bottom right
    const SDL_FPoint d = toPixel(corners[3]);  // top left
    constexpr float EPSILON = 0.01f;
    // The bottom edge must be level and the left edge plumb, within a hundredth of a pixel.
    // Mirrored quads and half turns pass too and are handled by the flips.
    if (std::fabs(a.y - b.y) > EPSILON || std::fabs(a.x - d.x) > EPSILON) return false;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return false;
    // Texture coordinates from 0 to 1 become texels: with w 64, u0 0.25 and u1 0.75 give x 16 and
    // width 32.
    SDL_Rect source{static_cast<int>(std::lround(u0 * w)), static_cast<int>(std::lround(v0 * h)),
                    static_cast<int>(std::lround((u1 - u0) * w)),
                    static_cast<int>(std::lround((v1 - v0) * h))};
    if (source.w <= 0 || source.h <= 0) return true;
    int flip = SDL_FLIP_NONE;
    if (b.x < a.x) flip |= SDL_FLIP_HORIZONTAL;
    // Pixel rows grow downwards, so a top left corner with the larger y means the picture stands
    // on its head.
    if (d.y > a.y) flip |= SDL_FLIP_VERTICAL;
    // Edges snap to whole pixels so that neighbouring pieces (nine-slice
    // parts, tiles) meet without a gap or an overlap.
    const int left = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const int right = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int top = static_cast<int>(std::lround(std::min(a.y, d.y)));
    const int bottom = static_cast<int>(std::lround(std::max(a.y, d.y)));
    if (right <= left || bottom <= top) return true;
    // The size comes from the rounded edges and is not rounded by itself: pieces from 10 to 20.4
    // and from 20.4 to 30.7 become x 10 width 10 and x 20 width 11, which touch at 20.
    SDL_Rect target{left, top, right - left, bottom - top};
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyEx(mpRenderer, texture, &source, &target, 0.0, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
    // The tint is state of the texture, not of the copy, and the same texture serves later draws,
    // so it goes back to neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

void SdlRenderer::drawSdlQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color,
                              SDL_Texture* texture, float u0, float v0, float u1, float v1) {
    // Upright pictures are copied as rectangles: exact on every renderer (the
    // software one draws two triangles with a seam) and cheaper. Rotated ones
    // go through the triangles.
    if (texture != nullptr && copyUpright(corners, color, texture, u0, v0, u1, v1)) return;
    SDL_Color c{color.r, color.g, color.b, color.a};
    // Corners are bottom left, bottom right, top right, top left; texture
    // rows run from the top.
    SDL_Vertex v[4] = {
        {toPixel(corners[0]), c, SDL_FPoint{u0, v1}},
        {toPixel(corners[1]), c, SDL_FPoint{u1, v1}},
        {toPixel(corners[2]), c, SDL_FPoint{u1, v0}},
        {toPixel(corners[3]), c, SDL_FPoint{u0, v0}},
    };
    // Two triangles share the diagonal from bottom left to top right.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mpRenderer, texture, v, 4, indices, 6);
}

void SdlRenderer::drawQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color,
                           const Engine::Texture* texture, float u0, float v0, float u1, float v1) {
    SDL_Texture* uploaded = nullptr;
    if (texture != nullptr) {
        uploaded = textureFor(texture);
        // Without this, a picture that could not be uploaded would be drawn as a plain coloured
        // box, since null means no texture further on.
        if (uploaded == nullptr) return;
    }
    drawSdlQuad(corners, color, uploaded, u0, v0, u1, v1);
}

void SdlRenderer::drawText(const Engine::DrawCommand& command) {
    const int pixelSize = Engine::DrawList::textPixelSize(command, mScale);
    if (pixelSize <= 0) return;
    int w = 0, h = 0;
    SDL_Texture* texture =
        mFonts.getText(mpRenderer, command.text, pixelSize, w, h, command.horizontalAlignment);
    if (texture == nullptr) return;
    Engine::Vec2 corners[4];
    // The text was made at its final pixel size, while placing works in points, so its size is
    // divided by the scale: 300 pixels at scale 1.5 are 200 points, and toPixel multiplies them
    // back.
    Engine::DrawList::placeText(command, static_cast<float>(w) / mScale, static_cast<float>(h) / mScale,
                                corners);
    drawSdlQuad(corners, command.color, texture, 0.0f, 0.0f, 1.0f, 1.0f);
}

void SdlRenderer::applyClip() {
    if (mClips.empty()) {
        SDL_RenderSetClipRect(mpRenderer, nullptr);
        return;
    }
    const Engine::PixelRect& c = mClips.back();
    // SDL takes an empty rectangle as no clip at all: an empty clip becomes a
    // pixel outside the output.
    SDL_Rect r = c.w > 0 && c.h > 0 ? SDL_Rect{c.x, c.y, c.w, c.h} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(mpRenderer, &r);
}

void SdlRenderer::pushClip(const Engine::Rect& clip) {
    // The clip in force goes in with the new one, or null for the outermost. The pointer into
    // mClips is used before push_back runs, which may move the vector's storage.
    mClips.push_back(
        Engine::DrawList::clipPixels(clip, mScale, mOutputHeight, mClips.empty() ? nullptr : &mClips.back()));
    applyClip();
}

void SdlRenderer::popClip() {
    // A pop without a push is ignored; the clip that is now last, or none, goes back into force.
    if (!mClips.empty()) mClips.pop_back();
    applyClip();
}

void SdlRenderer::render(const Engine::DrawList& list, int outputWidth, int outputHeight, float scale) {
    (void)outputWidth;
    // The callbacks convert points with these two values, so they must be set before the list is
    // played.
    mOutputHeight = outputHeight;
    mScale = scale;
    mClips.clear();
    SDL_RenderSetClipRect(mpRenderer, nullptr);
    SDL_SetRenderDrawColor(mpRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mpRenderer);
    // Quads without a texture blend by this draw mode, pictures by the mode set on their texture.
    SDL_SetRenderDrawBlendMode(mpRenderer, SDL_BLENDMODE_BLEND);
    list.play(*this);
    // A clip the list left open must not cut what is drawn next with the same SDL renderer.
    mClips.clear();
    SDL_RenderSetClipRect(mpRenderer, nullptr);
}

}  // namespace Hosts
