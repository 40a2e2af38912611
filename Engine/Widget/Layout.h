/*
 * Declares a widget that paints a colour and a picture behind its content and can clip to its
 * content rectangle. Most setters only store values for visit and draw to read later, whereas
 * setBackGroundImage swaps the texture reference at once.
 */
#pragma once

#include <string>

#include "Engine/Widget/Widget.h"

namespace Engine {

class Texture;

// A container widget with an optional background and optional clipping of
// its children to its rectangle.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;
    ~Layout() override;
    std::string getDescription() const override { return "Layout"; }

    void setBackGroundColorType(BackGroundColorType type) { mBackGroundColorType = type; }
    BackGroundColorType getBackGroundColorType() const { return mBackGroundColorType; }
    void setBackGroundColor(const Color3B& color) { mBackGroundColor = color; }
    const Color3B& getBackGroundColor() const { return mBackGroundColor; }
    // Affects the solid colour only; the picture is drawn with the opacity handed to draw.
    void setBackGroundColorOpacity(uint8_t opacity) { mBackGroundColorOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return mBackGroundColorOpacity; }
    // A picture stretched over the rectangle; "" removes it.
    void setBackGroundImage(const std::string& path);
    // Borrowed, and null without a picture. A caller that keeps it past the next
    // setBackGroundImage must retain it.
    Texture* getBackGroundImageTexture() const { return mpBackGroundImage; }

    void setClippingEnabled(bool enabled) { mIsClippingEnabled = enabled; }
    bool isClippingEnabled() const override { return mIsClippingEnabled; }

    void visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity) override;
    void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) override;

protected:
    Layout() = default;

    // With NONE, a colour that has been set stays unseen until SOLID is chosen.
    BackGroundColorType mBackGroundColorType = BackGroundColorType::NONE;
    Color3B mBackGroundColor;
    uint8_t mBackGroundColorOpacity = 255;
    Texture* mpBackGroundImage = nullptr;
    bool mIsClippingEnabled = false;
};

}  // namespace Engine
