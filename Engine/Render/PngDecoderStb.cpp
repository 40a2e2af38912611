/*
 * Decodes PNG bytes held in memory with stb_image, whose implementation is compiled into this
 * source.
 */
#include "Engine/Render/PngDecoder.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace Engine {

bool decodePng(const Data& data, int& width, int& height, Data& pixels) {
    int channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels, 4);
    if (decoded == nullptr) return false;
    // The decoded buffer belongs to stb_image, so it is copied before being freed.
    pixels.assign(decoded, decoded + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(decoded);
    return true;
}

}  // namespace Engine
