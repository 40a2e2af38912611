#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

#include "Hosts/Common/GlRenderer.h"

namespace Hosts {

// Text drawn by the browser's canvas (so the phone's own fonts render
// Japanese) into textures, one per string, pixel size and alignment. An
// entry not drawn for a while is dropped, so changing figures (score,
// distance) do not pile up textures.
class BrowserText : public GlTextSource {
public:
    struct Entry : Texture {
        unsigned int lastFrame = 0;
    };

    ~BrowserText() override;
    const Entry* get(const std::string& text, int pixelSize, int alignment) override;
    void beginFrame() override { ++mFrame; }
    // Drops the entries unused in the last frames.
    void endFrame() override;
    size_t getEntryCount() const { return mEntries.size(); }

private:
    std::unordered_map<std::string, Entry> mEntries;
    unsigned int mFrame = 0;
};

}  // namespace Hosts
