#pragma once

#include <SDL.h>

namespace Hosts {

// What a key pressed in the desktop window does: F11 or Alt+Enter is the
// window's own (fullscreen); every other key goes to the game's controls.
class DesktopKeys {
public:
    enum class Action { CONTROL, TOGGLE_FULLSCREEN };

    static Action actionFor(const SDL_Keysym& key);
    // Presses the key's control when the key has one; says what the window must do.
    static Action press(const SDL_Keysym& key);
};

}  // namespace Hosts
