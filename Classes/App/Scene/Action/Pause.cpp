#include "App/Scene/Action/Pause.h"

#include "App/Resource/FilePath.h"
#include "App/Scene/Base.h"
#include "App/Scene/Select/Scene.h"
#include "Library/Advertisement/AdMob.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

// Every second showing brings an interstitial.
constexpr int PAUSE_INTERSTITIAL_INTERVAL = 2;

// Lives as long as the process: across overlays, runs and screens.
int sShowCount = 0;

bool isEnded(Engine::Widget::TouchEventType type) { return type == Engine::Widget::TouchEventType::ENDED; }

}  // namespace

Pause* Pause::create() {
    Pause* pause = new Pause();
    if (pause->init()) {
        pause->autorelease();
        return pause;
    }
    delete pause;
    return nullptr;
}

bool Pause::init() {
    if (!Engine::Layout::init()) return false;
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_ACTION_PAUSE);
    if (mpUi == nullptr) return false;
    addChild(mpUi);
    setContentSize(mpUi->getContentSize());

    Library::Ui::Utility::setTouchCallback(mpUi->searchChildByName(UI_PAUSE_RETURN_BUTTON),
                                           [this](Engine::Widget::TouchEventType type) {
                                               if (isEnded(type)) returnToSelect();
                                           });
    Library::Ui::Utility::setTouchCallback(mpUi->searchChildByName(UI_PAUSE_CLOSE_BUTTON),
                                           [this](Engine::Widget::TouchEventType type) {
                                               if (!isEnded(type) || !mEndCallback) return;
                                               std::function<void()> callback = mEndCallback;
                                               callback();
                                           });
    return true;
}

void Pause::setVisible(bool visible) {
    Engine::Layout::setVisible(visible);
    if (!visible) return;
    sShowCount += 1;
    if (sShowCount >= PAUSE_INTERSTITIAL_INTERVAL) {
        Library::Advertisement::AdMob::showInterstitial();
        sShowCount = 0;
    }
}

void Pause::setEndCallback(const std::function<void()>& callback) { mEndCallback = callback; }

int Pause::getShowCount() { return sShowCount; }

void Pause::resetShowCountForTesting() { sShowCount = 0; }

void Pause::returnToSelect() {
    // The run is dropped: the new screen replaces the whole stack, this
    // overlay included, so nothing of it is touched afterwards.
    Select::Scene* select = Select::Scene::create();
    if (select == nullptr) return;
    Base::changeScene(select, true);
    select->showReviewPopup();
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
