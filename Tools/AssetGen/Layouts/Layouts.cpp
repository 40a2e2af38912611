/*
 * Writes the menu documents and then the gameplay documents into the same package.
 */
#include "AssetGen/Layouts/Layouts.h"

#include "AssetGen/Layouts/GameplayLayouts.h"
#include "AssetGen/Layouts/MenuLayouts.h"

namespace AssetGen {

void Layouts::write(Package* package) {
    MenuLayouts::write(package);
    GameplayLayouts::write(package);
}

}  // namespace AssetGen
