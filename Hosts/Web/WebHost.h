#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Render/DrawList.h"
#include "Hosts/Common/GlRenderer.h"
#include "Hosts/Common/HostOptions.h"
#include "Hosts/Common/TouchTargets.h"
#include "Hosts/Web/BrowserText.h"

namespace Engine {
class EditBox;
}

namespace Hosts {

class GameSession;

// The game in a browser page: a WebGL canvas at the device's pixel ratio,
// touch and mouse as the engine's touch, the desktop's keys, an HTML input
// over an edit box, the page's visibility as background and foreground, and
// save data copied to IndexedDB after each flush (what follows a flush waits
// for the copy). Frames step at 1/30 s of
// the page's clock; a script (as on the other hosts) runs in place of the
// player when one is given.
class WebHost {
public:
    explicit WebHost(const HostOptions& options);
    ~WebHost();
    int run();

    static WebHost* getInstance() { return spInstance; }

    // From the page. The game handles one at a time: an event that comes
    // while a frame or another event waits for the browser (a flush waits
    // for IndexedDB) runs once that one is done, and one from a browser
    // event's handler, which may not wait, runs at the next frame.
    // eventMs: when the browser says the input happened (the event's
    // timeStamp, on the clock of emscripten_get_now).
    void onTouch(int phase, float cssX, float cssY, double eventMs);
    void onKey(const std::string& key, double eventMs);
    void onVisibility(bool isHidden);
    // The browser's back button or gesture: the screen's own way back.
    void onBack();
    // The window lost the input focus but is still seen.
    void onFocusLost();
    void onTextInput(const std::string& text);
    void onTextEnd(bool isReturn, bool isCancel);
    // For the probes: the canvas in device pixels, device pixels per CSS
    // pixel; one frame stepped without waiting for answers, one drawn, and
    // what the last of each cost.
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    float getPixelRatio() const { return mPixelRatio; }
    void stepFrame() { step(false); }
    void drawFrame() { render(); }
    double getStepMs() const { return mStepMs; }
    double getDrawMs() const { return mDrawMs; }
    int getQuadCount() const { return mRenderer.getQuadCount(); }
    // One turn of the page's frame loop.
    void frame();
    // A fingertip's touch areas on this screen (44 CSS pixels a side).
    TouchTargets touchTargets() const;

private:
    bool openCanvas(std::string& error);
    void step(bool waitForNetwork);
    void render();
    void resizeToPage();
    void runScript();
    void beginTextEntry(Engine::EditBox* box);
    void endTextEntry();
    // The page events' work.
    void handleTouch(int phase, float cssX, float cssY);
    void handleKey(const std::string& key);
    void handleVisibility(bool isHidden);
    void handleBack();
    void handleFocusLost();
    void handleTextInput(const std::string& text);
    void handleTextEnd(bool isReturn, bool isCancel);
    // Runs the event now, or after the game call under way.
    void runExclusive(std::function<void()> event);
    // Runs the events kept meanwhile.
    void runEvents();
    // Runs them and ends the busy time.
    void runDeferred();

    static WebHost* spInstance;

    HostOptions mOptions;
    std::unique_ptr<GameSession> mpSession;
    BrowserText mText;
    GlRenderer mRenderer;
    Engine::DrawList mDrawList;
    Engine::EditBox* mpEditing = nullptr;
    std::string mTextBefore;
    int mWidth = 0;
    int mHeight = 0;
    float mPixelRatio = 1.0f;
    double mLastTime = 0.0;
    double mPending = 0.0;
    bool mIsTouchDown = false;
    // How far the touch under way was moved into the control it is aimed at.
    Engine::Vec2 mTouchShift;
    bool mIsBusy = false;
    std::vector<std::function<void()>> mDeferred;
    bool mIsScriptRunning = false;
    float mDrawFraction = 1.0f;
    double mStepMs = 0.0;
    double mDrawMs = 0.0;
};

}  // namespace Hosts
