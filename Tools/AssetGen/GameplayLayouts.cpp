/*
 * Defines a write step that leaves the package as it was.
 */
#include "AssetGen/GameplayLayouts.h"

#include "AssetGen/LayoutBuilder.h"
#include "AssetGen/Package.h"

namespace AssetGen {

void GameplayLayouts::write(Package*) {}

}  // namespace AssetGen
