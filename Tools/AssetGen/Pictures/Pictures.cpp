/*
 * Hands one package to four writers in a fixed order, common pictures first and stage pictures
 * last, and holds no state itself.
 */
#include "AssetGen/Pictures/Pictures.h"

#include "AssetGen/Pictures/CommonPictures.h"
#include "AssetGen/Pictures/HeroPictures.h"
#include "AssetGen/Pictures/MonsterPictures.h"
#include "AssetGen/Pictures/StagePictures.h"

namespace AssetGen {

void Pictures::write(Package* package) {
    CommonPictures::write(package);
    HeroPictures::write(package);
    MonsterPictures::write(package);
    StagePictures::write(package);
}

}  // namespace AssetGen
