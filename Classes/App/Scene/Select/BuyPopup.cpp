#include "App/Scene/Select/BuyPopup.h"

#include "App/Resource/FilePath.h"

namespace App {
namespace Scene {
namespace Select {

BuyPopup* BuyPopup::create() { return Engine::initAndAutorelease(new BuyPopup()); }

bool BuyPopup::init() { return initPopup(Resource::FilePath::UI_SELECT_BUY_POPUP); }

void BuyPopup::onYes() {
    setVisible(false);
    if (mBuyCallback) {
        // A copy: the callback may set the next one.
        std::function<void()> callback = mBuyCallback;
        callback();
    }
}

}  // namespace Select
}  // namespace Scene
}  // namespace App
