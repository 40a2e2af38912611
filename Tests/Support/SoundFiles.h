#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace TestSupport {

// Smallest Ogg streams the audio engine can measure: a first page with the
// identification header and a last page with the total of samples. No audio
// data; the silent backend needs none.
class SoundFiles {
public:
    static std::string vorbis(uint32_t sampleRate, int64_t samples, uint32_t serial = 0x5eed) {
        std::string packet;
        packet += '\x01';
        packet += "vorbis";
        putLe(packet, 0, 4);           // version
        packet += '\x02';              // channels
        putLe(packet, sampleRate, 4);  // sample rate
        putLe(packet, 0, 12);          // bit rates
        packet += '\xb8';              // block sizes
        packet += '\x01';              // framing
        return page(serial, 0, 0x02, packet) + page(serial, samples, 0x04, "");
    }

    static std::string opus(int64_t samples, uint16_t preSkip, uint32_t serial = 0x0b05) {
        std::string packet = "OpusHead";
        packet += '\x01';
        packet += '\x02';
        putLe(packet, preSkip, 2);
        putLe(packet, 48000, 4);
        putLe(packet, 0, 3);
        return page(serial, 0, 0x02, packet) + page(serial, samples, 0x04, "");
    }

    // Writes bytes under root, making the folders of the relative path.
    static std::string write(const std::string& root, const std::string& relativePath,
                             const std::string& bytes) {
        std::string path = root;
        ::mkdir(path.c_str(), 0755);
        for (size_t slash = relativePath.find('/'); slash != std::string::npos;
             slash = relativePath.find('/', slash + 1)) {
            ::mkdir((root + "/" + relativePath.substr(0, slash)).c_str(), 0755);
        }
        path = root + "/" + relativePath;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    static void putLe(std::string& out, uint64_t value, int bytes) {
        // Bytes past the eighth are zero (a shift by 64 or more is undefined).
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xff : 0);
    }

    static std::string page(uint32_t serial, int64_t granule, unsigned char type, const std::string& packet) {
        std::string out = "OggS";
        out += '\0';
        out += static_cast<char>(type);
        putLe(out, static_cast<uint64_t>(granule), 8);
        putLe(out, serial, 4);
        putLe(out, 0, 4);  // sequence
        putLe(out, 0, 4);  // checksum, not checked by the reader
        out += '\x01';
        out += static_cast<char>(packet.size());
        return out + packet;
    }
};

}  // namespace TestSupport
