#pragma once

#include <string>

namespace Hosts {

// The page around the module: what the host asks of the page's JavaScript,
// and the page's events, each passed to the running WebHost.
class PageBridge {
public:
    // The canvas the game draws on and takes touches from.
    static constexpr const char* CANVAS = "#canvas";

    // Sends the canvas's touches and mouse, and the window's keys and focus
    // to the host. (The page itself tells whether the game is seen: hidden
    // and held upright are the same to it, see brindlemoorPageShown.)
    static void listen();
    // The game's calls to its platform: addresses open in a new tab (only
    // logged while a script plays), the ad and share calls are answered as
    // a page without them would.
    static void installHostBridge(bool isScripted);

    // True while the page is held upright.
    static bool isPortrait();
    // Copies the save data to IndexedDB; where the module may suspend, it
    // returns once IndexedDB holds it.
    static void copySaveToStorage();
    // True inside a call from the page's script (not a browser event's
    // handler) while nothing else is suspended: the module may wait here.
    static bool canSuspend();
    // While the page's package still arrives, one short wait for it where the
    // module may wait (true: look for the file again); the page shows its
    // loading bar over a game that waits. Elsewhere a file not in yet is
    // logged and taken as missing.
    static bool awaitArrival(const std::string& name);
    // Calls WebHost::frame at each of the page's animation frames.
    static void startFrames();
    // The HTML input over an edit box, at a box in CSS pixels.
    static void showTextInput(float x, float y, float width, float height, const std::string& text,
                              float fontPx, int maxLength);
    static void setTextInputValue(const std::string& text);
    static void hideTextInput();
    // Tells the page the script's result, "passed" or "failed".
    static void signalScript(const char* result);
    // True once the test took the page picture of this name.
    static bool isShotTaken(const std::string& name);
};

}  // namespace Hosts
