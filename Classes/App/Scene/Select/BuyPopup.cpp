#include "App/Scene/Select/BuyPopup.h"

#include "App/Resource/FilePath.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"

namespace App {
namespace Scene {
namespace Select {

BuyPopup* BuyPopup::create() {
    BuyPopup* pPopup = new BuyPopup();
    if (pPopup->init()) {
        pPopup->autorelease();
        return pPopup;
    }
    delete pPopup;
    return nullptr;
}

bool BuyPopup::init() {
    if (!Engine::Layout::init()) return false;
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_SELECT_BUY_POPUP);
    if (mpUi == nullptr) return false;
    addChild(mpUi);
    if (Engine::Widget* pYes = mpUi->searchChildByName("BtnYes")) {
        Library::Ui::Utility::setTouchCallback(pYes, [this](Engine::Widget::TouchEventType type) {
            if (type != Engine::Widget::TouchEventType::ENDED) return;
            setVisible(false);
            if (mBuyCallback) {
                std::function<void()> callback = mBuyCallback;
                callback();
            }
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
