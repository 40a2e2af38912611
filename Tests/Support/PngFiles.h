/*
 * Builds the whole picture in memory and returns its bytes; writing them to disk is left to the
 * caller. The pixel rows are laid out first, then wrapped as a zlib stream, and chunk() frames
 * that stream and the header with their lengths and checksums.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace TestSupport {

// Plain PNG pictures of one colour, for tests whose sizes come from the
// pictures. The pixel data is stored uncompressed inside the zlib stream, so
// no compressor is needed to write them.
class PngFiles {
public:
    static std::string solid(uint32_t width, uint32_t height, uint8_t r = 200, uint8_t g = 160,
                             uint8_t b = 90) {
        std::string raw;
        // Each row is one filter byte plus four bytes a pixel: 2 x 3 pixels take 3 * (1 + 8) = 27
        // bytes.
        raw.reserve(static_cast<size_t>(height) * (1 + width * 4));
        for (uint32_t y = 0; y < height; ++y) {
            raw += '\0';  // no filter
            for (uint32_t x = 0; x < width; ++x) {
                raw += static_cast<char>(r);
                raw += static_cast<char>(g);
                raw += static_cast<char>(b);
                raw += static_cast<char>(0xff);
            }
        }
        std::string header;
        putBe(header, width);
        putBe(header, height);
        header += '\x08';  // bit depth
        header += '\x06';  // RGBA
        // Compression, filter and interlace method, where 0 means deflate, the standard filters
        // and no interlacing.
        header += std::string(3, '\0');
        std::string png("\x89PNG\r\n\x1a\n", 8);
        png += chunk("IHDR", header);
        png += chunk("IDAT", zlibStored(raw));
        png += chunk("IEND", "");
        return png;
    }

private:
    static void putBe(std::string& out, uint32_t value) {
        // Most significant byte first, as PNG wants it: 258 becomes 00 00 01 02.
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
    }

    static uint32_t crc32(const std::string& bytes) {
        uint32_t crc = 0xffffffffu;
        for (unsigned char c : bytes) {
            crc ^= c;
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return crc ^ 0xffffffffu;
    }

    static std::string chunk(const char* type, const std::string& data) {
        std::string out;
        // The length counts the data alone, while the checksum below also covers the four type
        // bytes.
        putBe(out, static_cast<uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        putBe(out, crc32(body));
        return out;
    }

    static std::string zlibStored(const std::string& raw) {
        std::string out("\x78\x01", 2);
        size_t offset = 0;
        // Runs at least once, so that empty input still gets its final block.
        do {
            // A stored block has a 16-bit length. 70000 bytes become a block of 65535 with flag 0
            // and one of 4465 with flag 1.
            const size_t length = std::min<size_t>(raw.size() - offset, 65535);
            const bool isLast = offset + length == raw.size();
            out += static_cast<char>(isLast ? 1 : 0);
            out += static_cast<char>(length & 0xff);
            out += static_cast<char>((length >> 8) & 0xff);
            // The length is repeated with its bits inverted; a decoder rejects the block when the
            // two disagree.
            out += static_cast<char>(~length & 0xff);
            out += static_cast<char>((~length >> 8) & 0xff);
            out.append(raw, offset, length);
            offset += length;
        } while (offset < raw.size());
        // Adler-32 over the uncompressed bytes, which ends the zlib stream.
        uint32_t a = 1;
        uint32_t b = 0;
        for (unsigned char c : raw) {
            a = (a + c) % 65521;
            b = (b + a) % 65521;
        }
        putBe(out, (b << 16) | a);
        return out;
    }
};

}  // namespace TestSupport
