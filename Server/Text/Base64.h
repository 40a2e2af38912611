#pragma once

#include <string>

namespace Server {

// The game's text parameters: standard Base64 whose '/' travel as '-'.
class Base64 {
public:
    // Strict decode: '-' stands for '/', a space for '+' (form decoders turn
    // '+' into spaces); anything else outside the alphabet, misplaced padding
    // or a dangling character fails.
    static bool decodeParameter(const std::string& text, std::string& out);

    // Standard Base64 with '/' and '=' padding, as the game's decoder reads it.
    static std::string encode(const std::string& bytes);

    // The game's own parameter form ('/' replaced by '-').
    static std::string encodeParameter(const std::string& bytes);
};

}  // namespace Server
