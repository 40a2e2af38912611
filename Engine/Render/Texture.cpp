#include "Engine/Render/Texture.h"

#include <png.h>

#include <atomic>

namespace Engine {

namespace {
std::atomic<unsigned int> sNextId{1};
}

Texture::Texture() : mId(sNextId++) {}

Texture* Texture::createWithPngData(const Data& data, const std::string& path) {
    if (data.empty()) return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    Data pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    Texture* texture = new Texture();
    texture->mWidth = static_cast<int>(image.width);
    texture->mHeight = static_cast<int>(image.height);
    texture->mPixels = std::move(pixels);
    texture->mPath = path;
    texture->autorelease();
    return texture;
}

}  // namespace Engine
