#pragma once

#include <bitset>
#include <string>

namespace App {
namespace Data {

// Owned heroes: bit i set means the hero at catalogue index i is owned.
// The text form (to_string) has 10 characters, bit 9 first.
class HeroFlag : public std::bitset<10> {
public:
    // Only the free first hero.
    HeroFlag();
    // '0'/'1' text, last character bit 0, at most the first 10 characters
    // read. Any other character makes the text malformed: the default value.
    explicit HeroFlag(const std::string& text);
};

}  // namespace Data
}  // namespace App
