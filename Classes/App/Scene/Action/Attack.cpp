/*
 * Plays a hero's effect animation as an attack and reports the area it covers. set must come
 * first, since it brings in the animation and the attack value; attack then starts the animation,
 * whose end fires the remove callback. Meanwhile getAttackRect reads the picture afresh on each
 * call, so the hit area follows the animation.
 */
#include "App/Scene/Action/Attack.h"

#include "App/Data/Hero.h"
#include "App/Scene/Action/Constant.h"
#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

// The effect's picture grows by this on every side for the hit test.
constexpr float ATTACK_RECT_MARGIN = 20.0f;

}  // namespace

Attack* Attack::create() { return Engine::initAndAutorelease(new Attack()); }

void Attack::set(const ::App::Data::Hero* pData) {
    if (pData == nullptr) return;
    Unit::set(pData->createEffectAnimation());
    mAtk = pData->mAtk;
}

void Attack::attack() {
    if (mpUi != nullptr) {
        mpUi->play(false);
        // The remove callback is looked up when the animation ends, so it may be set or changed
        // after attack has started.
        mpUi->setActionEndCallback([this]() {
            if (mRemoveCallback) mRemoveCallback();
        });
    }
    mState = STATE_ATTACK;
}

void Attack::update(float dt) { Unit::update(dt); }

Engine::Rect Attack::getAttackRect() const {
    if (mpUi == nullptr) return Engine::Rect::ZERO;
    // The moving picture: the first child of the document's top node.
    const Engine::Node* content = mpUi->getContent();
    if (content == nullptr || content->getChildren().empty()) return Engine::Rect::ZERO;
    const Engine::Node* top = content->getChildren().front();
    if (top->getChildren().empty()) return Engine::Rect::ZERO;
    const Engine::Node* picture = top->getChildren().front();

    const Engine::Vec2& position = picture->getPosition();
    const Engine::Vec2& anchor = picture->getAnchorPoint();
    const Engine::Size& size = picture->getContentSize();
    // The anchor is taken off to reach the lower left corner: a picture 80 wide with anchor 0.5 at
    // x 100 starts at 60, before scaling.
    const float left = (position.x - anchor.x * size.width) * UNIT_ANIMATION_SCALE;
    const float bottom = (position.y - anchor.y * size.height) * UNIT_ANIMATION_SCALE;
    const Engine::Vec2& origin = mpUi->getPosition();
    // The corner moves out by one margin and the size grows by two, which leaves 20 on both sides.
    return Engine::Rect(origin.x + left - ATTACK_RECT_MARGIN, origin.y + bottom - ATTACK_RECT_MARGIN,
                        size.width * UNIT_ANIMATION_SCALE + ATTACK_RECT_MARGIN * 2.0f,
                        size.height * UNIT_ANIMATION_SCALE + ATTACK_RECT_MARGIN * 2.0f);
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
