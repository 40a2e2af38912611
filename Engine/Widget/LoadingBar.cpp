/*
 * Shows the left or right share of one retained texture according to a percentage. loadTexture
 * swaps the texture and updates the widget's size through getVirtualRendererSize. draw cuts the
 * quad and the texture region by the same fraction, so the picture is uncovered and not squeezed.
 */
#include "Engine/Widget/LoadingBar.h"

#include <algorithm>

#include "Engine/Render/DrawList.h"
#include "Engine/Render/Texture.h"
#include "Engine/Render/TextureCache.h"

namespace Engine {

LoadingBar* LoadingBar::create() { return Engine::initAndAutorelease(new LoadingBar()); }

LoadingBar* LoadingBar::create(const std::string& path, float percent) {
    LoadingBar* bar = create();
    if (bar != nullptr) {
        bar->loadTexture(path);
        bar->setPercent(percent);
    }
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    mIsIgnoreSize = true;
    return true;
}

LoadingBar::~LoadingBar() {
    if (mpTexture != nullptr) mpTexture->release();
}

void LoadingBar::loadTexture(const std::string& path) {
    Texture* texture = path.empty() ? nullptr : TextureCache::getInstance().addImage(path);
    // Retained before the old one is released, since both may be the same texture.
    if (texture != nullptr) texture->retain();
    if (mpTexture != nullptr) mpTexture->release();
    mpTexture = texture;
    updateSizeFromRenderer();
}

// -5 becomes 0 and 130 becomes 100, which keeps the fraction in draw within 0..1.
void LoadingBar::setPercent(float percent) { mPercent = std::max(0.0f, std::min(100.0f, percent)); }

Size LoadingBar::getVirtualRendererSize() const {
    return mpTexture != nullptr ? mpTexture->getContentSize() : Size::ZERO;
}

void LoadingBar::draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) {
    if (mpTexture == nullptr || mPercent <= 0.0f) return;
    // The quad is in widget units and the source in texture pixels. At 25 percent, a bar 200 wide
    // with a texture of 400 pixels gets a quad of 50 and a source of 100.
    const float fraction = mPercent / 100.0f;
    const float texW = static_cast<float>(mpTexture->getPixelsWide());
    const float texH = static_cast<float>(mpTexture->getPixelsHigh());
    const float shownW = mContentSize.width * fraction;
    DrawCommand& command = list.add(DrawCommand::Kind::IMAGE);
    if (mDirection == Direction::LEFT) {
        DrawList::setQuad(command, transform, Rect(0.0f, 0.0f, shownW, mContentSize.height));
        command.source = Rect(0.0f, 0.0f, texW * fraction, texH);
    } else {
        // Both right edges stay fixed: in the same example the quad starts at 150 and the source
        // at 300.
        DrawList::setQuad(command, transform,
                          Rect(mContentSize.width - shownW, 0.0f, shownW, mContentSize.height));
        command.source = Rect(texW * (1.0f - fraction), 0.0f, texW * fraction, texH);
    }
    command.texture = mpTexture;
    command.color = Color4B(mDisplayedColor.r, mDisplayedColor.g, mDisplayedColor.b, opacity);
}

}  // namespace Engine
