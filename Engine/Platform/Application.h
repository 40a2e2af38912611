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
};

}  // namespace Engine
