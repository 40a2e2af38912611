#include "Hosts/Web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Platform/AdKit.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/HostBridge.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Storage/UserDefault.h"
#include "Engine/Widget/EditBox.h"
#include "Hosts/Common/GameSession.h"
#include "Hosts/Common/KeyControls.h"
#include "Hosts/Common/LatencyProbe.h"
#include "Hosts/Script/ScriptRunner.h"
#include "Hosts/Web/PageBridge.h"
#include "Hosts/Web/PageControls.h"
#include "Hosts/Web/WebAudioBackend.h"
#include "Hosts/Web/WebProbes.h"

namespace Hosts {

namespace {
constexpr int MAX_CATCH_UP_STEPS = 4;
// A script draws and yields to the page every tenth of a second of real time:
// often enough to watch it, seldom enough that its frames run far faster than
// play (answers are waited for apart from this).
constexpr double SCRIPT_DRAW_MS = 100.0;

}  // namespace

WebHost* WebHost::spInstance = nullptr;

// The class declares mText before mRenderer, so the text object is already built when the renderer
// receives it; keep that order. The instance is set here for the callbacks and the C functions,
// which have no other way to the host.
WebHost::WebHost(const HostOptions& options) : mOptions(options), mRenderer(mText) { spInstance = this; }

WebHost::~WebHost() {
    spInstance = nullptr;
    if (mpSession) mpSession->stop();
    Engine::EditBox::setKeyboardHandler(nullptr);
    Engine::UserDefault::setFlushListener(nullptr);
    Engine::FileUtils::getInstance().setArrivalWait(nullptr);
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
    PageBridge::installHostBridge(!mOptions.scriptFile.empty());
    Engine::UserDefault::setFlushListener([] { PageBridge::copySaveToStorage(); });
    Engine::FileUtils::getInstance().setArrivalWait(PageBridge::awaitArrival);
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
    PageBridge::listen();
    if (!mOptions.scriptFile.empty()) runScript();
    mLastTime = emscripten_get_now();
    PageBridge::startFrames();
    return 0;
}

bool WebHost::openCanvas(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // Not kept: the page's picture comes from the compositor, which holds
    // the last frame shown, and a kept buffer costs the browser a copy of
    // the whole canvas at every frame.
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(PageBridge::CANVAS, &attributes);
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
    emscripten_get_element_css_size(PageBridge::CANVAS, &cssWidth, &cssHeight);
    mPixelRatio = static_cast<float>(emscripten_get_device_pixel_ratio());
    int width = static_cast<int>(cssWidth * mPixelRatio + 0.5);
    int height = static_cast<int>(cssHeight * mPixelRatio + 0.5);
    if (width <= 0 || height <= 0 || (width == mWidth && height == mHeight)) return;
    mWidth = width;
    mHeight = height;
    emscripten_set_canvas_element_size(PageBridge::CANVAS, width, height);
    Engine::View* view = Engine::Director::getInstance()->getView();
    if (view != nullptr)
        view->setFrameSize(Engine::Size(static_cast<float>(width), static_cast<float>(height)));
}

// Advances the game by one fixed step and keeps its cost in mStepMs for measureFrames. Waiting for
// the network is asked for only by a script, which runs where the module can suspend.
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
    Engine::Director::getInstance()->drawScene(mDrawList, mDrawFraction);
    mRenderer.render(mDrawList, mWidth, mHeight, view->getScale());
    mDrawMs = emscripten_get_now() - start;
}

void WebHost::frame() {
    const double now = emscripten_get_now();
    const double frameMs = GameSession::FRAME_SECONDS * 1000.0;
    // In portrait the game waits behind the page's "turn your phone" notice.
    if (PageBridge::isPortrait() || mIsScriptRunning) {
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
    // The browser's events since the last frame, before its steps.
    runEvents();
    while (mPending >= frameMs && steps < MAX_CATCH_UP_STEPS) {
        step(false);
        mPending -= frameMs;
        ++steps;
    }
    // A long stall (a hidden tab) is dropped rather than replayed in a burst.
    if (mPending >= frameMs) mPending = 0.0;
    // Each animation frame draws the scene the clock's fraction of the way
    // to the next step, so that motion is even at the display's rate.
    const float fraction = mOptions.isInterpolated ? static_cast<float>(mPending / frameMs) : 1.0f;
    mDrawFraction = fraction;
    render();
    mDrawFraction = 1.0f;
    LatencyProbe::getInstance().onDrawn(emscripten_get_now(), fraction);
    FrameTrail::getInstance().onDrawn(now, fraction);
    runDeferred();
}

void WebHost::runExclusive(std::function<void()> event) {
    // A browser event's handler may not wait for a save: its work waits for
    // the next frame instead (which draws its result all the same).
    if (mIsBusy || !PageBridge::canSuspend()) {
        mDeferred.push_back(std::move(event));
        return;
    }
    mIsBusy = true;
    event();
    runDeferred();
}

void WebHost::runEvents() {
    // In order; one may bring more, which join the end.
    for (size_t i = 0; i < mDeferred.size(); ++i) {
        std::function<void()> event = std::move(mDeferred[i]);
        event();
    }
    mDeferred.clear();
}

void WebHost::runDeferred() {
    runEvents();
    mIsBusy = false;
}

void WebHost::runScript() {
    mIsScriptRunning = true;
    double lastDraw = emscripten_get_now();
    ScriptRunner runner(
        [this, &lastDraw] {
            step(true);
            // Interpolated, each step is also drawn halfway to the next, as
            // the headless host does: a drawing that changed the game would
            // show in the script's numbers.
            if (mOptions.isInterpolated) Engine::Director::getInstance()->drawScene(mDrawList, 0.5f);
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
        if (command == "latency") {
            LatencyProbe::runScriptCommand(
                rest, mOptions.isInterpolated, [this] { step(true); }, error);
            return true;
        }
        if (command != "shot") return false;
        render();
        std::cout << "SHOT " << rest << std::endl;
        const double end = emscripten_get_now() + 60000.0;
        while (!PageBridge::isShotTaken(rest)) {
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
    PageBridge::signalScript(isPassed ? "passed" : "failed");
    mIsScriptRunning = false;
}

namespace {
// A browser that gives no time stamp: the time the page sees the event.
double inputTime(double eventMs) {
    const double now = emscripten_get_now();
    return eventMs > 0.0 && eventMs <= now ? eventMs : now;
}
}  // namespace

void WebHost::onTouch(int phase, float cssX, float cssY, double eventMs) {
    // The game acts on a touch's release; its press is noted beside it.
    if (phase == 0) LatencyProbe::getInstance().onPress(inputTime(eventMs));
    if (phase == 2) LatencyProbe::getInstance().onInput(inputTime(eventMs), emscripten_get_now());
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
        const Engine::Vec2 aimed = touchTargets().aim(location);
        mTouchShift = aimed - location;
        dispatcher->dispatchTouchBegan(aimed);
    } else if (!mIsTouchDown) {
        return;
    } else if (phase == 1) {
        // The whole touch moves with its start: a finger that stays put
        // stays on the control.
        dispatcher->dispatchTouchMoved(location + mTouchShift);
    } else if (phase == 2) {
        mIsTouchDown = false;
        dispatcher->dispatchTouchEnded(location + mTouchShift);
    } else {
        mIsTouchDown = false;
        dispatcher->dispatchTouchCancelled();
    }
}

TouchTargets WebHost::touchTargets() const {
    // Apple's and Google's guides give a fingertip 44 to 48 CSS pixels.
    constexpr float FINGER_CSS = 44.0f;
    Engine::View* view = Engine::Director::getInstance()->getView();
    const float scale = view != nullptr ? view->getScale() : 0.0f;
    return TouchTargets(scale > 0.0f ? FINGER_CSS * mPixelRatio / scale : 0.0f);
}

void WebHost::onKey(const std::string& key, double eventMs) {
    LatencyProbe::getInstance().onInput(inputTime(eventMs), emscripten_get_now());
    runExclusive([this, key] { handleKey(key); });
}

void WebHost::handleKey(const std::string& key) {
    // Keys act only when nothing else has the input: no edit box open, no script running and no
    // touch down.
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
        // The clock restarts on return, so the time spent hidden is not owed as game steps.
        mLastTime = emscripten_get_now();
        mPending = 0.0;
        mpSession->enterForeground();
    }
}

void WebHost::onBack() {
    runExclusive([this] { handleBack(); });
}

void WebHost::handleBack() {
    if (mpEditing == nullptr && !mIsScriptRunning && !mIsTouchDown)
        PageControls::press(PageControls::backControl());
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
    PageBridge::showTextInput(
        bottomLeft.x * toCss, (static_cast<float>(mHeight) / scale - topRight.y) * toCss,
        (topRight.x - bottomLeft.x) * toCss, (topRight.y - bottomLeft.y) * toCss, box->getText(),
        static_cast<float>(box->getFontSize()) * toCss, box->getMaxLength());
}

void WebHost::endTextEntry() {
    if (mpEditing == nullptr) return;
    Engine::EditBox* box = mpEditing;
    mpEditing = nullptr;
    PageBridge::hideTextInput();
    box->release();
}

void WebHost::onTextInput(const std::string& text) {
    runExclusive([this, text] { handleTextInput(text); });
}

void WebHost::handleTextInput(const std::string& text) {
    if (mpEditing == nullptr) return;
    mpEditing->setEditingText(text);
    // The box cuts the text to its length limit; the field shows what it kept.
    PageBridge::setTextInputValue(mpEditing->getText());
}

void WebHost::onTextEnd(bool isReturn, bool isCancel) {
    runExclusive([this, isReturn, isCancel] { handleTextEnd(isReturn, isCancel); });
}

void WebHost::handleTextEnd(bool isReturn, bool isCancel) {
    if (mpEditing == nullptr) return;
    Engine::EditBox* box = mpEditing;
    // The host's own hold may be released while editing ends, by the keyboard handler or by
    // endTextEntry below; this second one keeps the box valid to the end of the method.
    box->retain();
    // The old text goes back before editing ends, so the box finishes with it.
    if (isCancel) box->setEditingText(mTextBefore);
    box->endEditing(isReturn);
    // The box may not have asked to hide the field.
    if (mpEditing == box) endTextEntry();
    box->release();
}

}  // namespace Hosts
