/*
 * Prepares the text field of the name-entry panel and, when OK is tapped, passes the text it holds
 * to the caller's callback.
 */
#include "App/Scene/Login/InputNameUi.h"

#include "App/Resource/FilePath.h"
#include "App/Scene/Login/Constant.h"
#include "Library/Ui/TextField.h"
#include "Library/Ui/Utility.h"

namespace App {
namespace Scene {
namespace Login {

namespace {
const Engine::Color4B NAME_COLOR(66, 33, 11, 255);
}

InputNameUi* InputNameUi::create() {
    return Engine::initAndAutorelease(new InputNameUi(), Resource::FilePath::UI_LOGIN_INPUT_NAME);
}

bool InputNameUi::init(const std::string& path) {
    if (!Library::Ui::Ui::init(path)) return false;
    Library::Ui::TextField* pField = getTextField();
    // A layout without such a field still initialises; only these settings are skipped.
    if (pField != nullptr) {
        pField->setInputMode(Library::Ui::TextField::INPUT_MODE_SINGLE_LINE);
        pField->setMaxLength(USER_NAME_LENGTH_MAX);
        pField->setFontColor(NAME_COLOR);
        pField->setPlaceHolderColor(NAME_COLOR);
    }
    return true;
}

Library::Ui::TextField* InputNameUi::getTextField() {
    return dynamic_cast<Library::Ui::TextField*>(searchChildByName(UI_NAME_TEXT_FIELD));
}

void InputNameUi::setOkCallback(const NameCallback& callback) {
    Engine::Widget* pButton = searchChildByName(UI_OK_BUTTON);
    if (pButton == nullptr) return;
    Library::Ui::Utility::setTouchCallback(pButton, [this, callback](Engine::Widget::TouchEventType type) {
        // Other touch phases are dropped, so that one tap hands over the name once.
        if (type != Engine::Widget::TouchEventType::ENDED || !callback) return;
        // Looked up at the tap, so the text is what the player has typed by then. A missing field
        // gives an empty name, which the login scene's onNameEntered ignores.
        Library::Ui::TextField* pField = getTextField();
        callback(pField != nullptr ? pField->getString() : std::string());
    });
}

}  // namespace Login
}  // namespace Scene
}  // namespace App
