#pragma once

#include "Engine/Base/Types.h"

namespace Engine {

// PNG bytes to straight RGBA pixels, rows from the top. Each platform links
// one decoder: libpng natively, a header-only one where libpng is not built.
bool decodePng(const Data& data, int& width, int& height, Data& pixels);

}  // namespace Engine
