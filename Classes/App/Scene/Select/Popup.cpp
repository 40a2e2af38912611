/*
 * Loads a question's layout and wires its two buttons, BtnNo to hiding the popup and BtnYes to the
 * subclass's onYes, so that a subclass's init only has to pass its path.
 */
#include "App/Scene/Select/Popup.h"

#include "App/Scene/Menu/Utility.h"
#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Select {

bool Popup::initPopup(const char* path) {
    if (!Engine::Layout::init()) return false;
    mpUi = Library::Ui::Ui::create(path);
    if (mpUi == nullptr) return false;
    addChild(mpUi);
    Menu::Utility::setEndedCallback(mpUi->searchChildByName("BtnYes"), [this]() { onYes(); });
    Menu::Utility::setEndedCallback(mpUi->searchChildByName("BtnNo"), [this]() { setVisible(false); });
    return true;
}

}  // namespace Select
}  // namespace Scene
}  // namespace App
