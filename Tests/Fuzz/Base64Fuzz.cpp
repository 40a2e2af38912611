// The game's Base64: any text decodes without fault, and any bytes encoded
// decode back to themselves once in the server's standard form ('/' for
// the '-' the game sends).
#include <cstdlib>

#include "Fuzz/FuzzInput.h"
#include "Library/Cipher/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Library::Cipher::Base64;
    const std::string bytes = Fuzz::textOf(data, size);
    Base64::decode(bytes);
    std::string encoded = Base64::encode(bytes);
    for (char& c : encoded) {
        if (c == '-') c = '/';
    }
    if (Base64::decode(encoded) != bytes) std::abort();
    return 0;
}
