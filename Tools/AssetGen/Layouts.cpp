/*
 * Writes the package's layout documents, the menu ones before the gameplay ones.
 */
#include "AssetGen/Layouts.h"

#include "AssetGen/GameplayLayouts.h"
#include "AssetGen/MenuLayouts.h"

namespace AssetGen {

void Layouts::write(Package* package) {
    MenuLayouts::write(package);
    GameplayLayouts::write(package);
}

}  // namespace AssetGen
