/*
 * Draws a button as one picture and an optional title, both chosen from the current state at draw
 * time. The loaders fill three texture slots through setTexture, which holds a reference on each
 * texture until it is replaced or the button is destroyed. The draw step asks getShownTexture for
 * the picture and getRendererScale for the zoom, so a change of state needs no further update
 * here.
 */
#include "Engine/Widget/Button.h"

#include "Engine/Render/DrawList.h"
#include "Engine/Render/Texture.h"
#include "Engine/Render/TextureCache.h"

namespace Engine {

Button* Button::create() { return Engine::initAndAutorelease(new Button()); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* button = create();
    if (button != nullptr) button->loadTextures(normal, pressed, disabled);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    mIsIgnoreSize = true;
    setTouchEnabled(true);
    return true;
}

// Gives back the references setTexture took; a slot may be null when no picture was loaded for
// that state.
Button::~Button() {
    for (Texture* texture : {mpNormal, mpPressed, mpDisabled}) {
        if (texture != nullptr) texture->release();
    }
}

// The new texture is retained before the old one is released: when both are the same object, the
// reverse order could destroy it in between. An empty path, or a load that gives null, leaves the
// slot empty.
void Button::setTexture(Texture*& slot, const std::string& path) {
    Texture* texture = path.empty() ? nullptr : TextureCache::getInstance().addImage(path);
    if (texture != nullptr) texture->retain();
    if (slot != nullptr) slot->release();
    slot = texture;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& path) {
    setTexture(mpNormal, path);
    // Only the normal picture triggers this, because getVirtualRendererSize takes its size from
    // that picture alone.
    updateSizeFromRenderer();
}

void Button::loadTexturePressed(const std::string& path) { setTexture(mpPressed, path); }

void Button::loadTextureDisabled(const std::string& path) { setTexture(mpDisabled, path); }

// With the default zoom of 0.1 a pressed button is drawn at 1.1 times its size.
float Button::getRendererScale() const {
    return (mIsHighlighted && mIsEnabled && mIsPressedActionEnabled) ? 1.0f + mZoomScale : 1.0f;
}

Size Button::getVirtualRendererSize() const {
    return mpNormal != nullptr ? mpNormal->getContentSize() : Size::ZERO;
}

const Texture* Button::getShownTexture() const {
    // A disabled button without a disabled picture falls through to the tests below.
    if (!mIsEnabled && mpDisabled != nullptr) return mpDisabled;
    if (mIsHighlighted && mpPressed != nullptr) return mpPressed;
    return mpNormal;
}

void Button::draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) {
    // The pressed zoom grows the look around the button's centre.
    const float scale = getRendererScale();
    // For a width of 100 and a scale of 1.1, w is 110 and the left edge is (100 - 110) / 2 = -5,
    // so five units stick out on each side.
    const float w = mContentSize.width * scale;
    const float h = mContentSize.height * scale;
    const Rect local((mContentSize.width - w) / 2.0f, (mContentSize.height - h) / 2.0f, w, h);
    if (const Texture* texture = getShownTexture()) {
        DrawCommand& command = list.add(DrawCommand::Kind::IMAGE);
        DrawList::setQuad(command, transform, local);
        command.texture = texture;
        command.source = Rect(Vec2::ZERO, texture->getContentSize());
        command.color = Color4B(mDisplayedColor.r, mDisplayedColor.g, mDisplayedColor.b, opacity);
    }
    if (!mTitleText.empty()) {
        DrawCommand& command = list.add(DrawCommand::Kind::TEXT);
        DrawList::setQuad(command, transform, local);
        command.text = mTitleText;
        command.fontName = mTitleFontName;
        // The title grows with the picture: size 20 is drawn at 22 while zoomed by 1.1.
        command.fontSize = mTitleFontSize * scale;
        command.horizontalAlignment = 1;
        command.verticalAlignment = 1;
        command.color = Color4B(mTitleColor.r, mTitleColor.g, mTitleColor.b, opacity);
    }
}

}  // namespace Engine
