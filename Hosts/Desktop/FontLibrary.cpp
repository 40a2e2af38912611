/*
 * Renders texts in white from a single font file, opened once for each pixel size asked for. A
 * successful open comes first, as it finds the path that every size is loaded from. getText keeps
 * its textures in a map, and a list of the same keys runs from the latest use to the oldest to
 * pick what to evict. The textures belong to the renderer last passed in, so clear or close has to
 * run before that renderer is destroyed.
 */
#include "Hosts/Desktop/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace Hosts {

namespace {
constexpr size_t MAX_TEXTS = 600;

std::string findJapaneseFont() {
    const char* setting = std::getenv("BRINDLEMOOR_FONT");
    // The setting is taken unchecked and skips fontconfig; open finds out whether the file loads.
    if (setting != nullptr && *setting != '\0') return setting;
    std::string path;
    // A configuration of our own, destroyed once the file is known: the
    // library's default one would stay allocated until the process ends.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    if (pattern == nullptr) {
        FcConfigDestroy(config);
        return path;
    }
    // FcFontMatch expects a pattern that has been through both substitutions.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            // Copied here because the string belongs to match, which is destroyed next.
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}
}  // namespace

FontLibrary::~FontLibrary() { close(); }

void FontLibrary::close() {
    clear();
    for (auto& f : mFonts) TTF_CloseFont(f.second);
    mFonts.clear();
}

bool FontLibrary::open(std::string& error) {
    mFontPath = findJapaneseFont();
    if (mFontPath.empty()) {
        error = "no font with Japanese glyphs found (install fonts-ipafont-gothic or set BRINDLEMOOR_FONT)";
        return false;
    }
    // A trial at one size shows that the file can be loaded; the font stays in mFonts for later
    // use.
    if (getFont(24) == nullptr) {
        error = "cannot open font " + mFontPath + ": " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* FontLibrary::getFont(int pixelSize) {
    auto it = mFonts.find(pixelSize);
    if (it != mFonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(mFontPath.c_str(), pixelSize);
    // A failed open is not stored, so the next request for that size tries again.
    if (font != nullptr) mFonts[pixelSize] = font;
    return font;
}

SDL_Surface* FontLibrary::renderText(const std::string& text, int pixelSize, int alignment) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    TTF_Font* font = getFont(pixelSize);
    if (font == nullptr) return nullptr;
    // The font object is shared by all texts of its size, so the alignment is set before every
    // rendering.
    TTF_SetFontWrappedAlign(font, alignment == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_LEFT);
    // A wrap width of 0 breaks lines at newlines only.
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
}

bool FontLibrary::measure(const std::string& text, int pixelSize, int& width, int& height) {
    width = 0;
    height = 0;
    if (text.empty() || pixelSize <= 0) return false;
    TTF_Font* font = getFont(pixelSize);
    return font != nullptr && TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0;
}

SDL_Texture* FontLibrary::getText(SDL_Renderer* renderer, const std::string& text, int pixelSize, int& width,
                                  int& height, int alignment) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    if (renderer != mpRenderer) {
        clear();
        mpRenderer = renderer;
    }
    const bool isMultiLine = text.find('\n') != std::string::npos;
    // Alignment changes nothing in a single line, so all three settings share one texture.
    if (!isMultiLine) alignment = 0;
    // The separators keep the fields apart: without them size 2 with text "01" and size 20 with
    // text "1", both at alignment 0, would each give "2001".
    std::string key = std::to_string(pixelSize) + '\x1f' + std::to_string(alignment) + '\x1f' + text;
    auto it = mTexts.find(key);
    if (it != mTexts.end()) {
        // splice moves the list node without copying it, so the iterator held in the entry stays
        // valid.
        mAges.splice(mAges.begin(), mAges, it->second.age);
        width = it->second.width;
        height = it->second.height;
        return it->second.texture;
    }
    SDL_Surface* surface = renderText(text, pixelSize, alignment);
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Room is made before the insertion: at 600 texts the oldest one goes and the new one brings
    // the count back to 600.
    while (mTexts.size() >= MAX_TEXTS && !mAges.empty()) {
        auto old = mTexts.find(mAges.back());
        if (old != mTexts.end()) {
            SDL_DestroyTexture(old->second.texture);
            mTexts.erase(old);
        }
        mAges.pop_back();
    }
    // The key goes into the list first, since the entry stores the iterator to it.
    mAges.push_front(key);
    mTexts[key] = Entry{texture, width, height, mAges.begin()};
    return texture;
}

void FontLibrary::clear() {
    for (auto& t : mTexts) SDL_DestroyTexture(t.second.texture);
    mTexts.clear();
    mAges.clear();
}

}  // namespace Hosts
