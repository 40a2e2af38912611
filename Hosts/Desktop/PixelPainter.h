#pragma once

#include <SDL.h>

#include <string>

#include "Engine/Render/DrawList.h"

namespace Hosts {

// Adds steps to a draw list in window pixels (rows from the top), for what
// the desktop draws over the game itself; both renderers then draw them.
class PixelPainter {
public:
    PixelPainter(Engine::DrawList& list, float scale, int windowHeight)
        : mList(list), mScale(scale), mWindowHeight(windowHeight) {}

    void fill(const SDL_Rect& r, const Engine::Color4B& color) {
        Engine::DrawCommand& command = mList.add(Engine::DrawCommand::Kind::RECT);
        command.color = color;
        setBox(command, r);
    }
    // A frame one pixel wide just inside the rectangle.
    void outline(const SDL_Rect& r, const Engine::Color4B& color) {
        fill(SDL_Rect{r.x, r.y, r.w, 1}, color);
        fill(SDL_Rect{r.x, r.y + r.h - 1, r.w, 1}, color);
        fill(SDL_Rect{r.x, r.y + 1, 1, r.h - 2}, color);
        fill(SDL_Rect{r.x + r.w - 1, r.y + 1, 1, r.h - 2}, color);
    }
    // A text at pixelSize in the box, aligned as a text step is (0 left or
    // top, 1 centre, 2 right or bottom).
    void text(const SDL_Rect& box, const std::string& text, int pixelSize, const Engine::Color4B& color,
              int horizontal, int vertical) {
        if (text.empty() || pixelSize <= 0) return;
        Engine::DrawCommand& command = mList.add(Engine::DrawCommand::Kind::TEXT);
        command.color = color;
        command.text = text;
        command.fontSize = static_cast<float>(pixelSize) / mScale;
        command.horizontalAlignment = horizontal;
        command.verticalAlignment = vertical;
        setBox(command, box);
    }

private:
    void setBox(Engine::DrawCommand& command, const SDL_Rect& r) const {
        const Engine::Rect points(static_cast<float>(r.x) / mScale,
                                  static_cast<float>(mWindowHeight - r.y - r.h) / mScale,
                                  static_cast<float>(r.w) / mScale, static_cast<float>(r.h) / mScale);
        Engine::DrawList::setQuad(command, Engine::AffineTransform::IDENTITY, points);
    }

    Engine::DrawList& mList;
    float mScale;
    int mWindowHeight;
};

}  // namespace Hosts
