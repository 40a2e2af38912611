/*
 * Turns a hero's image number into resource paths and creates picture nodes from them. Apart from
 * the speed animation, each factory joins a fixed prefix, the folder name and a fixed suffix, so
 * heroes with the same mImageNo show the same pictures whatever their mId.
 */
#include "App/Data/Hero.h"

#include "App/Resource/FilePath.h"
#include "Engine/Widget/ImageView.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Data {

// The '0' is a fixed prefix, not padding, so the name has two digits only for image numbers 0 to
// 9.
std::string Hero::getFolderName() const { return "0" + Library::Utility::itoa(mImageNo, false); }

Engine::ImageView* Hero::createIcon() const {
    return Engine::ImageView::create(Resource::FilePath::HERO_ICON_0 + getFolderName() +
                                     Resource::FilePath::HERO_ICON_1);
}

Library::Ui::Ui* Hero::createAnimation() const {
    return Library::Ui::Ui::create(Resource::FilePath::UI_HERO_ANIMATION_0 + getFolderName() +
                                   Resource::FilePath::UI_HERO_ANIMATION_1);
}

Library::Ui::Ui* Hero::createWalkAnimation() const {
    return Library::Ui::Ui::create(Resource::FilePath::UI_HERO_WALK_ANIMATION_0 + getFolderName() +
                                   Resource::FilePath::UI_HERO_WALK_ANIMATION_1);
}

Library::Ui::Ui* Hero::createEffectAnimation() const {
    return Library::Ui::Ui::create(Resource::FilePath::UI_HERO_EFFECT_ANIMATION_0 + getFolderName() +
                                   Resource::FilePath::UI_HERO_EFFECT_ANIMATION_1);
}

Library::Ui::Ui* Hero::createBoostAnimation() const {
    return Library::Ui::Ui::create(Resource::FilePath::UI_HERO_BOOST_ANIMATION_0 + getFolderName() +
                                   Resource::FilePath::UI_HERO_BOOST_ANIMATION_1);
}

// The path has no folder part, so every hero gets the same layout.
Library::Ui::Ui* Hero::createSpeedAnimation() const {
    return Library::Ui::Ui::create(Resource::FilePath::UI_HERO_SPEED_ANIMATION);
}

}  // namespace Data
}  // namespace App
