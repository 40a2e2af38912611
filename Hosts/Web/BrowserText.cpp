/*
 * Turns strings into GL textures by way of a 2D canvas and keeps them in a map for reuse. A first
 * request draws the text, copies the pixels into the module's heap and uploads them; a repeat only
 * marks the entry as used in the current frame. beginFrame advances the counter that these marks
 * and the sweep in endFrame compare, so a frame's get calls belong between the two.
 */
#include "Hosts/Web/BrowserText.h"

#include <emscripten.h>

#include <cstdlib>
#include <vector>

namespace Hosts {

namespace {
// The sweep runs on multiples of 30, so an entry can outlive this number: one last used in frame
// 100 is 80 frames old at frame 180 and stays, then 110 old at frame 210 and goes.
constexpr unsigned int KEEP_FRAMES = 90;

// Draws the text into a canvas and copies its straight RGBA pixels into a
// buffer of the module; returns it (to free) and the size, or 0.
// clang-format off
EM_JS(unsigned char*, drawTextPixels, (const char* text, int pixelSize, int alignment, int* width, int* height), {
    const canvas = Module.textCanvas || (Module.textCanvas = document.createElement('canvas'));
    const context = canvas.getContext('2d', {willReadFrequently: true});
    const font = pixelSize + 'px "IPAGothic", "IPAPGothic", "Hiragino Sans", "Noto Sans CJK JP", "Noto Sans JP", sans-serif';
    const lines = UTF8ToString(text).split('\n');
    context.font = font;
    const lineHeight = Math.ceil(pixelSize * 1.25);
    let w = 1;
    for (const line of lines) w = Math.max(w, Math.ceil(context.measureText(line).width));
    const h = lineHeight * lines.length;
    canvas.width = w + 2;
    canvas.height = h;
    context.font = font;
    context.fillStyle = '#ffffff';
    context.textBaseline = 'middle';
    context.textAlign = alignment === 1 ? 'center' : (alignment === 2 ? 'right' : 'left');
    const x = alignment === 1 ? canvas.width / 2 : (alignment === 2 ? canvas.width - 1 : 1);
    lines.forEach((line, i) => context.fillText(line, x, lineHeight * i + lineHeight / 2));
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const buffer = _malloc(pixels.length);
    HEAPU8.set(pixels, buffer);
    HEAP32[width >> 2] = canvas.width;
    HEAP32[height >> 2] = canvas.height;
    return buffer;
});
// clang-format on
}  // namespace

// Deleting textures needs the GL context they were made in to be current still.
BrowserText::~BrowserText() {
    for (auto& entry : mEntries) glDeleteTextures(1, &entry.second.texture);
}

const BrowserText::Entry* BrowserText::get(const std::string& text, int pixelSize, int alignment) {
    std::string key = text;
    // The separator keeps text and size apart: without it, "A1" at size 2 and "A" at size 12 would
    // share a key.
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    key += static_cast<char>('0' + alignment);
    auto it = mEntries.find(key);
    if (it != mEntries.end()) {
        it->second.lastFrame = mFrame;
        return &it->second;
    }
    int width = 0, height = 0;
    // The buffer comes from the module's _malloc and belongs to this method, which frees it once
    // glTexImage2D has copied the pixels.
    unsigned char* pixels = drawTextPixels(text.c_str(), pixelSize, alignment, &width, &height);
    if (pixels == nullptr) return nullptr;
    Entry entry;
    entry.width = width;
    entry.height = height;
    entry.lastFrame = mFrame;
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GLES2 samples sizes that are no power of two only with clamped edges and a filter without
    // mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::free(pixels);
    // Pointers into an unordered_map survive later inserts, so the result stays valid until
    // endFrame erases the entry.
    return &mEntries.emplace(key, entry).first->second;
}

void BrowserText::endFrame() {
    if (mFrame % 30 != 0) return;
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (mFrame - it->second.lastFrame > KEEP_FRAMES) {
            glDeleteTextures(1, &it->second.texture);
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Hosts
