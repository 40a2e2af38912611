/*
 * Shows a coin picture and adds a throw with one bounce to the movement of Unit. jump sets the
 * speed and gravity, Unit::update moves the coin, and update compares the land state before and
 * after that to catch the landing.
 */
#include "App/Scene/Action/Coin.h"

#include "App/Resource/FilePath.h"
#include "App/Scene/Action/Constant.h"
#include "Engine/Widget/ImageView.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

constexpr float COIN_IMAGE_SCALE = 1.5f;

}  // namespace

Coin* Coin::create() { return Engine::initAndAutorelease(new Coin()); }

bool Coin::init() {
    if (!Unit::init()) return false;
    // A placed coin hangs in the air until it is thrown.
    mAccelY = 0.0f;
    mpImage = Engine::ImageView::create(Resource::FilePath::COIN_ICON);
    mpImage->setAnchorPoint(Engine::Vec2(0.0f, 0.0f));
    mpImage->setPosition(0.0f, 0.0f);
    mpImage->setScale(COIN_IMAGE_SCALE);
    addChild(mpImage);
    // The position is the middle of the coin's bottom edge.
    setAnchorPoint(Engine::Vec2(0.5f, 0.0f));
    const Engine::Size& size = mpImage->getContentSize();
    setContentSize(Engine::Size(size.width * COIN_IMAGE_SCALE, size.height * COIN_IMAGE_SCALE));
    return true;
}

void Coin::jump() {
    mMoveSpeedY = COIN_JUMP_SPEED;
    mAccelY = GRAVITY;
    mJumpPhase = 1;
    mState = STATE_JUMP;
}

void Coin::update(float dt) {
    // Must be read before Unit::update, or the frame of the landing could not be told from later
    // ones on the ground.
    const bool wasLand = isLand();
    Unit::update(dt);
    if (wasLand || !isLand()) return;
    // The first landing turns phase 1 into 2 and throws again; the second sets 0, and the coin
    // stays down.
    if (mJumpPhase == 1) {
        // One bounce at half the throw.
        mMoveSpeedY = COIN_JUMP_SPEED / 2.0f;
        mAccelY = GRAVITY;
        mJumpPhase = 2;
        mState = STATE_JUMP;
    } else {
        mJumpPhase = 0;
    }
}

// A fixed box from -20 to 120 on both axes around the position, independent of the picture's size.
Engine::Rect Coin::getBodyRect() const { return Engine::Rect(-20.0f, -20.0f, 140.0f, 140.0f); }

}  // namespace Action
}  // namespace Scene
}  // namespace App
