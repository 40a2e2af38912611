/*
 * Sorts a pressed key into the window's fullscreen toggle or the game's controls, which receive it
 * by SDL's name for the key; the toggle itself is left to the caller.
 */
#include "Hosts/Desktop/DesktopKeys.h"

#include "Hosts/Common/KeyControls.h"

namespace Hosts {

DesktopKeys::Action DesktopKeys::actionFor(const SDL_Keysym& key) {
    const bool isEnter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    if (key.sym == SDLK_F11 || (isEnter && (key.mod & KMOD_ALT) != 0)) return Action::TOGGLE_FULLSCREEN;
    return Action::CONTROL;
}

DesktopKeys::Action DesktopKeys::press(const SDL_Keysym& key) {
    Action action = actionFor(key);
    if (action == Action::CONTROL) KeyControls::press(SDL_GetKeyName(key.sym));
    return action;
}

}  // namespace Hosts
