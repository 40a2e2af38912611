/*
 * Draws a texture, or a rectangle cut from it, as one quad the size of the node. Setting a texture
 * selects the whole picture and resizes the node to it, so a smaller rectangle has to be set
 * afterwards. The sprite holds its own reference to the texture.
 */
#include "Engine/Scene/Sprite.h"

#include <utility>

#include "Engine/Render/DrawList.h"
#include "Engine/Render/Texture.h"
#include "Engine/Render/TextureCache.h"

namespace Engine {

Sprite* Sprite::create() { return Engine::initAndAutorelease(new Sprite()); }

Sprite* Sprite::create(const std::string& path) {
    Sprite* sprite = create();
    if (sprite != nullptr) sprite->setTexture(path);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = create();
    if (sprite != nullptr) sprite->setTexture(texture);
    return sprite;
}

Sprite::~Sprite() {
    if (mpTexture != nullptr) mpTexture->release();
}

bool Sprite::init() {
    if (!Node::init()) return false;
    mAnchorPoint = Vec2(0.5f, 0.5f);
    return true;
}

void Sprite::setTexture(const std::string& path) { setTexture(TextureCache::getInstance().addImage(path)); }

void Sprite::setTexture(Texture* texture) {
    // Retain comes before release so that setting the texture already held cannot drop its last
    // reference in between.
    if (texture != nullptr) texture->retain();
    if (mpTexture != nullptr) mpTexture->release();
    mpTexture = texture;
    Size size = texture != nullptr ? texture->getContentSize() : Size::ZERO;
    setTextureRect(Rect(Vec2::ZERO, size));
}

void Sprite::setTextureRect(const Rect& rect) {
    mTextureRect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) {
    if (mpTexture == nullptr || mContentSize.width <= 0.0f || mContentSize.height <= 0.0f) return;
    DrawCommand& command = list.add(DrawCommand::Kind::IMAGE);
    // The quad takes the content size while the source keeps the texture rectangle, so changing
    // the size alone stretches the picture.
    Rect local(Vec2::ZERO, mContentSize);
    DrawList::setQuad(command, transform, local);
    // Swapping corners mirrors the quad and leaves the source rectangle alone; both flips together
    // amount to a half turn.
    if (mIsFlippedX) {
        std::swap(command.corners[0], command.corners[1]);
        std::swap(command.corners[2], command.corners[3]);
    }
    if (mIsFlippedY) {
        std::swap(command.corners[0], command.corners[3]);
        std::swap(command.corners[1], command.corners[2]);
    }
    command.texture = mpTexture;
    command.source = mTextureRect;
    command.color = Color4B(mDisplayedColor.r, mDisplayedColor.g, mDisplayedColor.b, opacity);
}

}  // namespace Engine
