#pragma once

#include "Engine/Platform/Application.h"

// The application object the engine drives: it sets up the view and the
// frame rate, starts the root scene, and stops and restarts the frame loop
// and the sound around the background.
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

    static constexpr double FRAME_INTERVAL = 1.0 / 30.0;
};
