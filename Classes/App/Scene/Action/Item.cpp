/*
 * Builds a speed item: init switches off gravity, and set stores the rate, picks the matching icon
 * and sizes the node to it.
 */
#include "App/Scene/Action/Item.h"

#include "App/Resource/FilePath.h"
#include "Engine/Widget/ImageView.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

constexpr float ITEM_IMAGE_SCALE = 1.5f;

}  // namespace

Item* Item::create() { return Engine::initAndAutorelease(new Item()); }

bool Item::init() {
    if (!Unit::init()) return false;
    // An item hangs in the air.
    mAccelY = 0.0f;
    return true;
}

void Item::set(float rate) {
    mRate = rate;
    if (mpImage != nullptr) removeChild(mpImage, true);
    mpImage = Engine::ImageView::create(rate > 1.0f ? Resource::FilePath::SPEED_UP_ICON
                                                    : Resource::FilePath::SPEED_DOWN_ICON);
    // The picture grows from the item's lower left corner, while the item itself is placed by its
    // bottom centre.
    mpImage->setAnchorPoint(Engine::Vec2(0.0f, 0.0f));
    mpImage->setScale(ITEM_IMAGE_SCALE);
    addChild(mpImage);
    setAnchorPoint(Engine::Vec2(0.5f, 0.0f));
    const Engine::Size& size = mpImage->getContentSize();
    // Scaling the picture leaves its content size unscaled, so the factor is applied here: 80 by
    // 100 becomes 120 by 150.
    setContentSize(Engine::Size(size.width * ITEM_IMAGE_SCALE, size.height * ITEM_IMAGE_SCALE));
}

float Item::getSpeedRate() { return mRate; }

float Item::getSpeedRate() const { return mRate; }

Engine::Rect Item::getBodyRect() const { return Engine::Rect(-20.0f, -20.0f, 140.0f, 200.0f); }

}  // namespace Action
}  // namespace Scene
}  // namespace App
