#pragma once

namespace Engine {

// The application object a host drives: launch, background, foreground.
class Application {
public:
    virtual ~Application() = default;
    // Before the drawing surface is made.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The app lost the input focus but is still seen and keeps running (a
    // desktop window behind another, a system dialog over a phone's app).
    virtual void applicationDidLoseFocus() {}
};

}  // namespace Engine
