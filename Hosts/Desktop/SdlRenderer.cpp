#include "Hosts/Desktop/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/Texture.h"

namespace Hosts {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts) : mpRenderer(renderer), mFonts(fonts) {}

SdlRenderer::~SdlRenderer() {
    for (auto& t : mTextures) SDL_DestroyTexture(t.second);
}

SDL_Texture* SdlRenderer::textureFor(const Engine::Texture* texture) {
    if (texture == nullptr) return nullptr;
    auto it = mTextures.find(texture->getId());
    if (it != mTextures.end()) return it->second;
    int w = texture->getPixelsWide();
    int h = texture->getPixelsHigh();
    SDL_Texture* uploaded = SDL_CreateTexture(mpRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (uploaded != nullptr) {
        SDL_UpdateTexture(uploaded, nullptr, texture->getPixels().data(), w * 4);
        SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    }
    mTextures[texture->getId()] = uploaded;
    return uploaded;
}

SDL_FPoint SdlRenderer::toPixel(const Engine::Vec2& p) const {
    return SDL_FPoint{p.x * mScale, static_cast<float>(mOutputHeight) - p.y * mScale};
}

void SdlRenderer::drawQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color, SDL_Texture* texture,
                           float u0, float v0, float u1, float v1) {
    SDL_Color c{color.r, color.g, color.b, color.a};
    // Corners are bottom left, bottom right, top right, top left; texture
    // rows run from the top.
    SDL_Vertex v[4] = {
        {toPixel(corners[0]), c, SDL_FPoint{u0, v1}},
        {toPixel(corners[1]), c, SDL_FPoint{u1, v1}},
        {toPixel(corners[2]), c, SDL_FPoint{u1, v0}},
        {toPixel(corners[3]), c, SDL_FPoint{u0, v0}},
    };
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mpRenderer, texture, v, 4, indices, 6);
}

void SdlRenderer::drawImage(const Engine::DrawCommand& command) {
    SDL_Texture* texture = textureFor(command.texture);
    if (texture == nullptr) return;
    float w = static_cast<float>(command.texture->getPixelsWide());
    float h = static_cast<float>(command.texture->getPixelsHigh());
    Engine::Rect s = command.source;
    if (s.size.width <= 0.0f || s.size.height <= 0.0f) s = Engine::Rect(0, 0, w, h);
    drawQuad(command.corners, command.color, texture, s.getMinX() / w, s.getMinY() / h, s.getMaxX() / w,
             s.getMaxY() / h);
}

void SdlRenderer::drawText(const Engine::DrawCommand& command) {
    Engine::Vec2 origin = command.corners[0];
    Engine::Vec2 ex = command.corners[1] - origin;
    Engine::Vec2 ey = command.corners[3] - origin;
    float boxW = ex.length();
    float boxH = ey.length();
    float nodeScale = command.localSize.height > 0.0f ? boxH / command.localSize.height : 1.0f;
    if (nodeScale <= 0.0f) return;
    int pixelSize = static_cast<int>(std::lround(command.fontSize * nodeScale * mScale));
    int w = 0, h = 0;
    SDL_Texture* texture = mFonts.getText(mpRenderer, command.text, std::max(pixelSize, 1), w, h);
    if (texture == nullptr) return;
    Engine::Vec2 ux = boxW > 0.0f ? ex * (1.0f / boxW) : Engine::Vec2(1, 0);
    Engine::Vec2 uy = boxH > 0.0f ? ey * (1.0f / boxH) : Engine::Vec2(0, 1);
    float tw = static_cast<float>(w) / mScale;
    float th = static_cast<float>(h) / mScale;
    float ox = command.horizontalAlignment == 1 ? (boxW - tw) / 2.0f
                                                : (command.horizontalAlignment == 2 ? boxW - tw : 0.0f);
    float oy = command.verticalAlignment == 1 ? (boxH - th) / 2.0f
                                              : (command.verticalAlignment == 2 ? 0.0f : boxH - th);
    Engine::Vec2 base = origin + ux * ox + uy * oy;
    Engine::Vec2 corners[4] = {base, base + ux * tw, base + ux * tw + uy * th, base + uy * th};
    drawQuad(corners, command.color, texture, 0.0f, 0.0f, 1.0f, 1.0f);
}

void SdlRenderer::pushClip(const Engine::Rect& clip) {
    SDL_FPoint a = toPixel(Engine::Vec2(clip.getMinX(), clip.getMaxY()));
    SDL_Rect r{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
               static_cast<int>(std::ceil(clip.size.width * mScale)),
               static_cast<int>(std::ceil(clip.size.height * mScale))};
    if (!mClips.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&r, &mClips.back(), &out)) out = SDL_Rect{0, 0, 0, 0};
        r = out;
    }
    mClips.push_back(r);
    SDL_RenderSetClipRect(mpRenderer, &mClips.back());
}

void SdlRenderer::popClip() {
    if (!mClips.empty()) mClips.pop_back();
    SDL_RenderSetClipRect(mpRenderer, mClips.empty() ? nullptr : &mClips.back());
}

void SdlRenderer::render(const Engine::DrawList& list, int outputWidth, int outputHeight, float scale) {
    mOutputHeight = outputHeight;
    mScale = scale;
    mClips.clear();
    SDL_RenderSetClipRect(mpRenderer, nullptr);
    SDL_SetRenderDrawColor(mpRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mpRenderer);
    SDL_SetRenderDrawBlendMode(mpRenderer, SDL_BLENDMODE_BLEND);
    for (const Engine::DrawCommand& command : list.getCommands()) {
        switch (command.kind) {
            case Engine::DrawCommand::Kind::RECT:
                drawQuad(command.corners, command.color, nullptr, 0, 0, 1, 1);
                break;
            case Engine::DrawCommand::Kind::IMAGE:
                drawImage(command);
                break;
            case Engine::DrawCommand::Kind::TEXT:
                drawText(command);
                break;
            case Engine::DrawCommand::Kind::CLIP_PUSH:
                pushClip(command.clip);
                break;
            case Engine::DrawCommand::Kind::CLIP_POP:
                popClip();
                break;
        }
    }
    mClips.clear();
    SDL_RenderSetClipRect(mpRenderer, nullptr);
}

}  // namespace Hosts
