#pragma once

#include <string>
#include <unordered_map>

#include "Hosts/Common/GlRenderer.h"
#include "Hosts/Desktop/FontLibrary.h"

namespace Hosts {

// The GL renderer's texts from the desktop's font library: each text drawn
// once into a texture, kept while frames keep asking for it.
class GlFontText : public GlTextSource {
public:
    explicit GlFontText(FontLibrary& fonts) : mFonts(fonts) {}
    ~GlFontText() override;
    GlFontText(const GlFontText&) = delete;
    GlFontText& operator=(const GlFontText&) = delete;

    const Texture* get(const std::string& text, int pixelSize, int alignment) override;
    void endFrame() override;

private:
    struct Entry {
        Texture texture;
        unsigned long lastFrame = 0;
    };

    FontLibrary& mFonts;
    std::unordered_map<std::string, Entry> mEntries;
    unsigned long mFrame = 0;
};

}  // namespace Hosts
