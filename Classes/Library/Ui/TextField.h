#pragma once

#include <functional>
#include <string>

#include "Engine/Widget/EditBox.h"
#include "Engine/Widget/Layout.h"

namespace Engine {
class Scale9Sprite;
class TextField;
}  // namespace Engine

namespace Library {
namespace Ui {

// A text field over the engine's native edit box that takes over the look
// of a layout editor text field; layouts get one in place of each editor
// field when they are loaded.
class TextField : public Engine::Layout, public Engine::EditBoxDelegate {
public:
    enum InputMode {
        INPUT_MODE_ANY = 0,
        // Line feeds are also removed when editing ends.
        INPUT_MODE_SINGLE_LINE = 1,
    };
    using Callback = std::function<void(const char*)>;

    static TextField* create(const Engine::TextField* pTextField);
    // Puts a field built from the editor field in its place, with its
    // children.
    static void exchange(Engine::TextField* pTextField);

    bool init() override;
    virtual bool init(const Engine::TextField* pTextField);
    void setContentSize(const Engine::Size& size) override;

    void editBoxEditingDidBegin(Engine::EditBox* editBox) override;
    void editBoxEditingDidEnd(Engine::EditBox* editBox) override;
    void editBoxTextChanged(Engine::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(Engine::EditBox* editBox) override;

    void setMaxLength(int length);
    void setFont(const std::string& name, int size);
    void setFontColor(const Engine::Color4B& color);
    void setPlaceHolderFont(const std::string& name, int size);
    void setPlaceHolderColor(const Engine::Color4B& color);
    void setPlaceHolder(const std::string& text);
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return mInputMode; }
    void setString(const std::string& text);
    // The text as last set or taken at the end of editing, not the live one.
    const std::string& getString() const { return mString; }
    void setBeginCallback(const Callback& callback) { mBeginCallback = callback; }
    void setEndCallback(const Callback& callback) { mEndCallback = callback; }

    Engine::EditBox* getEditBox() const { return mpEditBox; }

    ~TextField() override;

protected:
    TextField() = default;

    Engine::Scale9Sprite* mpBackground = nullptr;
    Engine::EditBox* mpEditBox = nullptr;
    InputMode mInputMode = INPUT_MODE_ANY;
    std::string mString;
    Callback mBeginCallback;
    Callback mEndCallback;
};

}  // namespace Ui
}  // namespace Library
