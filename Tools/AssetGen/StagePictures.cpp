/*
 * Leaves the package untouched: write has an empty body.
 */
#include "AssetGen/StagePictures.h"

namespace AssetGen {

void StagePictures::write(Package*) {}

}  // namespace AssetGen
