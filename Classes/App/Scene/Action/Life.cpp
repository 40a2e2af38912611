/*
 * Shows or hides the hearts of the panel given to setWidget() to match a life value.
 */
#include "App/Scene/Action/Life.h"

#include "Engine/Widget/Widget.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

constexpr const char* LIFE_HEART_NAME_LIST[] = {"01", "02", "03", "04", "05"};

}  // namespace

void Life::setWidget(Engine::Widget* widget) { mpWidget = widget; }

void Life::set(float life) {
    if (mpWidget == nullptr) return;
    for (int k = 1; k <= 5; ++k) {
        Engine::Node* heart = mpWidget->getChildByName(LIFE_HEART_NAME_LIST[k - 1]);
        // Heart k shows while life exceeds k - 1: 2.5 shows three, 0 none.
        if (heart != nullptr) heart->setVisible(life > static_cast<float>(k - 1));
    }
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
