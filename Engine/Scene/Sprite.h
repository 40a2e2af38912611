#pragma once

#include <string>

#include "Engine/Scene/Node.h"

namespace Engine {

class Texture;

// A picture node; its size is the size of the shown part of the picture.
class Sprite : public Node {
public:
    static Sprite* create();
    // A sprite of the picture at the path; an empty sprite when it is missing.
    static Sprite* create(const std::string& path);
    static Sprite* createWithTexture(Texture* texture);
    ~Sprite() override;
    bool init() override;
    std::string getDescription() const override { return "Sprite"; }

    void setTexture(const std::string& path);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return mpTexture; }
    // The shown part of the picture in pixels, origin top left.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return mTextureRect; }
    void setFlippedX(bool flipped) { mIsFlippedX = flipped; }
    void setFlippedY(bool flipped) { mIsFlippedY = flipped; }
    bool isFlippedX() const { return mIsFlippedX; }
    bool isFlippedY() const { return mIsFlippedY; }

    void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) override;

protected:
    Sprite() = default;

    Texture* mpTexture = nullptr;
    Rect mTextureRect;
    bool mIsFlippedX = false;
    bool mIsFlippedY = false;
};

}  // namespace Engine
