/*
 * Loads pictures on first request and hands out the same texture for later requests of that path.
 * Each cached texture carries one reference owned by the cache, given back on removal. Paths that
 * failed are remembered in a second set, so they are not read again until removed.
 */
#include "Engine/Render/TextureCache.h"

#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Render/Texture.h"

namespace Engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = mTextures.find(path);
    // The caller gets a borrowed pointer and must retain it to keep it beyond a removal from the
    // cache.
    if (it != mTextures.end()) return it->second;
    // A missing picture is asked for every frame by some callers; log it once.
    if (mFailed.count(path) != 0) return nullptr;

    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(path)) {
        Log::write(Log::Priority::ERROR, Log::DEFAULT_TAG, "texture: picture not found: %s", path.c_str());
        mFailed.insert(path);
        return nullptr;
    }
    Texture* texture = Texture::createWithPngData(files.getDataFromFile(path), path);
    if (texture == nullptr) {
        Log::write(Log::Priority::ERROR, Log::DEFAULT_TAG, "texture: not a readable PNG picture: %s",
                   path.c_str());
        mFailed.insert(path);
        return nullptr;
    }
    // The new texture is autoreleased, so without this reference the next pool drain could destroy
    // it while the map still points to it.
    texture->retain();
    mTextures.emplace(path, texture);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = mTextures.find(path);
    return it == mTextures.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& path) {
    // Forgetting the failure lets the next addImage try the file again.
    mFailed.erase(path);
    auto it = mTextures.find(path);
    if (it == mTextures.end()) return;
    it->second->release();
    mTextures.erase(it);
}

void TextureCache::removeAllTextures() {
    for (auto& entry : mTextures) entry.second->release();
    mTextures.clear();
    mFailed.clear();
}

}  // namespace Engine
