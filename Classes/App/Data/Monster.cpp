/*
 * Builds a layout path from the monster's image number and creates the animation node from it; the
 * fixed '0' prefix gives two-digit names only for 0 to 9.
 */
#include "App/Data/Monster.h"

#include "App/Resource/FilePath.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Data {

std::string Monster::getFolderName() const { return "0" + Library::Utility::itoa(mImageNo, false); }

Library::Ui::Ui* Monster::createAnimation() const {
    return Library::Ui::Ui::create(Resource::FilePath::UI_MONSTER_ANIMATION_0 + getFolderName() +
                                   Resource::FilePath::UI_MONSTER_ANIMATION_1);
}

}  // namespace Data
}  // namespace App
