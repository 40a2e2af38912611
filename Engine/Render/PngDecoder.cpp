/*
 * Decodes PNG bytes held in memory through libpng's simplified API, first the header, then the
 * pixels.
 */
#include "Engine/Render/PngDecoder.h"

#include <png.h>

namespace Engine {

bool decodePng(const Data& data, int& width, int& height, Data& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        return false;
    }
    // The format has to be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        // Frees what libpng still holds for the image.
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace Engine
