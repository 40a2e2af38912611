#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "Engine/Render/DrawList.h"
#include "Hosts/Common/HostOptions.h"
#include "Hosts/Desktop/DesktopPlatform.h"
#include "Hosts/Desktop/FontLibrary.h"
#include "Hosts/Desktop/TextEntry.h"
#include "Hosts/Desktop/WindowState.h"

namespace Hosts {

class FrameClock;
class GameSession;
class GlFontText;
class GlRenderer;
class SdlRenderer;

// The game in an SDL2 window: fixed 1/30 s steps whatever the display's
// rate, the mouse as the single touch, keys for the game's controls.
class DesktopHost {
public:
    explicit DesktopHost(const HostOptions& options);
    ~DesktopHost();
    int run();

private:
    // The window's (or the offscreen picture's) size: --window, or 1280 x 720.
    int windowWidth() const;
    int windowHeight() const;
    bool openWindow(std::string& error);
    bool openOffscreen(std::string& error);
    // A GL context for the window, or a hidden one with a framebuffer of the
    // picture's size offscreen; false (with why) when none can be had.
    bool openGl(bool isOffscreen, std::string& why);
    void closeGl();
    // The software path, once GL is out of reach.
    void fallBackToSoftware(const std::string& why);
    // The output's size in pixels.
    void getOutputSize(int& width, int& height) const;
    void present();
    int runInteractive();
    // One displayed frame on the real clock: the input that came, the steps
    // due, the drawing at the clock's fraction, presented; then the wait for
    // the next refresh. False when the window was closed.
    bool runFrame(FrameClock& clock, double& nextFrame);
    double getRefreshSeconds() const;
    // The time from an input sent through SDL's event queue (a key, or
    // tap:PATH, the mouse pressed on that node and released as a tap is) to
    // the first frame drawn with the node at path moved, on the real clock,
    // times times (the script command realtime-latency); false with error
    // when nothing moved.
    bool measureRealTimeLatency(const std::string& input, const std::string& path, int times,
                                std::string& error);
    // The window pixel at the centre of the shown node at path.
    bool findWindowPixel(const std::string& path, Engine::Vec2& pixel) const;
    int runScreenshot();
    // Plays --replay FILE: in real time in the window, or as fast as it can
    // offscreen (with --screenshot, whose picture is then the result).
    int runReplay(bool isOffscreen);
    bool runScript();
    // One frame; scripted and screenshot runs wait for answers in flight.
    void step(bool waitForNetwork);
    float getScale() const;
    void render();
    // Draws the frame without presenting it.
    void drawFrame();
    // Writes what the window (or the offscreen picture) shows now as a PNG.
    bool capture(const std::string& path, std::string& error);
    // Returns false when the window was closed.
    bool pumpEvents();
    void handleKey(const SDL_Keysym& key);
    bool savePng(const std::string& path, std::string& error);

    HostOptions mOptions;
    std::unique_ptr<GameSession> mpSession;
    FontLibrary mFonts;
    DesktopPlatform mPlatform;
    TextEntry mTextEntry;
    SDL_Window* mpWindow = nullptr;
    SDL_Renderer* mpRenderer = nullptr;
    SDL_Surface* mpSurface = nullptr;  // target of the offscreen renderer
    std::unique_ptr<SdlRenderer> mpDrawer;
    SDL_GLContext mGlContext = nullptr;
    std::unique_ptr<GlFontText> mpGlText;
    std::unique_ptr<GlRenderer> mpGl;
    unsigned int mFramebuffer = 0;
    unsigned int mFramebufferTexture = 0;
    Engine::DrawList mDrawList;
    bool mIsMouseDown = false;
    // The fraction of the next step the frame drawn shows (1: the last step).
    float mDrawFraction = 1.0f;
    WindowState mWindowState;
    bool mIsQuit = false;
    // A replay keeps the width it was recorded at, whatever the window's.
    bool mIsViewPinned = false;
};

}  // namespace Hosts
