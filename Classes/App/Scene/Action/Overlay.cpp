/*
 * Builds an overlay from one layout file and turns touches on its named buttons into plain
 * callbacks. initWithLayout() has to succeed first, since setButtonCallback() searches the layout
 * it stores.
 */
#include "App/Scene/Action/Overlay.h"

#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"

namespace App {
namespace Scene {
namespace Action {

void Overlay::setEndCallback(const std::function<void()>& callback) { mEndCallback = callback; }

bool Overlay::initWithLayout(const char* path) {
    if (!Engine::Layout::init()) return false;
    mpUi = Library::Ui::Ui::create(path);
    if (mpUi == nullptr) return false;
    addChild(mpUi);
    setContentSize(mpUi->getContentSize());
    return true;
}

void Overlay::setButtonCallback(const char* name, const std::function<void()>& callback) {
    // The lambda keeps its own copy of callback, because the touch comes after this call has
    // returned.
    Library::Ui::Utility::setTouchCallback(mpUi->searchChildByName(name),
                                           [callback](Engine::Widget::TouchEventType type) {
                                               if (type == Engine::Widget::TouchEventType::ENDED) callback();
                                           });
}

void Overlay::call(const std::function<void()>& callback) {
    // Invoking an empty std::function is an error, so an unset callback does nothing.
    if (!callback) return;
    std::function<void()> copy = callback;
    copy();
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
