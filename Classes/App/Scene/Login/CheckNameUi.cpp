/*
 * Shows a user name for confirmation and hands it back through the OK or cancel callback. The text
 * widget is the only store of the name: setUserName writes it and both buttons read it from there.
 * A layout without the text widget yields an empty name, and one without a button leaves that
 * callback unset.
 */
#include "App/Scene/Login/CheckNameUi.h"

#include "App/Resource/FilePath.h"
#include "App/Scene/Login/Constant.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Utility.h"

namespace App {
namespace Scene {
namespace Login {

CheckNameUi* CheckNameUi::create() {
    return Engine::initAndAutorelease(new CheckNameUi(), Resource::FilePath::UI_LOGIN_CHECK_NAME);
}

bool CheckNameUi::init(const std::string& path) { return Library::Ui::Ui::init(path); }

void CheckNameUi::setUserName(const char* name) {
    Engine::Text* pText = dynamic_cast<Engine::Text*>(searchChildByName(CHECK_UI_NAME_TEXT));
    // Null becomes an empty string, because a std::string must not be built from a null pointer.
    if (pText != nullptr) pText->setString(name != nullptr ? name : "");
}

std::string CheckNameUi::getUserName() {
    Engine::Text* pText = dynamic_cast<Engine::Text*>(searchChildByName(CHECK_UI_NAME_TEXT));
    return pText != nullptr ? pText->getString() : std::string();
}

void CheckNameUi::setOkCallback(const NameCallback& callback) {
    setButtonCallback(CHECK_UI_OK_BUTTON, callback);
}

void CheckNameUi::setCancelCallback(const NameCallback& callback) {
    setButtonCallback(CHECK_UI_CANCEL_BUTTON, callback);
}

void CheckNameUi::setButtonCallback(const char* buttonName, const NameCallback& callback) {
    Engine::Widget* pButton = searchChildByName(buttonName);
    if (pButton == nullptr) return;
    Library::Ui::Utility::setTouchCallback(pButton, [this, callback](Engine::Widget::TouchEventType type) {
        // Only the end of a touch counts, so one press gives one call. The name is read at that
        // moment, not when the callback was set.
        if (type != Engine::Widget::TouchEventType::ENDED || !callback) return;
        callback(getUserName());
    });
}

}  // namespace Login
}  // namespace Scene
}  // namespace App
