#pragma once

#include <string>

#include "Engine/Widget/Widget.h"

namespace Engine {

class Texture;

// A touch-enabled button with normal, pressed and disabled pictures and a
// title. While pressed its look grows by the zoom scale (when the pressed
// action is enabled); the touch rectangle stays the same.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;
    ~Button() override;
    std::string getDescription() const override { return "Button"; }

    // "" for pressed or disabled shows the normal picture in that state.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);
    Texture* getNormalTexture() const { return mpNormal; }

    void setTitleText(const std::string& text) { mTitleText = text; }
    const std::string& getTitleText() const { return mTitleText; }
    void setTitleFontName(const std::string& name) { mTitleFontName = name; }
    const std::string& getTitleFontName() const { return mTitleFontName; }
    void setTitleFontSize(float size) { mTitleFontSize = size; }
    float getTitleFontSize() const { return mTitleFontSize; }
    void setTitleColor(const Color3B& color) { mTitleColor = color; }
    const Color3B& getTitleColor() const { return mTitleColor; }

    void setPressedActionEnabled(bool enabled) { mIsPressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return mIsPressedActionEnabled; }
    // Fraction the look grows by while pressed (0: it does not grow).
    void setZoomScale(float scale) { mZoomScale = scale; }
    float getZoomScale() const { return mZoomScale; }
    // Scale of the drawn look now (1 unless pressed and zooming).
    float getRendererScale() const;
    // The picture drawn now: disabled, else pressed (highlighted), else normal.
    const Texture* getShownTexture() const;

    Size getVirtualRendererSize() const override;
    void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) override;

protected:
    Button() = default;
    void setTexture(Texture*& slot, const std::string& path);

    Texture* mpNormal = nullptr;
    Texture* mpPressed = nullptr;
    Texture* mpDisabled = nullptr;
    std::string mTitleText;
    std::string mTitleFontName;
    float mTitleFontSize = 20.0f;
    Color3B mTitleColor;
    bool mIsPressedActionEnabled = true;
    float mZoomScale = 0.1f;
};

}  // namespace Engine
