#pragma once

#include <string>

namespace Server {

// What decoding does with a '%' not followed by two hex digits.
enum class BadEscape {
    REFUSE,  // the whole text is refused
    KEEP,    // the '%' stays as it is, for the value's own check to judge
};

// The text with its percent escapes ("%2F") decoded. A '+' stays a '+': in a
// path, and in the game's unescaped bodies, it never stands for a space.
// False only when a bad escape is refused; out is then unspecified.
bool urlDecode(const std::string& text, BadEscape badEscape, std::string& out);

}  // namespace Server
