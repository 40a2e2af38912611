#pragma once

#include <cstdint>
#include <vector>

namespace AssetGen {

// Ogg Vorbis (mono) of float samples in [-1, 1]. The stream serial number is
// given so that two runs write the same bytes.
class OggEncoder {
public:
    // The encoder's variable bit rate quality, -0.1 to 1.
    static constexpr float QUALITY = 0.4f;
    // The music of the web package, a third smaller to download; still clean
    // for synthesized mono music.
    static constexpr float WEB_MUSIC_QUALITY = 0.1f;

    static bool encode(const std::vector<float>& samples, int sampleRate, int serial,
                       std::vector<uint8_t>* out, float quality = QUALITY);
};

}  // namespace AssetGen
