#pragma once

#include <string>

#include "Engine/Widget/Widget.h"

namespace Engine {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

// A text label. Without a text area its size is estimated from the text
// (hosts draw it with their own fonts; the estimate keeps layouts and hit
// tests sensible headless too).
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    std::string getDescription() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& getString() const { return mString; }
    // Number of characters (UTF-8 code points).
    int getStringLength() const;
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return mFontName; }
    void setFontSize(float size);
    float getFontSize() const { return mFontSize; }
    void setTextColor(const Color4B& color) { mTextColor = color; }
    const Color4B& getTextColor() const { return mTextColor; }
    void setTextHorizontalAlignment(TextHAlignment alignment) { mHAlignment = alignment; }
    TextHAlignment getTextHorizontalAlignment() const { return mHAlignment; }
    void setTextVerticalAlignment(TextVAlignment alignment) { mVAlignment = alignment; }
    TextVAlignment getTextVerticalAlignment() const { return mVAlignment; }
    // A fixed area the text is laid out in (turns off the size estimate).
    void setTextAreaSize(const Size& size);

    Size getVirtualRendererSize() const override;
    void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) override;

    // The estimated size of a text: Latin characters about 0.6 of the font
    // size wide, others (kana, kanji) a full em; lines 1.25 of the size.
    static Size estimateSize(const std::string& text, float fontSize);

protected:
    Text() = default;

    std::string mString;
    std::string mFontName;
    float mFontSize = 20.0f;
    Color4B mTextColor;
    TextHAlignment mHAlignment = TextHAlignment::LEFT;
    TextVAlignment mVAlignment = TextVAlignment::TOP;
};

}  // namespace Engine
