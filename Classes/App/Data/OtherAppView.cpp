/*
 * Turns saved text into the viewed-app bits, checking every character first because std::bitset
 * throws on anything but 0 or 1.
 */
#include "App/Data/OtherAppView.h"

namespace App {
namespace Data {

namespace {
bool isBitText(const std::string& text) { return text.find_first_not_of("01") == std::string::npos; }
}  // namespace

OtherAppView::OtherAppView() = default;

OtherAppView::OtherAppView(const std::string& text)
    : std::bitset<6>(isBitText(text) ? std::bitset<6>(text, 0, 6) : std::bitset<6>()) {}

}  // namespace Data
}  // namespace App
