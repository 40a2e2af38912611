#pragma once

namespace Engine {
class Node;
}

namespace Hosts {

// What the page's own controls ask of the game: whether a run is under way
// (the screen is then kept awake, and the browser's back pauses it), and the
// screen's back control that the browser's back button stands for.
class PageControls {
public:
    static bool isInRun();
    // The control the browser's back presses now: the front-most shown back,
    // close or no button (a popup's, over a run too), or else the run's
    // pause button; null when the screen has none (the browser's back then
    // leaves the page).
    static Engine::Node* backControl();
    // A touch at the middle of the control, as a finger would.
    static void press(Engine::Node* control);
};

}  // namespace Hosts
