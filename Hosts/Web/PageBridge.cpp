#include "Hosts/Web/PageBridge.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Platform/HostBridge.h"
#include "Hosts/Web/PageControls.h"
#include "Hosts/Web/WebHost.h"

namespace Hosts {

namespace {
using Value = Engine::HostBridge::Value;

// clang-format off
EM_JS(int, jsIsPortrait, (), { return window.innerHeight > window.innerWidth ? 1 : 0; });
EM_JS(double, jsPageHeightPoints, (), { return window.innerHeight; });
EM_JS(void, jsOpenInNewTab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// Save data: the folder lives in memory and goes to IndexedDB after each
// flush, one copy at a time; a flush during a copy asks for one more, made
// as soon as that one ends. Each copy is one IndexedDB transaction, so a
// reload keeps the old or the new store file.
EM_JS(void, jsCopySaveToStorage, (), {
    const save = Module.saveSync || (Module.saveSync = {busy: false, again: false, count: 0});
    if (save.busy) { save.again = true; return; }
    save.busy = true;
    FS.syncfs(false, error => {
        save.busy = false;
        save.count++;
        if (error) console.warn('save data not kept in the browser: ' + error);
        if (save.again) { save.again = false; jsCopySaveToStorage(); }
    });
});
EM_JS(int, jsIsSaveCopying, (), { return Module.saveSync && Module.saveSync.busy ? 1 : 0; });
// Whether the module may suspend here: inside a call from the page's own
// script (the frame, the back button, the text box), not inside a browser
// event's handler, and with no other suspension under way.
EM_JS(int, jsCanSuspend, (), {
    return typeof Asyncify === 'object' && Asyncify.exportCallStack.length > 0 && !Asyncify.currData ? 1 : 0;
});
// Whether the package still arrives; the page notes when the module last
// waited for it, to show its bar meanwhile.
EM_JS(int, jsIsPackageArriving, (int isWaiting), {
    if (!Module.packageArriving) return 0;
    if (isWaiting) Module.packageAwaitedAt = performance.now();
    return 1;
});
// Each animation frame is a call from the page, so that a frame may wait.
EM_JS(void, jsStartFrames, (), {
    // For tests: true while the module waits (its screen is not drawn then).
    Module.isWaiting = () => !!Asyncify.currData;
    const tick = () => {
        requestAnimationFrame(tick);
        _brindlemoorFrame();
    };
    requestAnimationFrame(tick);
});
EM_JS(void, jsShowTextInput, (float x, float y, float w, float h, const char* text, float fontPx, int maxLength), {
    const input = document.getElementById('entry');
    input.style.left = x + 'px';
    input.style.top = y + 'px';
    input.style.width = w + 'px';
    input.style.height = h + 'px';
    input.style.fontSize = fontPx + 'px';
    input.value = UTF8ToString(text);
    input.style.display = 'block';
    input.focus();
});
EM_JS(void, jsSetTextInputValue, (const char* text), {
    const input = document.getElementById('entry');
    const value = UTF8ToString(text);
    if (input.value !== value) input.value = value;
});
EM_JS(void, jsHideTextInput, (), {
    const input = document.getElementById('entry');
    input.style.display = 'none';
    input.blur();
});
EM_JS(void, jsSignalScript, (const char* result), { Module.scriptResult = UTF8ToString(result); });
EM_JS(int, jsIsShotTaken, (const char* name), { return Module.shotTaken === UTF8ToString(name) ? 1 : 0; });
// clang-format on

EM_BOOL touchCallback(int type, const EmscriptenTouchEvent* event, void*) {
    WebHost* host = WebHost::getInstance();
    if (host == nullptr) return EM_FALSE;
    // One finger is the engine's touch: the first one down, until it lifts.
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? 0
                    : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1
                    : type == EMSCRIPTEN_EVENT_TOUCHEND  ? 2
                                                         : 3;
        host->onTouch(phase, static_cast<float>(t.targetX), static_cast<float>(t.targetY), event->timestamp);
        break;
    }
    // No mouse events are made up from the touch.
    return EM_TRUE;
}

EM_BOOL mouseCallback(int type, const EmscriptenMouseEvent* event, void*) {
    WebHost* host = WebHost::getInstance();
    if (host == nullptr || event->button != 0) return EM_FALSE;
    int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 0 : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? 1 : 2;
    host->onTouch(phase, static_cast<float>(event->targetX), static_cast<float>(event->targetY),
                  event->timestamp);
    return EM_TRUE;
}

EM_BOOL keyCallback(int, const EmscriptenKeyboardEvent* event, void*) {
    WebHost* host = WebHost::getInstance();
    if (host == nullptr || event->repeat) return EM_FALSE;
    host->onKey(event->key, event->timestamp);
    // Space would scroll the page.
    return std::string(event->key) == " " ? EM_TRUE : EM_FALSE;
}

EM_BOOL blurCallback(int, const EmscriptenFocusEvent*, void*) {
    if (WebHost* host = WebHost::getInstance()) host->onFocusLost();
    return EM_FALSE;
}
}  // namespace

void PageBridge::listen() {
    emscripten_set_touchstart_callback(CANVAS, nullptr, EM_TRUE, touchCallback);
    emscripten_set_touchmove_callback(CANVAS, nullptr, EM_TRUE, touchCallback);
    emscripten_set_touchend_callback(CANVAS, nullptr, EM_TRUE, touchCallback);
    emscripten_set_touchcancel_callback(CANVAS, nullptr, EM_TRUE, touchCallback);
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_TRUE, mouseCallback);
    emscripten_set_mousemove_callback(CANVAS, nullptr, EM_TRUE, mouseCallback);
    emscripten_set_mouseup_callback(CANVAS, nullptr, EM_TRUE, mouseCallback);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyCallback);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, blurCallback);
}

void PageBridge::installHostBridge(bool isScripted) {
    Engine::HostBridge& bridge = Engine::HostBridge::getInstance();
    bridge.setUrlOpener([isScripted](const std::string& url) {
        Engine::Log::write(Engine::Log::Priority::INFO, Engine::Log::DEFAULT_TAG, "open address: %s",
                           url.c_str());
        if (!isScripted) jsOpenInNewTab(url.c_str());
        return true;
    });
    // No ad network in the page: the calls are honoured and show nothing.
    for (const char* name :
         {"showAdMobFooterBanner", "hideAdMobFooterBanner", "showAdMobInterstitial", "showGameFeatJNI"}) {
        bridge.registerMethod(name, "()V", [](const std::vector<Value>&) { return Value(); });
    }
    bridge.registerMethod("getDeviceDpHeight", "()F", [](const std::vector<Value>&) {
        return Value(static_cast<float>(jsPageHeightPoints()));
    });
    // No social app in a page: the share reports failure and the game opens
    // the site's web page instead.
    for (const char* name : {"sendInviteTwitter", "sendInviteFacebook"}) {
        bridge.registerMethod(name, "(Ljava/lang/String;)Z",
                              [](const std::vector<Value>&) { return Value(false); });
    }
}

bool PageBridge::isPortrait() { return jsIsPortrait() != 0; }

void PageBridge::copySaveToStorage() {
    jsCopySaveToStorage();
    // What follows a flush (a result shown, a screen left) comes once the
    // browser holds the save, so that a reload then cannot lose it.
    if (!canSuspend()) return;
    while (jsIsSaveCopying() != 0) emscripten_sleep(2);
}

bool PageBridge::canSuspend() { return jsCanSuspend() != 0; }

bool PageBridge::awaitArrival(const std::string& name) {
    if (jsIsPackageArriving(0) == 0) return false;
    if (!canSuspend()) {
        Engine::Log::write(Engine::Log::Priority::WARN, Engine::Log::DEFAULT_TAG,
                           "file asked for before it arrived: %s", name.c_str());
        return false;
    }
    jsIsPackageArriving(1);
    emscripten_sleep(20);
    return true;
}

void PageBridge::startFrames() { jsStartFrames(); }

void PageBridge::showTextInput(float x, float y, float width, float height, const std::string& text,
                               float fontPx, int maxLength) {
    jsShowTextInput(x, y, width, height, text.c_str(), fontPx, maxLength);
}

void PageBridge::setTextInputValue(const std::string& text) { jsSetTextInputValue(text.c_str()); }

void PageBridge::hideTextInput() { jsHideTextInput(); }

void PageBridge::signalScript(const char* result) { jsSignalScript(result); }

bool PageBridge::isShotTaken(const std::string& name) { return jsIsShotTaken(name.c_str()) != 0; }

}  // namespace Hosts

// What the page calls.
extern "C" {
EMSCRIPTEN_KEEPALIVE void brindlemoorFrame() {
    if (Hosts::WebHost* host = Hosts::WebHost::getInstance()) host->frame();
}
EMSCRIPTEN_KEEPALIVE void brindlemoorTextInput(const char* text) {
    if (Hosts::WebHost* host = Hosts::WebHost::getInstance()) host->onTextInput(text);
}
// The page asks these to keep the screen awake during a run, to keep the
// browser's back inside the game while the screen has a way back, and to
// pause a run turned upright as one left.
EMSCRIPTEN_KEEPALIVE int brindlemoorIsInRun() { return Hosts::PageControls::isInRun() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int brindlemoorHasBack() {
    return Hosts::PageControls::backControl() != nullptr ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void brindlemoorBack() {
    if (Hosts::WebHost* host = Hosts::WebHost::getInstance()) host->onBack();
}
EMSCRIPTEN_KEEPALIVE void brindlemoorPageShown(int isShown) {
    if (Hosts::WebHost* host = Hosts::WebHost::getInstance()) host->onVisibility(isShown == 0);
}
EMSCRIPTEN_KEEPALIVE void brindlemoorTextEnd(int isReturn, int isCancel) {
    if (Hosts::WebHost* host = Hosts::WebHost::getInstance()) host->onTextEnd(isReturn != 0, isCancel != 0);
}
}
