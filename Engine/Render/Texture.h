#pragma once

#include <string>

#include "Engine/Base/Ref.h"
#include "Engine/Base/Types.h"

namespace Engine {

// A decoded picture: its size and straight (not premultiplied) RGBA pixels,
// rows from the top. Hosts upload the pixels and key their copy by the id.
class Texture : public Ref {
public:
    // Decodes PNG bytes; null when they are not a PNG picture.
    static Texture* createWithPngData(const Data& data, const std::string& path);

    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return Size(static_cast<float>(mWidth), static_cast<float>(mHeight)); }
    const Data& getPixels() const { return mPixels; }
    const std::string& getPath() const { return mPath; }
    // Unique for the life of the process, never reused.
    unsigned int getId() const { return mId; }

private:
    Texture();

    int mWidth = 0;
    int mHeight = 0;
    Data mPixels;
    std::string mPath;
    unsigned int mId = 0;
};

}  // namespace Engine
