#pragma once

#include <bitset>
#include <string>

namespace App {
namespace Data {

// Which of the maker's other apps the player has looked at: bit i for the
// app at index i of OtherAppList. The text form has 6 characters, bit 5 first.
class OtherAppView : public std::bitset<6> {
public:
    // None looked at.
    OtherAppView();
    // '0'/'1' text, last character bit 0, at most the first 6 characters
    // read. Any other character makes the text malformed: the default value.
    explicit OtherAppView(const std::string& text);
};

}  // namespace Data
}  // namespace App
