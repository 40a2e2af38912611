/*
 * Converts between bytes and Base64 text by regrouping 8-bit and 6-bit units. Decoding accepts
 * both the standard alphabet and the parameter form, with or without padding, while
 * encodeParameter builds on encode and swaps a single character.
 */
#include "Server/Text/Base64.h"

#include <cstdint>

namespace Server {

namespace {

const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a character, or -1 outside the alphabet. '=' is also -1, so padding
// left in the middle of a text fails the decode.
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+' || c == ' ') {
        return 62;
    }
    if (c == '/' || c == '-') {
        return 63;
    }
    return -1;
}

}  // namespace

bool Base64::decodeParameter(const std::string& text, std::string& out) {
    // text and out must be different strings, since this empties out before text is read.
    out.clear();
    size_t length = text.size();
    size_t padding = 0;
    while (padding < 2 && length > 0 && text[length - 1] == '=') {
        --length;
        ++padding;
    }
    // Padding, when present, must complete the last group of four.
    if (padding > 0 && text.size() % 4 != 0) {
        return false;
    }
    // One leftover character carries 6 bits, too few for a byte.
    if (length % 4 == 1) {
        return false;
    }
    out.reserve(length * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (size_t i = 0; i < length; ++i) {
        int value = valueOf(text[i]);
        if (value < 0) {
            out.clear();
            return false;
        }
        // Bits already written out are shifted off the top of the unsigned buffer, so long input
        // does no harm; fewer than 8 unwritten bits remain after each round.
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Leftover bits of a short last group must be zero in canonical text.
    if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0) {
        // "QQ" leaves four zero bits after the byte 'A' and passes; "QR" would give the same byte
        // but leaves 0001, so it is refused.
        out.clear();
        return false;
    }
    return true;
}

std::string Base64::encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to uint8_t keep a byte above 127 from being sign-extended over its neighbours.
        // "Man" splits into 19, 22, 5 and 46, giving "TWFu".
        uint32_t group = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                         static_cast<uint8_t>(bytes[i + 2]);
        out.push_back(ALPHABET[(group >> 18) & 63]);
        out.push_back(ALPHABET[(group >> 12) & 63]);
        out.push_back(ALPHABET[(group >> 6) & 63]);
        out.push_back(ALPHABET[group & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        out.push_back(ALPHABET[(group >> 18) & 63]);
        out.push_back(ALPHABET[(group >> 12) & 63]);
        out.append("==");
    } else if (rest == 2) {
        uint32_t group = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8);
        out.push_back(ALPHABET[(group >> 18) & 63]);
        out.push_back(ALPHABET[(group >> 12) & 63]);
        out.push_back(ALPHABET[(group >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

// '+' and '=' stay as they are, and decodeParameter reads both back.
std::string Base64::encodeParameter(const std::string& bytes) {
    std::string out = encode(bytes);
    for (char& c : out) {
        if (c == '/') {
            c = '-';
        }
    }
    return out;
}

}  // namespace Server
