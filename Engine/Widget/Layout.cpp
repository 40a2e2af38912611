/*
 * Draws a container's background and, when clipping is on, brackets everything the base visit
 * emits between a clip push and a clip pop. The background is an optional solid colour with an
 * optional picture over it, both stretched to the content size. The picture is a counted
 * reference, held from the setter until it is replaced or the layout is destroyed.
 */
#include "Engine/Widget/Layout.h"

#include "Engine/Render/DrawList.h"
#include "Engine/Render/Texture.h"
#include "Engine/Render/TextureCache.h"

namespace Engine {

Layout* Layout::create() { return Engine::initAndAutorelease(new Layout()); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // Set after the base init, so no anchor assigned there can replace it.
    mAnchorPoint = Vec2::ZERO;
    return true;
}

Layout::~Layout() {
    if (mpBackGroundImage != nullptr) mpBackGroundImage->release();
}

void Layout::setBackGroundImage(const std::string& path) {
    Texture* texture = path.empty() ? nullptr : TextureCache::getInstance().addImage(path);
    // Retaining before releasing keeps the texture alive when the same picture is set again; an
    // empty path just clears it.
    if (texture != nullptr) texture->retain();
    if (mpBackGroundImage != nullptr) mpBackGroundImage->release();
    mpBackGroundImage = texture;
}

void Layout::visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    if (!mIsVisible) return;
    if (!mIsClippingEnabled) {
        Widget::visit(list, parentTransform, parentOpacity);
        return;
    }
    AffineTransform transform = parentTransform.concat(getDrawnTransform());
    DrawCommand& push = list.add(DrawCommand::Kind::CLIP_PUSH);
    push.clip = transform.applyRect(Rect(Vec2::ZERO, mContentSize));
    DrawList::setQuad(push, transform, Rect(Vec2::ZERO, mContentSize));
    // Takes the parent's transform, as in the unclipped branch; the local one serves only the clip
    // area.
    Widget::visit(list, parentTransform, parentOpacity);
    list.add(DrawCommand::Kind::CLIP_POP);
}

void Layout::draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) {
    if (mContentSize.width <= 0.0f || mContentSize.height <= 0.0f) return;
    Rect local(Vec2::ZERO, mContentSize);
    if (mBackGroundColorType == BackGroundColorType::SOLID) {
        DrawCommand& command = list.add(DrawCommand::Kind::RECT);
        DrawList::setQuad(command, transform, local);
        // The two opacities multiply as int, so 128 and 128 give 16384 / 255 = 64.
        command.color = Color4B(mBackGroundColor.r, mBackGroundColor.g, mBackGroundColor.b,
                                static_cast<uint8_t>(mBackGroundColorOpacity * opacity / 255));
    }
    if (mpBackGroundImage != nullptr) {
        DrawCommand& command = list.add(DrawCommand::Kind::IMAGE);
        DrawList::setQuad(command, transform, local);
        command.texture = mpBackGroundImage;
        command.source = Rect(Vec2::ZERO, mpBackGroundImage->getContentSize());
        command.color = Color4B(mDisplayedColor.r, mDisplayedColor.g, mDisplayedColor.b, opacity);
    }
}

}  // namespace Engine
