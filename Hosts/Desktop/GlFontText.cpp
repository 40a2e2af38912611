/*
 * Keeps one GL texture for each text, size and alignment, rendered by the font library at the
 * first request. get stamps an entry with the current frame number; endFrame advances that number
 * and now and then deletes entries whose stamp is old. The context that owns the textures must be
 * current for get, endFrame and the destructor.
 */
#include "Hosts/Desktop/GlFontText.h"

namespace Hosts {

namespace {
// A text not drawn for this many frames gives its texture back; a screen's
// texts stay, a changing score's old values go.
constexpr unsigned long KEEP_FRAMES = 120;
}  // namespace

GlFontText::~GlFontText() {
    for (auto& entry : mEntries) glDeleteTextures(1, &entry.second.texture.texture);
}

const GlTextSource::Texture* GlFontText::get(const std::string& text, int pixelSize, int alignment) {
    if (text.find('\n') == std::string::npos) alignment = 0;
    const std::string key = std::to_string(pixelSize) + '\x1f' + std::to_string(alignment) + '\x1f' + text;
    auto it = mEntries.find(key);
    if (it != mEntries.end()) {
        it->second.lastFrame = mFrame;
        return &it->second.texture;
    }
    SDL_Surface* rendered = mFonts.renderText(text, pixelSize, alignment);
    if (rendered == nullptr) return nullptr;
    // Bytes in R, G, B, A order, as GL_RGBA takes them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return nullptr;
    Entry entry;
    entry.lastFrame = mFrame;
    entry.texture.width = rgba->w;
    entry.texture.height = rgba->h;
    glGenTextures(1, &entry.texture.texture);
    // A text not yet cached leaves its new texture bound, replacing the caller's binding.
    glBindTexture(GL_TEXTURE_2D, entry.texture.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    SDL_LockSurface(rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    auto inserted = mEntries.emplace(key, entry);
    // Map nodes do not move on a rehash, so the pointer holds until endFrame erases the entry.
    return &inserted.first->second.texture;
}

void GlFontText::endFrame() {
    ++mFrame;
    // Sweeps run every 120 frames: a text last stamped at frame 120 survives the one at 240, as
    // 120 is not over the limit, and goes at 360.
    if (mFrame % KEEP_FRAMES != 0) return;
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (mFrame - it->second.lastFrame > KEEP_FRAMES) {
            glDeleteTextures(1, &it->second.texture.texture);
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Hosts
