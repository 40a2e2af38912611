#pragma once

#include <cstdint>
#include <string>

namespace Server {

// Secrets from the system's CSPRNG, and the one-way form in which they are stored.
class Secret {
public:
    // A random version-4 UUID in lower case; empty if the generator failed.
    static std::string newUuid();

    // 32 random bytes as 64 lower-case hex digits; empty if the generator failed.
    static std::string newToken();

    // A uniform random number in [low, high]; false if the generator failed.
    static bool randomRange(uint64_t low, uint64_t high, uint64_t& out);

    // SHA-256 of the text, as 32 raw bytes.
    static std::string digest(const std::string& text);
};

}  // namespace Server
