#pragma once

#include <cstdint>
#include <vector>

namespace AssetGen {

class Canvas;

// PNG (8-bit RGBA) of a canvas, with no time stamp or other varying chunk.
class PngEncoder {
public:
    static bool encode(const Canvas& canvas, std::vector<uint8_t>* out);
};

}  // namespace AssetGen
