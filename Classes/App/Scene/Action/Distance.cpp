/*
 * Shows the run's metres as text and the stage's progress as a bar. Each setter stores its value
 * and redraws through updateUi, while setWidget only looks up the children, so new widgets stay
 * untouched until the next update.
 */
#include "App/Scene/Action/Distance.h"

#include <string>

#include "App/Scene/Action/Constant.h"
#include "Engine/Widget/LoadingBar.h"
#include "Engine/Widget/Text.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Action {

void Distance::setWidget(Engine::Widget* widget) {
    mpWidget = widget;
    mpNumText = nullptr;
    mpBar = nullptr;
    // No distance from 0 up truncates to -1, so the first update writes even "0m".
    mShownMetre = -1;
    if (mpWidget == nullptr) return;
    mpNumText = dynamic_cast<Engine::Text*>(mpWidget->getChildByName(UI_DISTANCE_NUM_TEXT));
    mpBar = dynamic_cast<Engine::LoadingBar*>(mpWidget->getChildByName(UI_DISTANCE_BAR));
}

void Distance::set(float distance) {
    mDistance = distance;
    updateUi();
}

void Distance::add(float distance) { set(get() + distance); }

float Distance::get() const { return mDistance; }

void Distance::setOffset(float offset) {
    mOffset = offset;
    updateUi();
}

float Distance::getOffset() const { return mOffset; }

void Distance::updateUi() {
    // The total stops at the stage's end: offset 2000 with distance 1003 shows 3000, not 3003.
    const float shown = mDistance > DISTANCE_PER_STAGE ? mOffset + DISTANCE_PER_STAGE : mOffset + mDistance;
    const long long metre = static_cast<long long>(shown);
    if (mpNumText != nullptr && metre != mShownMetre) {
        mShownMetre = metre;
        mpNumText->setString(Library::Utility::itoa(metre, true) + "m");
    }
    if (mpBar != nullptr) mpBar->setPercent(mDistance * 100.0f / DISTANCE_PER_STAGE);
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
