/*
 * Supplies the monster picture step, which adds nothing to the package.
 */
#include "AssetGen/MonsterPictures.h"

namespace AssetGen {

void MonsterPictures::write(Package*) {}

}  // namespace AssetGen
