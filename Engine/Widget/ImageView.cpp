/*
 * Draws one retained texture stretched over the widget's content size, either as a whole or, with
 * scale-9 enabled, with the stored cap insets. loadTexture swaps the texture and then lets the
 * widget take its size from it through getVirtualRendererSize, which reports zero when there is no
 * picture.
 */
#include "Engine/Widget/ImageView.h"

#include "Engine/Render/Texture.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Widget/Scale9Sprite.h"

namespace Engine {

ImageView* ImageView::create() { return Engine::initAndAutorelease(new ImageView()); }

ImageView* ImageView::create(const std::string& path) {
    ImageView* view = create();
    if (view != nullptr) view->loadTexture(path);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    mIsIgnoreSize = true;
    return true;
}

ImageView::~ImageView() {
    if (mpTexture != nullptr) mpTexture->release();
}

void ImageView::loadTexture(const std::string& path) {
    Texture* texture = path.empty() ? nullptr : TextureCache::getInstance().addImage(path);
    // The new texture is retained before the old one is released, so loading the same picture
    // again cannot drop its last reference in between.
    if (texture != nullptr) texture->retain();
    if (mpTexture != nullptr) mpTexture->release();
    mpTexture = texture;
    mTexturePath = path;
    updateSizeFromRenderer();
}

Size ImageView::getVirtualRendererSize() const {
    return mpTexture != nullptr ? mpTexture->getContentSize() : Size::ZERO;
}

void ImageView::draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) {
    Scale9Sprite::drawStretched(list, transform, mpTexture, mIsScale9Enabled ? mCapInsets : Rect::ZERO,
                                mContentSize,
                                Color4B(mDisplayedColor.r, mDisplayedColor.g, mDisplayedColor.b, opacity));
}

}  // namespace Engine
