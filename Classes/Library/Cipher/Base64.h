#pragma once

#include <string>

namespace Library {
namespace Cipher {

// Base64 of text parameters in the server's form: the standard alphabet
// with '-' in place of '/', so that a value is one path segment.
class Base64 {
public:
    // Standard Base64 of the bytes ('=' padding, no line breaks), then every
    // '/' replaced by '-'.
    static std::string encode(const std::string& text);
    // Spaces are read as '+' (a form decoder turned them), characters outside
    // the standard alphabet are skipped and the first '=' ends the data.
    static std::string decode(const std::string& text);
};

}  // namespace Cipher
}  // namespace Library
