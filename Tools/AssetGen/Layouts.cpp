#include "AssetGen/Layouts.h"

namespace AssetGen {

void Layouts::write(Package*) {}

}  // namespace AssetGen
