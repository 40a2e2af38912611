#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Engine {

class Texture;

// Decoded pictures by resource path, kept until removed. A path that cannot
// be read or decoded is logged once and answered with null.
class TextureCache {
public:
    static TextureCache& getInstance();

    Texture* addImage(const std::string& path);
    Texture* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    size_t getTextureCount() const { return mTextures.size(); }

private:
    TextureCache() = default;
    ~TextureCache();

    std::unordered_map<std::string, Texture*> mTextures;
    std::unordered_set<std::string> mFailed;
};

}  // namespace Engine
