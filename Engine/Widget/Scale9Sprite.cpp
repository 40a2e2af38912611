/*
 * Draws a picture over the node's size, either as one stretched quad or as a grid of up to nine
 * whose corners are not enlarged. Setting a texture takes a reference to it and overwrites the
 * node's size, so a preferred size has to be set afterwards. draw hands the node's state to the
 * static drawStretched, which works without a sprite.
 */
#include "Engine/Widget/Scale9Sprite.h"

#include <algorithm>

#include "Engine/Render/DrawList.h"
#include "Engine/Render/Texture.h"
#include "Engine/Render/TextureCache.h"

namespace Engine {

Scale9Sprite* Scale9Sprite::create() { return Engine::initAndAutorelease(new Scale9Sprite()); }

Scale9Sprite* Scale9Sprite::create(const std::string& path) {
    Scale9Sprite* sprite = create();
    if (sprite != nullptr) sprite->setTexture(path);
    return sprite;
}

Scale9Sprite* Scale9Sprite::create(const std::string& path, const Rect& capInsets) {
    Scale9Sprite* sprite = create(path);
    if (sprite != nullptr) sprite->setCapInsets(capInsets);
    return sprite;
}

Scale9Sprite::~Scale9Sprite() {
    if (mpTexture != nullptr) mpTexture->release();
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    mAnchorPoint = Vec2(0.5f, 0.5f);
    return true;
}

void Scale9Sprite::setTexture(const std::string& path) {
    setTexture(TextureCache::getInstance().addImage(path));
}

void Scale9Sprite::setTexture(Texture* texture) {
    // Retained before the old one is released, so setting the same texture again cannot drop its
    // last reference.
    if (texture != nullptr) texture->retain();
    if (mpTexture != nullptr) mpTexture->release();
    mpTexture = texture;
    setContentSize(texture != nullptr ? texture->getContentSize() : Size::ZERO);
}

void Scale9Sprite::draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) {
    drawStretched(list, transform, mpTexture, mCapInsets, mContentSize,
                  Color4B(mDisplayedColor.r, mDisplayedColor.g, mDisplayedColor.b, opacity));
}

void Scale9Sprite::drawStretched(DrawList& list, const AffineTransform& transform, const Texture* texture,
                                 const Rect& capInsets, const Size& size, const Color4B& color) {
    if (texture == nullptr || size.width <= 0.0f || size.height <= 0.0f) return;
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    // Insets with no area, even if only one side is zero, give a single quad of the whole picture.
    if (capInsets.size.width <= 0.0f || capInsets.size.height <= 0.0f) {
        DrawCommand& command = list.add(DrawCommand::Kind::IMAGE);
        DrawList::setQuad(command, transform, Rect(Vec2::ZERO, size));
        command.texture = texture;
        command.source = Rect(0.0f, 0.0f, texW, texH);
        command.color = color;
        return;
    }
    // Source columns / rows in pixels (rows from the top) and where they go
    // locally (rows from the bottom). Corners shrink when the size is
    // smaller than the two corners together.
    const float left = std::min(capInsets.getMinX(), texW);
    const float right = std::max(0.0f, texW - capInsets.getMaxX());
    const float top = std::min(capInsets.getMinY(), texH);
    const float bottom = std::max(0.0f, texH - capInsets.getMaxY());
    // With a picture 30 wide and insets from x 10 to 20, left and right are 10 each. Drawn 15
    // wide, sx is 15 / 20 = 0.75 and each corner becomes 7.5 wide. The floor of 1 avoids dividing
    // by zero when there are no borders.
    const float sx = std::min(1.0f, size.width / std::max(1.0f, left + right));
    const float sy = std::min(1.0f, size.height / std::max(1.0f, top + bottom));
    const float srcX[4] = {0.0f, left, texW - right, texW};
    const float srcY[4] = {0.0f, top, texH - bottom, texH};
    const float dstX[4] = {0.0f, left * sx, size.width - right * sx, size.width};
    // Runs downwards while srcY runs upwards, so row 0 is the top in both.
    const float dstY[4] = {size.height, size.height - top * sy, bottom * sy, 0.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            float w = dstX[column + 1] - dstX[column];
            float h = dstY[row] - dstY[row + 1];
            // Missing borders and a centre squeezed to nothing add no command.
            if (w <= 0.0f || h <= 0.0f) continue;
            DrawCommand& command = list.add(DrawCommand::Kind::IMAGE);
            DrawList::setQuad(command, transform, Rect(dstX[column], dstY[row + 1], w, h));
            command.texture = texture;
            // Taken from the unscaled edges, so a shrunken corner still shows its whole part of
            // the picture.
            command.source =
                Rect(srcX[column], srcY[row], srcX[column + 1] - srcX[column], srcY[row + 1] - srcY[row]);
            command.color = color;
        }
    }
}

}  // namespace Engine
