#include "Hosts/Web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Log.h"
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Platform/AdKit.h"
#include "Engine/Platform/HostBridge.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Storage/UserDefault.h"
#include "Engine/Widget/EditBox.h"
#include "Engine/Widget/ScrollView.h"
#include "Hosts/Common/GameSession.h"
#include "Hosts/Common/KeyControls.h"
#include "Hosts/Common/NodePath.h"
#include "Hosts/Script/ScriptRunner.h"
#include "Hosts/Web/WebAudioBackend.h"

namespace Hosts {

namespace {
constexpr const char* CANVAS = "#canvas";
constexpr int MAX_CATCH_UP_STEPS = 4;
// A script draws and yields to the page every tenth of a second of real time:
// often enough to watch it, seldom enough that its frames run far faster than
// play (answers are waited for apart from this).
constexpr double SCRIPT_DRAW_MS = 100.0;
using Value = Engine::HostBridge::Value;

// clang-format off
EM_JS(int, isPortrait, (), { return window.innerHeight > window.innerWidth ? 1 : 0; });
EM_JS(double, pageHeightPoints, (), { return window.innerHeight; });
EM_JS(void, openInNewTab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// Save data: the folder lives in memory and goes to IndexedDB at each fsync
// of a flush (the module waits for it) and once more after the flush, which
// tells the page a save is complete. One copy at a time; a flush during a
// copy asks for one more. Each copy is one IndexedDB transaction, so a
// reload keeps the old or the new store file.
EM_JS(void, copySaveToStorage, (), {
    const save = Module.saveSync || (Module.saveSync = {busy: false, again: false, count: 0});
    if (save.busy) { save.again = true; return; }
    save.busy = true;
    FS.syncfs(false, error => {
        save.busy = false;
        save.count++;
        if (error) console.warn('save data not kept in the browser: ' + error);
        if (save.again) { save.again = false; _brindlemoorCopySave(); }
    });
});
EM_JS(void, showTextInput, (float x, float y, float w, float h, const char* text, float fontPx, int maxLength), {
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
EM_JS(void, setTextInputValue, (const char* text), {
    const input = document.getElementById('entry');
    const value = UTF8ToString(text);
    if (input.value !== value) input.value = value;
});
EM_JS(void, hideTextInput, (), {
    const input = document.getElementById('entry');
    input.style.display = 'none';
    input.blur();
});
EM_JS(void, signalScript, (const char* result), { Module.scriptResult = UTF8ToString(result); });
EM_JS(int, isShotTaken, (const char* name), { return Module.shotTaken === UTF8ToString(name) ? 1 : 0; });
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
        host->onTouch(phase, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
        break;
    }
    // No mouse events are made up from the touch.
    return EM_TRUE;
}

EM_BOOL mouseCallback(int type, const EmscriptenMouseEvent* event, void*) {
    WebHost* host = WebHost::getInstance();
    if (host == nullptr || event->button != 0) return EM_FALSE;
    int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 0 : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? 1 : 2;
    host->onTouch(phase, static_cast<float>(event->targetX), static_cast<float>(event->targetY));
    return EM_TRUE;
}

EM_BOOL keyCallback(int, const EmscriptenKeyboardEvent* event, void*) {
    WebHost* host = WebHost::getInstance();
    if (host == nullptr || event->repeat) return EM_FALSE;
    host->onKey(event->key);
    // Space would scroll the page.
    return std::string(event->key) == " " ? EM_TRUE : EM_FALSE;
}

EM_BOOL visibilityCallback(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (WebHost* host = WebHost::getInstance()) host->onVisibility(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL blurCallback(int, const EmscriptenFocusEvent*, void*) {
    if (WebHost* host = WebHost::getInstance()) host->onFocusLost();
    return EM_FALSE;
}

void frameCallback(void* host) { static_cast<WebHost*>(host)->frame(); }
}  // namespace

WebHost* WebHost::spInstance = nullptr;

WebHost::WebHost(const HostOptions& options) : mOptions(options), mRenderer(mText) { spInstance = this; }

WebHost::~WebHost() {
    spInstance = nullptr;
    if (mpSession) mpSession->stop();
    Engine::EditBox::setKeyboardHandler(nullptr);
    Engine::UserDefault::setFlushListener(nullptr);
    Engine::HostBridge::getInstance().clear();
    Engine::AudioEngine::end();
}

int WebHost::run() {
    std::string error;
    if (!openCanvas(error)) {
        std::cerr << "brindlemoor-web: " << error << std::endl;
        return 1;
    }
    Engine::AudioEngine::setBackend(std::make_unique<WebAudioBackend>());
    installBridge();
    Engine::UserDefault::setFlushListener([] { copySaveToStorage(); });
    Engine::EditBox::setKeyboardHandler([this](Engine::EditBox* box, bool show) {
        if (show) {
            beginTextEntry(box);
        } else if (box == mpEditing) {
            endTextEntry();
        }
    });
    mpSession = std::make_unique<GameSession>(mOptions);
    if (!mpSession->start(Engine::Size(static_cast<float>(mWidth), static_cast<float>(mHeight)), error)) {
        std::cerr << "brindlemoor-web: " << error << std::endl;
        return 1;
    }
    emscripten_set_touchstart_callback(CANVAS, nullptr, EM_TRUE, touchCallback);
    emscripten_set_touchmove_callback(CANVAS, nullptr, EM_TRUE, touchCallback);
    emscripten_set_touchend_callback(CANVAS, nullptr, EM_TRUE, touchCallback);
    emscripten_set_touchcancel_callback(CANVAS, nullptr, EM_TRUE, touchCallback);
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_TRUE, mouseCallback);
    emscripten_set_mousemove_callback(CANVAS, nullptr, EM_TRUE, mouseCallback);
    emscripten_set_mouseup_callback(CANVAS, nullptr, EM_TRUE, mouseCallback);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyCallback);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, visibilityCallback);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, blurCallback);
    if (!mOptions.scriptFile.empty()) runScript();
    mLastTime = emscripten_get_now();
    emscripten_set_main_loop_arg(frameCallback, this, 0, EM_FALSE);
    return 0;
}

bool WebHost::openCanvas(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // Kept so that a picture of the page shows the last frame drawn.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (context <= 0) {
        error = "this browser cannot draw with WebGL";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    resizeToPage();
    if (!mRenderer.init()) {
        error = "the drawing shaders could not be built";
        return false;
    }
    return true;
}

void WebHost::resizeToPage() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    mPixelRatio = static_cast<float>(emscripten_get_device_pixel_ratio());
    int width = static_cast<int>(cssWidth * mPixelRatio + 0.5);
    int height = static_cast<int>(cssHeight * mPixelRatio + 0.5);
    if (width <= 0 || height <= 0 || (width == mWidth && height == mHeight)) return;
    mWidth = width;
    mHeight = height;
    emscripten_set_canvas_element_size(CANVAS, width, height);
    Engine::View* view = Engine::Director::getInstance()->getView();
    if (view != nullptr)
        view->setFrameSize(Engine::Size(static_cast<float>(width), static_cast<float>(height)));
}

void WebHost::installBridge() {
    Engine::HostBridge& bridge = Engine::HostBridge::getInstance();
    const bool isScripted = !mOptions.scriptFile.empty();
    bridge.setUrlOpener([isScripted](const std::string& url) {
        Engine::Log::write(Engine::Log::Priority::INFO, Engine::Log::DEFAULT_TAG, "open address: %s",
                           url.c_str());
        if (!isScripted) openInNewTab(url.c_str());
        return true;
    });
    // No ad network in the page: the calls are honoured and show nothing.
    for (const char* name :
         {"showAdMobFooterBanner", "hideAdMobFooterBanner", "showAdMobInterstitial", "showGameFeatJNI"}) {
        bridge.registerMethod(name, "()V", [](const std::vector<Value>&) { return Value(); });
    }
    bridge.registerMethod("getDeviceDpHeight", "()F", [](const std::vector<Value>&) {
        return Value(static_cast<float>(pageHeightPoints()));
    });
    // No social app in a page: the share reports failure and the game opens
    // the site's web page instead.
    for (const char* name : {"sendInviteTwitter", "sendInviteFacebook"}) {
        bridge.registerMethod(name, "(Ljava/lang/String;)Z",
                              [](const std::vector<Value>&) { return Value(false); });
    }
}

void WebHost::step(bool waitForNetwork) {
    const double start = emscripten_get_now();
    GameSession::stepFrame(waitForNetwork);
    mStepMs = emscripten_get_now() - start;
}

void WebHost::render() {
    resizeToPage();
    Engine::View* view = Engine::Director::getInstance()->getView();
    if (view == nullptr) return;
    const double start = emscripten_get_now();
    Engine::Director::getInstance()->drawScene(mDrawList);
    mRenderer.render(mDrawList, mWidth, mHeight, view->getScale());
    mDrawMs = emscripten_get_now() - start;
}

void WebHost::frame() {
    const double now = emscripten_get_now();
    const double frameMs = GameSession::FRAME_SECONDS * 1000.0;
    // In portrait the game waits behind the page's "turn your phone" notice.
    if (isPortrait() || mIsScriptRunning) {
        mLastTime = now;
        mPending = 0.0;
        return;
    }
    mPending += now - mLastTime;
    mLastTime = now;
    int steps = 0;
    // A frame that comes while a page event waits in a save is skipped.
    if (mIsBusy) return;
    mIsBusy = true;
    while (mPending >= frameMs && steps < MAX_CATCH_UP_STEPS) {
        step(false);
        mPending -= frameMs;
        ++steps;
    }
    // A long stall (a hidden tab) is dropped rather than replayed in a burst.
    if (steps == MAX_CATCH_UP_STEPS) mPending = 0.0;
    render();
    runDeferred();
}

void WebHost::runExclusive(std::function<void()> event) {
    if (mIsBusy) {
        mDeferred.push_back(std::move(event));
        return;
    }
    mIsBusy = true;
    event();
    runDeferred();
}

void WebHost::runDeferred() {
    // In order; one may bring more, which join the end.
    for (size_t i = 0; i < mDeferred.size(); ++i) {
        std::function<void()> event = std::move(mDeferred[i]);
        event();
    }
    mDeferred.clear();
    mIsBusy = false;
}

void WebHost::runScript() {
    mIsScriptRunning = true;
    double lastDraw = emscripten_get_now();
    ScriptRunner runner(
        [this, &lastDraw] {
            step(true);
            if (emscripten_get_now() - lastDraw >= SCRIPT_DRAW_MS) {
                render();
                emscripten_sleep(0);
                lastDraw = emscripten_get_now();
            }
        },
        std::cout);
    // A page picture taken by the test at this point of the script.
    runner.setExtraCommand([this](const std::string& command, const std::string& rest, std::string& error) {
        if (command == "background" || command == "foreground") {
            handleVisibility(command == "background");
            return true;
        }
        if (command == "focus-lost") {
            handleFocusLost();
            return true;
        }
        if (command != "shot") return false;
        render();
        std::cout << "SHOT " << rest << std::endl;
        const double end = emscripten_get_now() + 60000.0;
        while (!isShotTaken(rest.c_str())) {
            if (emscripten_get_now() > end) {
                error = "no picture was taken";
                return true;
            }
            emscripten_sleep(20);
        }
        return true;
    });
    const bool isPassed = runner.runFile(mOptions.scriptFile);
    render();
    if (isPassed) {
        std::cout << "SCRIPT PASSED" << std::endl;
    } else {
        std::cout << "FAILED " << runner.getError() << std::endl;
    }
    signalScript(isPassed ? "passed" : "failed");
    mIsScriptRunning = false;
}

void WebHost::onTouch(int phase, float cssX, float cssY) {
    runExclusive([this, phase, cssX, cssY] { handleTouch(phase, cssX, cssY); });
}

void WebHost::handleTouch(int phase, float cssX, float cssY) {
    Engine::EventDispatcher* dispatcher = Engine::Director::getInstance()->getEventDispatcher();
    Engine::View* view = Engine::Director::getInstance()->getView();
    if (view == nullptr || mIsScriptRunning) return;
    const Engine::Vec2 location = view->convertToDesign(Engine::Vec2(cssX * mPixelRatio, cssY * mPixelRatio));
    if (phase == 0) {
        if (mpEditing != nullptr) mpEditing->endEditing(false);
        if (mIsTouchDown) return;
        mIsTouchDown = true;
        dispatcher->dispatchTouchBegan(location);
    } else if (!mIsTouchDown) {
        return;
    } else if (phase == 1) {
        dispatcher->dispatchTouchMoved(location);
    } else if (phase == 2) {
        mIsTouchDown = false;
        dispatcher->dispatchTouchEnded(location);
    } else {
        mIsTouchDown = false;
        dispatcher->dispatchTouchCancelled();
    }
}

void WebHost::onKey(const std::string& key) {
    runExclusive([this, key] { handleKey(key); });
}

void WebHost::handleKey(const std::string& key) {
    if (mpEditing == nullptr && !mIsScriptRunning && !mIsTouchDown) KeyControls::press(key);
}

void WebHost::onVisibility(bool isHidden) {
    runExclusive([this, isHidden] { handleVisibility(isHidden); });
}

void WebHost::handleVisibility(bool isHidden) {
    if (!mpSession) return;
    if (isHidden) {
        mpSession->enterBackground();
    } else {
        mLastTime = emscripten_get_now();
        mPending = 0.0;
        mpSession->enterForeground();
    }
}

void WebHost::onFocusLost() {
    runExclusive([this] { handleFocusLost(); });
}

void WebHost::handleFocusLost() {
    if (mpSession) mpSession->loseFocus();
}

void WebHost::beginTextEntry(Engine::EditBox* box) {
    if (mpEditing != nullptr) endTextEntry();
    mpEditing = box;
    mpEditing->retain();
    mTextBefore = box->getText();
    Engine::View* view = Engine::Director::getInstance()->getView();
    const float scale = view != nullptr ? view->getScale() : 1.0f;
    const Engine::Size& size = box->getContentSize();
    Engine::Vec2 bottomLeft = box->convertToWorldSpace(Engine::Vec2(0.0f, 0.0f));
    Engine::Vec2 topRight = box->convertToWorldSpace(Engine::Vec2(size.width, size.height));
    const float toCss = scale / mPixelRatio;
    showTextInput(bottomLeft.x * toCss, (static_cast<float>(mHeight) / scale - topRight.y) * toCss,
                  (topRight.x - bottomLeft.x) * toCss, (topRight.y - bottomLeft.y) * toCss,
                  box->getText().c_str(), static_cast<float>(box->getFontSize()) * toCss,
                  box->getMaxLength());
}

void WebHost::endTextEntry() {
    if (mpEditing == nullptr) return;
    Engine::EditBox* box = mpEditing;
    mpEditing = nullptr;
    hideTextInput();
    box->release();
}

void WebHost::onTextInput(const std::string& text) {
    runExclusive([this, text] { handleTextInput(text); });
}

void WebHost::handleTextInput(const std::string& text) {
    if (mpEditing == nullptr) return;
    mpEditing->setEditingText(text);
    // The box cuts the text to its length limit; the field shows what it kept.
    setTextInputValue(mpEditing->getText().c_str());
}

void WebHost::onTextEnd(bool isReturn, bool isCancel) {
    runExclusive([this, isReturn, isCancel] { handleTextEnd(isReturn, isCancel); });
}

void WebHost::handleTextEnd(bool isReturn, bool isCancel) {
    if (mpEditing == nullptr) return;
    Engine::EditBox* box = mpEditing;
    box->retain();
    if (isCancel) box->setEditingText(mTextBefore);
    box->endEditing(isReturn);
    // The box may not have asked to hide the field.
    if (mpEditing == box) endTextEntry();
    box->release();
}

std::string WebHost::cssBox(const Engine::Node* node) const {
    Engine::View* view = Engine::Director::getInstance()->getView();
    const float scale = view != nullptr ? view->getScale() : 1.0f;
    const Engine::Size& size = node->getContentSize();
    Engine::Vec2 a = node->convertToWorldSpace(Engine::Vec2(0.0f, 0.0f));
    Engine::Vec2 b = node->convertToWorldSpace(Engine::Vec2(size.width, size.height));
    const float toCss = scale / mPixelRatio;
    const float heightPoints = static_cast<float>(mHeight) / scale;
    char text[160];
    std::snprintf(text, sizeof(text), "\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f",
                  std::min(a.x, b.x) * toCss, (heightPoints - std::max(a.y, b.y)) * toCss,
                  std::abs(b.x - a.x) * toCss, std::abs(b.y - a.y) * toCss);
    return text;
}

std::string WebHost::describeNode(const std::string& path) const {
    Engine::Node* node = NodePath::find(path, false);
    if (node == nullptr) return "{\"state\":\"absent\"}";
    std::string out = "{\"state\":\"";
    out += NodePath::isShown(node) ? "visible" : "hidden";
    out += "\"," + cssBox(node) + ",\"text\":\"";
    for (char c : ScriptRunner::textOf(node)) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"}";
}

std::string WebHost::describeControls() const {
    // Every shown widget a finger can use; a scroll view counts as one, its
    // rows may lie beyond its clip.
    std::string out = "[";
    Engine::Scene* scene = Engine::Director::getInstance()->getRunningScene();
    std::vector<const Engine::Node*> stack;
    if (scene != nullptr) stack.push_back(scene);
    while (!stack.empty()) {
        const Engine::Node* node = stack.back();
        stack.pop_back();
        if (!node->isVisible()) continue;
        const auto* widget = dynamic_cast<const Engine::Widget*>(node);
        if (widget != nullptr && widget->isTouchEnabled() && widget->isEnabled()) {
            if (out.size() > 1) out += ",";
            out += "{\"name\":\"" + node->getName() + "\"," + cssBox(node) + "}";
        }
        if (dynamic_cast<const Engine::ScrollView*>(node) != nullptr) continue;
        for (const Engine::Node* child : node->getChildren()) stack.push_back(child);
    }
    return out + "]";
}

std::string WebHost::measureFrames(int frames) {
    double stepMs = 0.0, drawMs = 0.0;
    // Called from the page, where the module cannot suspend: no waiting.
    for (int i = 0; i < frames; ++i) {
        step(false);
        render();
        const double start = emscripten_get_now();
        // The drawing is only paid once the GPU (SwiftShader) has done it: a
        // pixel read back waits for every step of the frame.
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        stepMs += mStepMs;
        drawMs += mDrawMs + (emscripten_get_now() - start);
    }
    char text[200];
    std::snprintf(text, sizeof(text),
                  "{\"frames\":%d,\"stepMs\":%.2f,\"drawMs\":%.2f,\"frameMs\":%.2f,\"quads\":%d,\"width\":%d,"
                  "\"height\":%d}",
                  frames, stepMs / frames, drawMs / frames, (stepMs + drawMs) / frames,
                  mRenderer.getQuadCount(), mWidth, mHeight);
    return text;
}

}  // namespace Hosts

// What the page and the browser tests call.
extern "C" {
EMSCRIPTEN_KEEPALIVE void brindlemoorCopySave() { Hosts::copySaveToStorage(); }
EMSCRIPTEN_KEEPALIVE void brindlemoorTextInput(const char* text) {
    if (Hosts::WebHost* host = Hosts::WebHost::getInstance()) host->onTextInput(text);
}
EMSCRIPTEN_KEEPALIVE void brindlemoorTextEnd(int isReturn, int isCancel) {
    if (Hosts::WebHost* host = Hosts::WebHost::getInstance()) host->onTextEnd(isReturn != 0, isCancel != 0);
}
// Each takes one text argument (the page's Module.query passes one).
EMSCRIPTEN_KEEPALIVE const char* brindlemoorDescribeNode(const char* path) {
    static std::string answer;
    Hosts::WebHost* host = Hosts::WebHost::getInstance();
    answer = host != nullptr ? host->describeNode(path) : "{\"state\":\"absent\"}";
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* brindlemoorDescribeControls(const char*) {
    static std::string answer;
    Hosts::WebHost* host = Hosts::WebHost::getInstance();
    answer = host != nullptr ? host->describeControls() : "[]";
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* brindlemoorMeasureFrames(const char* frames) {
    static std::string answer;
    Hosts::WebHost* host = Hosts::WebHost::getInstance();
    answer = host != nullptr ? host->measureFrames(std::max(1, std::atoi(frames))) : "{}";
    return answer.c_str();
}
}
