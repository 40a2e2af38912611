/*
 * Loads the review question, sets its title if the layout has such a text, and hands yes to the
 * stored callback.
 */
#include "App/Scene/Select/ReviewPopup.h"

#include "App/Resource/FilePath.h"
#include "App/Resource/String.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Select {

ReviewPopup* ReviewPopup::create() { return Engine::initAndAutorelease(new ReviewPopup()); }

bool ReviewPopup::init() {
    if (!initPopup(Resource::FilePath::UI_SELECT_REVIEW_POPUP)) return false;
    if (Engine::Text* pTitle = dynamic_cast<Engine::Text*>(mpUi->searchChildByName("Title"))) {
        pTitle->setString(Resource::String::REVIEW_POPUP_TITLE);
    }
    return true;
}

// Yes does not hide the popup here, unlike in BuyPopup; the callback has to, as
// Scene::rewardReview does at its end.
void ReviewPopup::onYes() {
    if (mReviewCallback) {
        // A copy: the callback may set the next one.
        std::function<void()> callback = mReviewCallback;
        callback();
    }
}

}  // namespace Select
}  // namespace Scene
}  // namespace App
