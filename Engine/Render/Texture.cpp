/*
 * Turns PNG bytes into an autoreleased texture with its own id; empty or undecodable data yields
 * null before a texture is made.
 */
#include "Engine/Render/Texture.h"

#include <atomic>

#include "Engine/Render/PngDecoder.h"

namespace Engine {

namespace {
// Atomic, so textures created on different threads still draw different ids.
std::atomic<unsigned int> sNextId{1};
}

Texture::Texture() : mId(sNextId++) {}

Texture* Texture::createWithPngData(const Data& data, const std::string& path) {
    if (data.empty()) return nullptr;
    int width = 0;
    int height = 0;
    Data pixels;
    if (!decodePng(data, width, height, pixels)) return nullptr;
    Texture* texture = new Texture();
    texture->mWidth = width;
    texture->mHeight = height;
    texture->mPixels = std::move(pixels);
    texture->mPath = path;
    texture->autorelease();
    return texture;
}

}  // namespace Engine
