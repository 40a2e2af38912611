#pragma once

#include <string>

#include "Engine/Widget/Widget.h"

namespace Engine {

class Texture;

// A picture widget; by default its size is the picture's size.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& path);
    bool init() override;
    ~ImageView() override;
    std::string getDescription() const override { return "ImageView"; }

    // Loads the picture at the resource path; a missing one leaves none.
    void loadTexture(const std::string& path);
    Texture* getTexture() const { return mpTexture; }
    const std::string& getTexturePath() const { return mTexturePath; }
    void setScale9Enabled(bool enabled) { mIsScale9Enabled = enabled; }
    bool isScale9Enabled() const { return mIsScale9Enabled; }
    void setCapInsets(const Rect& insets) { mCapInsets = insets; }
    const Rect& getCapInsets() const { return mCapInsets; }

    Size getVirtualRendererSize() const override;
    void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) override;

protected:
    ImageView() = default;

    Texture* mpTexture = nullptr;
    std::string mTexturePath;
    bool mIsScale9Enabled = false;
    Rect mCapInsets;
};

}  // namespace Engine
