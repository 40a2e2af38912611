#pragma once

#include <SDL.h>

namespace Hosts {

// What the window's events mean for the game. The window hidden or minimised
// is the background (frame loop stopped, sound paused); shown or restored
// again, the foreground. The focus lost while the window is still seen keeps
// the game drawing and running; the game only pauses a run in progress.
class WindowState {
public:
    enum class Change { NONE, BACKGROUND, FOREGROUND, FOCUS_LOST };

    Change onWindowEvent(Uint8 event) {
        switch (event) {
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED:
                if (mIsBackground) return Change::NONE;
                mIsBackground = true;
                return Change::BACKGROUND;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (!mIsBackground) return Change::NONE;
                mIsBackground = false;
                return Change::FOREGROUND;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                return mIsBackground ? Change::NONE : Change::FOCUS_LOST;
            default:
                return Change::NONE;
        }
    }
    bool isBackground() const { return mIsBackground; }

    // The size a window resized to width x height is held at: its height cut
    // so that it is never narrower than 4:3, where the menus' panels would
    // be cut at the sides. A wider window keeps its size.
    static void holdShape(int width, int height, int& heldWidth, int& heldHeight) {
        heldWidth = width;
        heldHeight = width * 3 < height * 4 ? width * 3 / 4 : height;
    }

private:
    bool mIsBackground = false;
};

}  // namespace Hosts
