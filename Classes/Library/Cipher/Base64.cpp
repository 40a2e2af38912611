/*
 * Converts between bytes and Base64 text, three bytes to four characters. encode pads with '=' and
 * writes '-' where the standard alphabet has '/'. decode gathers six bits per character and emits
 * a byte whenever eight are ready.
 */
#include "Library/Cipher/Base64.h"

#include <cstdint>

namespace Library {
namespace Cipher {

namespace {

const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64::encode(const std::string& text) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((text.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        // The casts keep bytes above 127 from being sign-extended over the rest of the group.
        // "Man" gives the values 19, 22, 5 and 46, hence "TWFu".
        uint32_t group = (static_cast<uint8_t>(text[i]) << 16) | (static_cast<uint8_t>(text[i + 1]) << 8) |
                         static_cast<uint8_t>(text[i + 2]);
        out += ALPHABET[(group >> 18) & 63];
        out += ALPHABET[(group >> 12) & 63];
        out += ALPHABET[(group >> 6) & 63];
        out += ALPHABET[group & 63];
    }
    size_t rest = text.size() - i;
    // One byte left gives two characters and "==", two give three and "=": "M" becomes "TQ==".
    if (rest > 0) {
        uint32_t group = static_cast<uint8_t>(text[i]) << 16;
        if (rest == 2) group |= static_cast<uint8_t>(text[i + 1]) << 8;
        out += ALPHABET[(group >> 18) & 63];
        out += ALPHABET[(group >> 12) & 63];
        out += rest == 2 ? ALPHABET[(group >> 6) & 63] : '=';
        out += '=';
    }
    for (char& c : out) {
        if (c == '/') c = '-';
    }
    return out;
}

std::string Base64::decode(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int bitCount = 0;
    for (char c : text) {
        if (c == '=') break;
        // A space is read as '+', since form decoding of a URL turns '+' into a space.
        int value = valueOf(c == ' ' ? '+' : c);
        if (value < 0) continue;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        bitCount += 6;
        // At most one byte is ready per character. For "TQ==", 12 bits hold 1232; shifted right by
        // 4 that is 77, 'M', and the 4 bits left over are dropped at the '='.
        if (bitCount >= 8) {
            bitCount -= 8;
            out += static_cast<char>((bits >> bitCount) & 0xFF);
        }
    }
    return out;
}

}  // namespace Cipher
}  // namespace Library
