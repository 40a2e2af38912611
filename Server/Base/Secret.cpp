/*
 * Turns random bytes from OpenSSL into hex text or a number in a range, and hashes text with
 * SHA-256. A failed OpenSSL call gives an empty string or false, which callers must check.
 */
#include "Server/Base/Secret.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Server {

namespace {

const char HEX[] = "0123456789abcdef";

bool randomBytes(unsigned char* bytes, int length) { return RAND_bytes(bytes, length) == 1; }

}  // namespace

std::string Secret::newUuid() {
    unsigned char bytes[16];
    if (!randomBytes(bytes, sizeof(bytes))) {
        return {};
    }
    // Sets the version and variant bits: 0xFF becomes 0x4F in byte 6 and 0xBF in byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Dashes before these bytes give groups of 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(HEX[bytes[i] >> 4]);
        text.push_back(HEX[bytes[i] & 0x0F]);
    }
    return text;
}

std::string Secret::newToken() {
    unsigned char bytes[32];
    if (!randomBytes(bytes, sizeof(bytes))) {
        return {};
    }
    std::string text;
    text.reserve(64);
    for (unsigned char b : bytes) {
        text.push_back(HEX[b >> 4]);
        text.push_back(HEX[b & 0x0F]);
    }
    return text;
}

bool Secret::randomRange(uint64_t low, uint64_t high, uint64_t& out) {
    // Needs low <= high; 1 to 10 gives 10, and the full range wraps to 0.
    uint64_t span = high - low + 1;
    // Rejection keeps the draw uniform; span 0 means the whole 64-bit range.
    uint64_t limit = span == 0 ? 0 : UINT64_MAX - UINT64_MAX % span;
    for (;;) {
        uint64_t value = 0;
        if (!randomBytes(reinterpret_cast<unsigned char*>(&value), sizeof(value))) {
            return false;
        }
        if (span == 0) {
            out = value;
            return true;
        }
        // Below a multiple of span each remainder is equally likely; for span 10 the top 6 values
        // are drawn again.
        if (value < limit) {
            out = low + value % span;
            return true;
        }
    }
}

std::string Secret::digest(const std::string& text) {
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), hash, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    // The length is passed because the raw hash may hold zero bytes.
    return std::string(reinterpret_cast<const char*>(hash), length);
}

}  // namespace Server
