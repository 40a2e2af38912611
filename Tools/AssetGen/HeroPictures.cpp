/*
 * Defines a write step that adds no picture to the package.
 */
#include "AssetGen/HeroPictures.h"

namespace AssetGen {

void HeroPictures::write(Package*) {}

}  // namespace AssetGen
