#pragma once

#include <functional>
#include <string>

#include "Engine/Widget/Widget.h"

namespace Engine {

class EditBox;
class Scale9Sprite;

// Told about the editing of an edit box, on the main thread.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) {}
    virtual void editBoxEditingDidEnd(EditBox* editBox) {}
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

// A text entry box. A tap on it begins editing: the host opens its native
// text entry (keyboard, dialog) through the keyboard handler, feeds the text
// with setEditingText and ends with endEditing. Scripts and tests drive the
// same path.
class EditBox : public Widget {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS
    };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO };
    // Asked to show (true) or hide (false) the host's text entry for a box.
    using KeyboardHandler = std::function<void(EditBox* editBox, bool show)>;

    static EditBox* create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed = nullptr,
                           Scale9Sprite* disabled = nullptr);
    bool initWithSizeAndBackground(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                   Scale9Sprite* disabled);
    ~EditBox() override;
    std::string getDescription() const override { return "EditBox"; }

    // The delegate is not owned; clear it before it goes away.
    void setDelegate(EditBoxDelegate* delegate) { mpDelegate = delegate; }
    EditBoxDelegate* getDelegate() const { return mpDelegate; }

    // Sets the text without telling the delegate (cut to the maximum length).
    void setText(const std::string& text);
    const std::string& getText() const { return mText; }
    void setFontName(const std::string& name) { mFontName = name; }
    const std::string& getFontName() const { return mFontName; }
    void setFontSize(int size) { mFontSize = size; }
    int getFontSize() const { return mFontSize; }
    void setFont(const std::string& name, int size);
    void setFontColor(const Color4B& color) { mFontColor = color; }
    const Color4B& getFontColor() const { return mFontColor; }
    void setPlaceHolder(const std::string& text) { mPlaceHolder = text; }
    const std::string& getPlaceHolder() const { return mPlaceHolder; }
    void setPlaceholderFont(const std::string& name, int size);
    const std::string& getPlaceholderFontName() const { return mPlaceholderFontName; }
    int getPlaceholderFontSize() const { return mPlaceholderFontSize; }
    void setPlaceholderFontColor(const Color4B& color) { mPlaceholderFontColor = color; }
    const Color4B& getPlaceholderFontColor() const { return mPlaceholderFontColor; }
    // Longest text in characters (UTF-8 code points); 0 or less: no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return mMaxLength; }
    void setInputMode(InputMode mode) { mInputMode = mode; }
    InputMode getInputMode() const { return mInputMode; }
    void setInputFlag(InputFlag flag) { mInputFlag = flag; }
    InputFlag getInputFlag() const { return mInputFlag; }
    void setReturnType(KeyboardReturnType type) { mReturnType = type; }
    KeyboardReturnType getReturnType() const { return mReturnType; }

    // Editing: begin tells the delegate and asks the host for its text
    // entry; setEditingText replaces the text being typed and reports the
    // change; endEditing reports return (when pressed) and the end.
    void beginEditing();
    void setEditingText(const std::string& text);
    void endEditing(bool returnPressed);
    bool isEditing() const { return mIsEditing; }
    // The box being edited, if any (hosts route typed text to it).
    static EditBox* getEditingBox() { return spEditing; }
    static void setKeyboardHandler(const KeyboardHandler& handler);

    Scale9Sprite* getBackground() const { return mpNormal; }

    void setContentSize(const Size& size) override;
    void onTouchEnded(Touch* touch) override;
    void onExit() override;
    void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) override;

    // The first `length` code points of a UTF-8 text.
    static std::string cutToLength(const std::string& text, int length);

protected:
    EditBox() = default;
    void onPressStateChanged() override;
    void setBackgroundVisible(Scale9Sprite* shown);

    Scale9Sprite* mpNormal = nullptr;
    Scale9Sprite* mpPressed = nullptr;
    Scale9Sprite* mpDisabled = nullptr;
    EditBoxDelegate* mpDelegate = nullptr;
    std::string mText;
    std::string mFontName;
    int mFontSize = 20;
    Color4B mFontColor;
    std::string mPlaceHolder;
    std::string mPlaceholderFontName;
    int mPlaceholderFontSize = 20;
    Color4B mPlaceholderFontColor{166, 166, 166, 255};
    int mMaxLength = 0;
    InputMode mInputMode = InputMode::ANY;
    InputFlag mInputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType mReturnType = KeyboardReturnType::DEFAULT;
    bool mIsEditing = false;

    static EditBox* spEditing;
};

}  // namespace Engine
