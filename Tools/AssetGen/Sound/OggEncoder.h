#pragma once

#include <cstdint>
#include <vector>

namespace AssetGen {

// Ogg Vorbis (mono) of float samples in [-1, 1]. The stream serial number is
// given so that two runs write the same bytes.
class OggEncoder {
public:
    static bool encode(const std::vector<float>& samples, int sampleRate, int serial,
                       std::vector<uint8_t>* out);
};

}  // namespace AssetGen
