#pragma once

#include <string>

namespace Hosts {

// The keys that press the game's on-screen controls, the same on every host
// with a keyboard: space jumps, X or Z attacks, B fires the boost, Escape or
// P pauses.
class KeyControls {
public:
    // The control a key presses, by the key's name in any case ("Space" or
    // " ", "x", "Escape"); null for any other key.
    static const char* controlFor(const std::string& keyName);
    // Presses the key's control, if it has one: a touch at the middle of the
    // shown control, as a finger would, so that visibility, enabled state
    // and covering panels hold. Nothing while a touch is under way.
    static void press(const std::string& keyName);
};

}  // namespace Hosts
