/*
 * Runs the common, hero, monster and stage pictures one after another, handing each the same
 * package to write into.
 */
#include "AssetGen/Pictures.h"

#include "AssetGen/CommonPictures.h"
#include "AssetGen/HeroPictures.h"
#include "AssetGen/MonsterPictures.h"
#include "AssetGen/StagePictures.h"

namespace AssetGen {

void Pictures::write(Package* package) {
    CommonPictures::write(package);
    HeroPictures::write(package);
    MonsterPictures::write(package);
    StagePictures::write(package);
}

}  // namespace AssetGen
