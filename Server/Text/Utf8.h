#pragma once

#include <cstddef>
#include <string>

namespace Server {

// Checks on UTF-8 text received from players.
class Utf8 {
public:
    // Well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
    static bool isValid(const std::string& text);

    // Characters of well-formed text, not bytes.
    static size_t count(const std::string& text);

    // C0 controls, DEL and C1 controls; line feed and tab are allowed when asked.
    static bool hasControl(const std::string& text, bool isLineBreakAllowed);
};

}  // namespace Server
