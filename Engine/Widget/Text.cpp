/*
 * Keeps a string with its font settings, estimates how large it will look, and writes it into the
 * draw list as one text command. While the size follows the content, a new string or font size
 * recomputes the content size through updateSizeFromRenderer; fixing a text area ends that. No
 * real font is measured, so a change of font name alone leaves the size as it is.
 */
#include "Engine/Widget/Text.h"

#include <algorithm>

#include "Engine/Render/DrawList.h"

namespace Engine {

Text* Text::create() { return Engine::initAndAutorelease(new Text()); }

Text* Text::create(const std::string& string, const std::string& fontName, float fontSize) {
    Text* text = create();
    if (text != nullptr) {
        text->setFontName(fontName);
        text->setFontSize(fontSize);
        text->setString(string);
    }
    return text;
}

bool Text::init() {
    if (!Widget::init()) return false;
    mIsIgnoreSize = true;
    return true;
}

void Text::setString(const std::string& text) {
    mString = text;
    updateSizeFromRenderer();
}

int Text::getStringLength() const {
    int count = 0;
    for (unsigned char c : mString) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

void Text::setFontName(const std::string& name) { mFontName = name; }

void Text::setFontSize(float size) {
    mFontSize = size;
    updateSizeFromRenderer();
}

// The flag goes off first, so later setString and setFontSize calls leave this area alone.
void Text::setTextAreaSize(const Size& size) {
    mIsIgnoreSize = false;
    setContentSize(size);
}

Size Text::getVirtualRendererSize() const { return estimateSize(mString, mFontSize); }

// Continuation bytes are skipped, so a character is measured once, by its lead byte. "Hi", a line
// break and one kana at size 20 give lines of 24 and 20, hence 24 wide and 2 * 20 * 1.25 = 50
// high.
Size Text::estimateSize(const std::string& text, float fontSize) {
    if (text.empty()) return Size::ZERO;
    float widest = 0.0f;
    float line = 0.0f;
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        line += (c < 0x80 ? 0.6f : 1.0f) * fontSize;
    }
    widest = std::max(widest, line);
    return Size(widest, static_cast<float>(lines) * fontSize * 1.25f);
}

void Text::draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) {
    if (mString.empty()) return;
    DrawCommand& command = list.add(DrawCommand::Kind::TEXT);
    DrawList::setQuad(command, transform, Rect(Vec2::ZERO, mContentSize));
    command.text = mString;
    command.fontName = mFontName;
    command.fontSize = mFontSize;
    command.horizontalAlignment = static_cast<int>(mHAlignment);
    command.verticalAlignment = static_cast<int>(mVAlignment);
    // Each channel is a product scaled back to 0..255 and cut down: 200 under 128 gives 25600 /
    // 255, stored as 100.
    command.color = Color4B(static_cast<uint8_t>(mTextColor.r * mDisplayedColor.r / 255),
                            static_cast<uint8_t>(mTextColor.g * mDisplayedColor.g / 255),
                            static_cast<uint8_t>(mTextColor.b * mDisplayedColor.b / 255),
                            static_cast<uint8_t>(mTextColor.a * opacity / 255));
}

}  // namespace Engine
