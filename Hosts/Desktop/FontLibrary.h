#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <string>
#include <unordered_map>

namespace Hosts {

// Finds a font that has Japanese glyphs (through fontconfig, or the
// BRINDLEMOOR_FONT setting) and renders texts to textures, keeping the most
// recently used ones.
class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool open(std::string& error);
    const std::string& getFontPath() const { return mFontPath; }

    // A texture of the text in white at the pixel size, or null for an empty
    // text. The texture stays valid until the next call that evicts it.
    // Lines of a text with several are aligned to each other by alignment
    // (0 left, 1 centre, 2 right).
    SDL_Texture* getText(SDL_Renderer* renderer, const std::string& text, int pixelSize, int& width,
                         int& height, int alignment = 0);
    // The text in white as a new surface (the caller frees it), for a
    // renderer that keeps textures of its own; null for an empty text.
    SDL_Surface* renderText(const std::string& text, int pixelSize, int alignment = 0);
    // The size in pixels the text's one line takes.
    bool measure(const std::string& text, int pixelSize, int& width, int& height);
    void clear();
    // Closes the fonts (before TTF_Quit).
    void close();

private:
    struct Entry {
        SDL_Texture* texture;
        int width;
        int height;
        std::list<std::string>::iterator age;
    };
    TTF_Font* getFont(int pixelSize);

    std::string mFontPath;
    std::unordered_map<int, TTF_Font*> mFonts;
    std::unordered_map<std::string, Entry> mTexts;
    std::list<std::string> mAges;
    SDL_Renderer* mpRenderer = nullptr;
};

}  // namespace Hosts
