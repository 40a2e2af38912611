/*
 * Holds an entered text and a placeholder, and draws whichever applies as a single text command
 * over the content rectangle. The length limit is applied both when the text is set and when the
 * limit changes, so draw needs no check of its own. Unlike Text, setting a string here does not
 * resize the widget.
 */
#include "Engine/Widget/TextField.h"

#include "Engine/Render/DrawList.h"
#include "Engine/Widget/EditBox.h"

namespace Engine {

TextField* TextField::create() { return Engine::initAndAutorelease(new TextField()); }

bool TextField::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void TextField::setString(const std::string& text) {
    mString = mMaxLength > 0 ? EditBox::cutToLength(text, mMaxLength) : text;
}

void TextField::setMaxLength(int length) {
    mMaxLength = length;
    // The cut text replaces the stored one, so raising the limit later does not bring the lost end
    // back.
    if (mMaxLength > 0) mString = EditBox::cutToLength(mString, mMaxLength);
}

void TextField::draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) {
    const bool placeholder = mString.empty();
    if (placeholder && mPlaceHolder.empty()) return;
    DrawCommand& command = list.add(DrawCommand::Kind::TEXT);
    DrawList::setQuad(command, transform, Rect(Vec2::ZERO, mContentSize));
    command.text = placeholder ? mPlaceHolder : mString;
    if (!placeholder && mIsPassword) {
        int count = 0;
        // Counts lead bytes only, so a two-byte character shows one asterisk, not two.
        for (unsigned char c : mString) count += (c & 0xC0) != 0x80 ? 1 : 0;
        command.text.assign(static_cast<size_t>(count), '*');
    }
    command.fontName = mFontName;
    command.fontSize = static_cast<float>(mFontSize);
    command.verticalAlignment = 1;
    const Color4B& color = placeholder ? mPlaceHolderColor : mTextColor;
    command.color = Color4B(color.r, color.g, color.b, static_cast<uint8_t>(color.a * opacity / 255));
}

}  // namespace Engine
