#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

namespace Hosts {

// Text drawn by the browser's canvas (so the phone's own fonts render
// Japanese) into textures, one per string, pixel size and alignment. An
// entry not drawn for a while is dropped, so changing figures (score,
// distance) do not pile up textures.
class BrowserText {
public:
    struct Entry {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        unsigned int lastFrame = 0;
    };

    ~BrowserText();
    // The texture of the text in white (the draw tints it); null when the
    // text has nothing to draw.
    const Entry* get(const std::string& text, int pixelSize, int alignment);
    void beginFrame() { ++mFrame; }
    // Drops the entries unused in the last frames.
    void endFrame();
    size_t getEntryCount() const { return mEntries.size(); }

private:
    std::unordered_map<std::string, Entry> mEntries;
    unsigned int mFrame = 0;
};

}  // namespace Hosts
