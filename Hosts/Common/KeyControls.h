#pragma once

#include <string>

#include "Engine/Base/Types.h"

namespace Hosts {

// The keys that press the game's on-screen controls, the same on every host
// with a keyboard: space jumps, X or Z attacks, B fires the boost, P pauses;
// Escape pauses a run, resumes from the pause overlay and leaves a menu by
// its back button; Enter presses a popup's OK.
class KeyControls {
public:
    // The controls a key may press, by the key's name in any case ("Space" or
    // " ", "x", "Escape", "Return"): node paths tried in turn, the first one
    // shown is pressed, joined by '|'; null for any other key.
    static const char* controlFor(const std::string& keyName);
    // Presses the key's control, if one is shown: a touch at the middle of
    // it, as a finger would, so that visibility, enabled state and covering
    // panels hold. Nothing while a touch is under way.
    static void press(const std::string& keyName);
    // A turn of the mouse wheel over a point of the design area: a short
    // drag there, so that the list under it scrolls as a finger would move
    // it. Positive notches show what is above.
    static void scroll(const Engine::Vec2& at, float notches);
};

}  // namespace Hosts
