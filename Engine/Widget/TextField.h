#pragma once

#include <string>

#include "Engine/Widget/Widget.h"

namespace Engine {

// The layout editor's text field: a box that shows its text, or the
// placeholder while empty. It opens no native text entry (the game puts an
// edit box in its place).
class TextField : public Widget {
public:
    static TextField* create();
    bool init() override;
    std::string getDescription() const override { return "TextField"; }

    // Cut to the maximum length when one is set.
    void setString(const std::string& text);
    const std::string& getString() const { return mString; }
    void setPlaceHolder(const std::string& text) { mPlaceHolder = text; }
    const std::string& getPlaceHolder() const { return mPlaceHolder; }
    void setFontName(const std::string& name) { mFontName = name; }
    const std::string& getFontName() const { return mFontName; }
    void setFontSize(int size) { mFontSize = size; }
    int getFontSize() const { return mFontSize; }
    void setTextColor(const Color4B& color) { mTextColor = color; }
    const Color4B& getTextColor() const { return mTextColor; }
    void setPlaceHolderColor(const Color4B& color) { mPlaceHolderColor = color; }
    const Color4B& getPlaceHolderColor() const { return mPlaceHolderColor; }
    // 0 or less: no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return mMaxLength; }
    bool isMaxLengthEnabled() const { return mMaxLength > 0; }
    void setPasswordEnabled(bool enabled) { mIsPassword = enabled; }
    bool isPasswordEnabled() const { return mIsPassword; }

    void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) override;

protected:
    TextField() = default;

    std::string mString;
    std::string mPlaceHolder;
    std::string mFontName;
    int mFontSize = 20;
    Color4B mTextColor;
    Color4B mPlaceHolderColor{166, 166, 166, 255};
    int mMaxLength = 0;
    bool mIsPassword = false;
};

}  // namespace Engine
