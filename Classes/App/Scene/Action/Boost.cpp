/*
 * Keeps a kill count and the seconds left of a running boost, and shows whichever applies on the
 * footer widgets. A full count enables the button, boost() empties the count and starts the time,
 * and update() runs it down before redrawing. The button's enabled state also serves as the memory
 * of whether the gauge was already full. Missing widgets are skipped, so count and time work
 * without a display.
 */
#include "App/Scene/Action/Boost.h"

#include "App/Scene/Action/Constant.h"
#include "Engine/Layout/Timeline.h"
#include "Engine/Widget/LoadingBar.h"
#include "Engine/Widget/Widget.h"
#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

// The layout animation around the footer panel: the panel sits under the
// document's top node, which sits under the Ui's content.
Library::Ui::Ui* findLayoutAnimation(Engine::Widget* pPanel) {
    Engine::Node* node = pPanel;
    // Three steps up: top node, content, Ui. A shorter chain or a node of another type gives null,
    // and the timeline is then left alone.
    for (int i = 0; i < 3 && node != nullptr; ++i) node = node->getParent();
    return dynamic_cast<Library::Ui::Ui*>(node);
}

}  // namespace

void Boost::setWidget(Engine::Widget* pWidget) {
    mpWidget = pWidget;
    mpBar = nullptr;
    mpButton = nullptr;
    mpAnimation = nullptr;
    if (mpWidget == nullptr) return;
    mpBar = dynamic_cast<Engine::LoadingBar*>(mpWidget->getChildByName(UI_BOOST_BAR));
    mpButton = dynamic_cast<Engine::Widget*>(mpWidget->getChildByName(UI_BOOST_BUTTON));
    mpAnimation = dynamic_cast<Engine::Widget*>(mpWidget->getChildByName(UI_BOOST_ANIMATION));
    if (mpBar != nullptr) mpBar->setPercent(0.0f);
    if (mpButton != nullptr) mpButton->setEnabled(false);
    if (mpAnimation != nullptr) mpAnimation->setVisible(false);
}

void Boost::set(int count) { mCount = static_cast<float>(count < BOOST_COUNT ? count : BOOST_COUNT); }

void Boost::add() {
    if (isBoost()) return;
    set(static_cast<int>(mCount + 1.0f));
}

// Does not check the gauge itself, so ask isReady() first; a call during a boost starts the time
// over.
void Boost::boost() {
    mBoostSecond = static_cast<float>(BOOST_SECOND);
    // Only the animation's timeline stops: the layout node keeps running
    // the scene's own timed actions.
    Library::Ui::Ui* ui = findLayoutAnimation(mpWidget);
    if (ui != nullptr && ui->getTimeline() != nullptr) ui->getTimeline()->pause();
    if (mpAnimation != nullptr) mpAnimation->setVisible(false);
    set(0);
}

void Boost::update(float dt) {
    if (mBoostSecond > 0.0f) {
        mBoostSecond -= dt;
        if (mBoostSecond < 0.0f) mBoostSecond = 0.0f;
    }
    updateUi();
}

bool Boost::isBoost() const { return mBoostSecond > 0.0f; }

bool Boost::isReady() const {
    // With a button, a gauge just filled by add() is ready only after the next updateUi() has
    // enabled it.
    if (mpButton != nullptr) return mpButton->isEnabled();
    return !isBoost() && mCount >= static_cast<float>(BOOST_COUNT);
}

void Boost::updateUi() {
    if (isBoost()) {
        // Falls with the time: 4 of 10 seconds left show 40 percent.
        if (mpBar != nullptr) mpBar->setPercent(mBoostSecond * 100.0f / static_cast<float>(BOOST_SECOND));
        if (mpButton != nullptr) mpButton->setEnabled(false);
        return;
    }
    const bool isFull = mCount >= static_cast<float>(BOOST_COUNT);
    // Must come before setEnabled below: the still disabled button marks the moment the gauge
    // filled, so the animation starts once and not on every frame.
    if (mpButton != nullptr && !mpButton->isEnabled() && isFull) {
        // Just became full.
        Library::Ui::Ui* ui = findLayoutAnimation(mpWidget);
        if (ui != nullptr) ui->play(true);
        if (mpAnimation != nullptr) mpAnimation->setVisible(true);
    }
    if (mpBar != nullptr) mpBar->setPercent(mCount * 100.0f / static_cast<float>(BOOST_COUNT));
    if (mpButton != nullptr) mpButton->setEnabled(isFull);
    if (mpAnimation != nullptr) mpAnimation->setVisible(isFull);
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
