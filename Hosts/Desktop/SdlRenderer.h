#pragma once

#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "Engine/Render/DrawList.h"
#include "Hosts/Desktop/FontLibrary.h"

namespace Hosts {

// Turns the engine's draw list into SDL renderer calls: textured and plain
// quads (rotated, tinted, faded), texts and clip rectangles.
class SdlRenderer : private Engine::DrawTarget {
public:
    SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the list into an output of the given pixel size, where one
    // design point is `scale` pixels.
    void render(const Engine::DrawList& list, int outputWidth, int outputHeight, float scale);

private:
    void drawQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color, const Engine::Texture* texture,
                  float u0, float v0, float u1, float v1) override;
    void drawText(const Engine::DrawCommand& command) override;
    void pushClip(const Engine::Rect& clip) override;
    void popClip() override;

    SDL_Texture* textureFor(const Engine::Texture* texture);
    SDL_FPoint toPixel(const Engine::Vec2& p) const;
    bool copyUpright(const Engine::Vec2 corners[4], const Engine::Color4B& color, SDL_Texture* texture,
                     float u0, float v0, float u1, float v1);
    void drawSdlQuad(const Engine::Vec2 corners[4], const Engine::Color4B& color, SDL_Texture* texture,
                     float u0, float v0, float u1, float v1);
    void applyClip();

    SDL_Renderer* mpRenderer;
    FontLibrary& mFonts;
    std::unordered_map<unsigned int, SDL_Texture*> mTextures;
    std::vector<Engine::PixelRect> mClips;
    int mOutputHeight = 0;
    float mScale = 1.0f;
};

}  // namespace Hosts
