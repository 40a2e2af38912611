/*
 * Decodes UTF-8 one sequence at a time and answers questions about whole strings. isValid and
 * hasControl step through the text by the length decodeAt returns; a length of 0 means malformed
 * and must be tested before the step, or the loop would stay where it is. count does not decode
 * and relies on text that is already well formed.
 */
#include "Server/Text/Utf8.h"

#include <cstdint>

namespace Server {

namespace {

// Length of the sequence starting at i and its code point, or 0 when malformed.
size_t decodeAt(const std::string& text, size_t i, uint32_t& codePoint) {
    uint8_t lead = static_cast<uint8_t>(text[i]);
    size_t length;
    // The smallest code point that needs this many bytes. Anything below it is an overlong form:
    // C0 80 decodes to 0, under 0x80, and is refused.
    uint32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        uint8_t next = static_cast<uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

bool Utf8::isValid(const std::string& text) {
    uint32_t codePoint = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = decodeAt(text, i, codePoint);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

size_t Utf8::count(const std::string& text) {
    size_t characters = 0;
    for (char c : text) {
        if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return characters;
}

bool Utf8::hasControl(const std::string& text, bool isLineBreakAllowed) {
    uint32_t codePoint = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = decodeAt(text, i, codePoint);
        // Malformed text is reported as holding a control, so a false result also means that the
        // whole text decoded.
        if (length == 0) {
            return true;
        }
        i += length;
        if (isLineBreakAllowed && (codePoint == '\n' || codePoint == '\t')) {
            continue;
        }
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) {
            return true;
        }
    }
    return false;
}

}  // namespace Server
