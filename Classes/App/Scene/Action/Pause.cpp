#include "App/Scene/Action/Pause.h"

#include "App/Resource/FilePath.h"
#include "App/Scene/Base.h"
#include "App/Scene/Select/Scene.h"
#include "App/Scene/ShowingCounts.h"
#include "Library/Advertisement/AdMob.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

// Every second showing brings an interstitial.
constexpr int PAUSE_INTERSTITIAL_INTERVAL = 2;

}  // namespace

Pause* Pause::create() { return Engine::initAndAutorelease(new Pause()); }

bool Pause::init() {
    if (!initWithLayout(Resource::FilePath::UI_ACTION_PAUSE)) return false;
    setButtonCallback(UI_PAUSE_RETURN_BUTTON, [this]() { returnToSelect(); });
    setButtonCallback(UI_PAUSE_CLOSE_BUTTON, [this]() { call(mEndCallback); });
    return true;
}

void Pause::setVisible(bool visible) {
    Engine::Layout::setVisible(visible);
    if (!visible) return;
    int& count = ShowingCounts::get().pause;
    count += 1;
    if (count >= PAUSE_INTERSTITIAL_INTERVAL) {
        Library::Advertisement::AdMob::showInterstitial();
        count = 0;
    }
}

int Pause::getShowCount() { return ShowingCounts::get().pause; }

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
