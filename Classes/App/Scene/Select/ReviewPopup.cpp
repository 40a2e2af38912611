#include "App/Scene/Select/ReviewPopup.h"

#include "App/Resource/FilePath.h"
#include "App/Resource/String.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"

namespace App {
namespace Scene {
namespace Select {

ReviewPopup* ReviewPopup::create() {
    ReviewPopup* pPopup = new ReviewPopup();
    if (pPopup->init()) {
        pPopup->autorelease();
        return pPopup;
    }
    delete pPopup;
    return nullptr;
}

bool ReviewPopup::init() {
    if (!Engine::Layout::init()) return false;
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_SELECT_REVIEW_POPUP);
    if (mpUi == nullptr) return false;
    addChild(mpUi);
    if (Engine::Text* pTitle = dynamic_cast<Engine::Text*>(mpUi->searchChildByName("Title"))) {
        pTitle->setString(Resource::String::REVIEW_POPUP_TITLE);
    }
    if (Engine::Widget* pYes = mpUi->searchChildByName("BtnYes")) {
        Library::Ui::Utility::setTouchCallback(pYes, [this](Engine::Widget::TouchEventType type) {
            if (type != Engine::Widget::TouchEventType::ENDED || !mReviewCallback) return;
            std::function<void()> callback = mReviewCallback;
            callback();
        });
    }
    if (Engine::Widget* pNo = mpUi->searchChildByName("BtnNo")) {
        Library::Ui::Utility::setTouchCallback(pNo, [this](Engine::Widget::TouchEventType type) {
            if (type == Engine::Widget::TouchEventType::ENDED) setVisible(false);
        });
    }
    return true;
}

}  // namespace Select
}  // namespace Scene
}  // namespace App
