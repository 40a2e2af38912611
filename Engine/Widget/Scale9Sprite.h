#pragma once

#include <string>

#include "Engine/Scene/Node.h"

namespace Engine {

class Texture;

// A picture stretched to the node's size whose corners keep their pixel
// size: the cap insets mark the centre part that stretches. Without a
// picture it draws nothing (an empty background).
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& path);
    static Scale9Sprite* create(const std::string& path, const Rect& capInsets);
    ~Scale9Sprite() override;
    bool init() override;
    std::string getDescription() const override { return "Scale9Sprite"; }

    // Also sets the size to the picture's size.
    void setTexture(const std::string& path);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return mpTexture; }
    // Centre rectangle in picture pixels, origin top left; a zero rectangle
    // stretches the whole picture.
    void setCapInsets(const Rect& insets) { mCapInsets = insets; }
    const Rect& getCapInsets() const { return mCapInsets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return mContentSize; }

    void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) override;

    // Draws a picture stretched into local (0, 0, size), nine-sliced when the
    // insets are not empty.
    static void drawStretched(DrawList& list, const AffineTransform& transform, const Texture* texture,
                              const Rect& capInsets, const Size& size, const Color4B& color);

protected:
    Scale9Sprite() = default;

    Texture* mpTexture = nullptr;
    Rect mCapInsets;
};

}  // namespace Engine
