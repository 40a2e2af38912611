/*
 * Decodes percent escapes in a single pass, so that "%2541" gives "%41" and not "A".
 */
#include "Server/Http/UrlDecode.h"

namespace Server {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

// text and out must be different strings, as out is cleared first.
bool urlDecode(const std::string& text, BadEscape badEscape, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape cut short by the end, such as "%4", counts as bad.
        int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (text[i] != '%' || badEscape == BadEscape::KEEP) {
            // Only the '%' is copied; with KEEP, "%%41" gives "%A".
            out.push_back(text[i]);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace Server
