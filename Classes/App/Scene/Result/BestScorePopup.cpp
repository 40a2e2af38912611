/*
 * Loads the best-score popup and wires its two buttons, which react only when a touch ends, so a
 * press or drag alone does nothing. The owner adds the popup to its screen and supplies the action
 * for "Yes".
 */
#include "App/Scene/Result/BestScorePopup.h"

#include "App/Resource/FilePath.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"

namespace App {
namespace Scene {
namespace Result {

BestScorePopup::BestScorePopup() : mpUi(nullptr) {}

BestScorePopup* BestScorePopup::create() { return Engine::initAndAutorelease(new BestScorePopup()); }

bool BestScorePopup::init() {
    if (!Engine::Layout::init()) return false;
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_RESULT_BEST_SCORE_POPUP);
    if (mpUi == nullptr) return false;
    addChild(mpUi);

    Library::Ui::Utility::setTouchCallback(mpUi->searchChildByName(UI_BEST_SCORE_YES_BUTTON),
                                           [this](Engine::Widget::TouchEventType type) {
                                               if (type != Engine::Widget::TouchEventType::ENDED) return;
                                               // Calling an empty std::function throws, so "Yes"
                                               // does nothing until a callback is set.
                                               if (mRegistCallback) mRegistCallback();
                                           });
    Library::Ui::Utility::setTouchCallback(mpUi->searchChildByName(UI_BEST_SCORE_NO_BUTTON),
                                           [this](Engine::Widget::TouchEventType type) {
                                               if (type == Engine::Widget::TouchEventType::ENDED)
                                                   setVisible(false);
                                           });
    return true;
}

// Replaces any earlier callback. The button reads the member at each tap, so this works after
// init, when the buttons are already wired.
void BestScorePopup::setRegistCallback(const std::function<void()>& callback) { mRegistCallback = callback; }

}  // namespace Result
}  // namespace Scene
}  // namespace App
