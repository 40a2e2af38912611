#pragma once

#include "Engine/Platform/Application.h"

// The application object the engine drives: it sets up the view and the
// frame rate, starts the root scene, and stops and restarts the frame loop
// and the sound around the background. A player who leaves (background or
// focus lost) comes back to a paused run and decides when it goes on.
class AppMain : public Engine::Application {
public:
    AppMain();
    ~AppMain() override;

    void initGLContextAttrs() override;
    // False, after a log line, when the root scene could not be built (the
    // engine then runs an empty scene).
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // A run in progress opens its pause overlay, here and in the background.
    void applicationDidLoseFocus() override;

    static constexpr double FRAME_INTERVAL = 1.0 / 30.0;
};
