/*
 * Reads the owned-hero bits from text, which is checked first because the bitset constructor
 * throws on other characters.
 */
#include "App/Data/HeroFlag.h"

namespace App {
namespace Data {

namespace {
const unsigned long DEFAULT_VALUE = 1;

// Empty text passes and gives no bits set, not the default.
bool isBitText(const std::string& text) { return text.find_first_not_of("01") == std::string::npos; }
}  // namespace

HeroFlag::HeroFlag() : std::bitset<10>(DEFAULT_VALUE) {}

HeroFlag::HeroFlag(const std::string& text)
    : std::bitset<10>(isBitText(text) ? std::bitset<10>(text, 0, 10) : std::bitset<10>(DEFAULT_VALUE)) {}

}  // namespace Data
}  // namespace App
