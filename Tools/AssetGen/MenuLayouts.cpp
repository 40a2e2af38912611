/*
 * Supplies the layout step's entry point, which leaves the package untouched.
 */
#include "AssetGen/MenuLayouts.h"

#include "AssetGen/LayoutBuilder.h"
#include "AssetGen/Package.h"

namespace AssetGen {

void MenuLayouts::write(Package*) {}

}  // namespace AssetGen
