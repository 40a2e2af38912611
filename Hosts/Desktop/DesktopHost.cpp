#include "Hosts/Desktop/DesktopHost.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "App/Scene/Main/Scene.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Hosts/Common/GameSession.h"
#include "Hosts/Common/KeyControls.h"
#include "Hosts/Desktop/SdlAudioBackend.h"
#include "Hosts/Desktop/SdlRenderer.h"
#include "Hosts/Script/ScriptRunner.h"

namespace Hosts {

namespace {
constexpr int WINDOW_WIDTH = 1280;
constexpr int WINDOW_HEIGHT = 720;
constexpr int MAX_CATCH_UP_STEPS = 4;
}  // namespace

DesktopHost::DesktopHost(const HostOptions& options) : mOptions(options) {}

int DesktopHost::windowWidth() const {
    return mOptions.windowWidth > 0 ? mOptions.windowWidth : WINDOW_WIDTH;
}

int DesktopHost::windowHeight() const {
    return mOptions.windowHeight > 0 ? mOptions.windowHeight : WINDOW_HEIGHT;
}

DesktopHost::~DesktopHost() {
    if (mpSession) mpSession->stop();
    mpSession.reset();
    mTextEntry.uninstall();
    mPlatform.uninstall();
    Engine::AudioEngine::end();
    mpDrawer.reset();
    mFonts.close();
    if (mpRenderer != nullptr) SDL_DestroyRenderer(mpRenderer);
    if (mpSurface != nullptr) SDL_FreeSurface(mpSurface);
    if (mpWindow != nullptr) SDL_DestroyWindow(mpWindow);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

int DesktopHost::run() {
    std::string error;
    bool isOffscreen = !mOptions.screenshotFile.empty();
    if (SDL_Init(isOffscreen ? 0 : SDL_INIT_VIDEO) != 0) {
        std::cerr << "brindlemoor: cannot start SDL: " << SDL_GetError() << std::endl;
        return 1;
    }
    if (TTF_Init() != 0) {
        std::cerr << "brindlemoor: cannot start SDL_ttf: " << TTF_GetError() << std::endl;
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    if (!mFonts.open(error) || !(isOffscreen ? openOffscreen(error) : openWindow(error))) {
        std::cerr << "brindlemoor: " << error << std::endl;
        return 1;
    }
    mpDrawer = std::make_unique<SdlRenderer>(mpRenderer, mFonts);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mpRenderer, &w, &h);
    if (!isOffscreen) {
        std::string audioError;
        if (SdlAudioBackend* audio = SdlAudioBackend::open(audioError)) {
            std::cerr << "brindlemoor: sound through SDL's " << audio->getDriverName() << " driver"
                      << std::endl;
            Engine::AudioEngine::setBackend(std::unique_ptr<Engine::AudioBackend>(audio));
        } else {
            std::cerr << "brindlemoor: no sound: " << audioError << std::endl;
        }
    }
    mPlatform.install(!isOffscreen && mOptions.scriptFile.empty(), static_cast<float>(h));
    mTextEntry.install();
    mpSession = std::make_unique<GameSession>(mOptions);
    if (!mpSession->start(Engine::Size(static_cast<float>(w), static_cast<float>(h)), error)) {
        std::cerr << "brindlemoor: " << error << std::endl;
        return 1;
    }
    if (!mOptions.scriptFile.empty()) {
        if (!runScript()) return 1;
        // A scripted run ends with its script, unless a picture is wanted.
        if (!isOffscreen) return 0;
    }
    if (isOffscreen) return runScreenshot();
    return runInteractive();
}

bool DesktopHost::openWindow(std::string& error) {
    mpWindow = SDL_CreateWindow("Brindlemoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth(),
                                windowHeight(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (mpWindow == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    mpRenderer = SDL_CreateRenderer(mpWindow, -1, SDL_RENDERER_PRESENTVSYNC);
    if (mpRenderer == nullptr) mpRenderer = SDL_CreateRenderer(mpWindow, -1, SDL_RENDERER_SOFTWARE);
    if (mpRenderer == nullptr) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool DesktopHost::openOffscreen(std::string& error) {
    mpSurface = SDL_CreateRGBSurfaceWithFormat(0, windowWidth(), windowHeight(), 32, SDL_PIXELFORMAT_RGBA32);
    if (mpSurface == nullptr) {
        error = std::string("cannot create the picture: ") + SDL_GetError();
        return false;
    }
    mpRenderer = SDL_CreateSoftwareRenderer(mpSurface);
    if (mpRenderer == nullptr) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return false;
    }
    return true;
}

void DesktopHost::step(bool waitForNetwork) {
    GameSession::stepFrame(waitForNetwork);
    mPlatform.update(GameSession::FRAME_SECONDS);
}

void DesktopHost::render() {
    drawFrame();
    if (mpWindow != nullptr) SDL_RenderPresent(mpRenderer);
}

bool DesktopHost::capture(const std::string& path, std::string& error) {
    // Read before the frame is presented: a presented back buffer is undefined.
    drawFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mpRenderer, &w, &h);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = picture != nullptr &&
              SDL_RenderReadPixels(mpRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels,
                                   picture->pitch) == 0 &&
              IMG_SavePNG(picture, path.c_str()) == 0;
    if (!ok) error = "cannot write " + path + ": " + SDL_GetError();
    if (picture != nullptr) SDL_FreeSurface(picture);
    if (mpWindow != nullptr) SDL_RenderPresent(mpRenderer);
    return ok;
}

void DesktopHost::drawFrame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mpRenderer, &w, &h);
    Engine::View* view = Engine::Director::getInstance()->getView();
    if (view != nullptr && (view->getFrameSize().width != w || view->getFrameSize().height != h)) {
        view->setFrameSize(Engine::Size(static_cast<float>(w), static_cast<float>(h)));
    }
    Engine::Director::getInstance()->drawScene(mDrawList);
    const float scale = getScale();
    mpDrawer->render(mDrawList, w, h, scale);
    mTextEntry.draw(mpRenderer, mFonts, scale, h);
    mPlatform.drawOverlays(mpRenderer, mFonts, w, h, scale);
}

float DesktopHost::getScale() const {
    Engine::View* view = Engine::Director::getInstance()->getView();
    if (view != nullptr) return view->getScale();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mpRenderer, &w, &h);
    return static_cast<float>(h) / static_cast<float>(App::Scene::Main::SCREEN_HEIGHT);
}

bool DesktopHost::runScript() {
    ScriptRunner runner(
        [this] {
            step(true);
            if (mpWindow != nullptr) {
                pumpEvents();
                render();
            }
        },
        std::cout);
    // The same leaving and coming back as the headless host's, and a picture
    // of what the window shows.
    runner.setExtraCommand([this](const std::string& command, const std::string& rest, std::string& error) {
        if (command == "background") mpSession->enterBackground();
        if (command == "foreground") mpSession->enterForeground();
        if (command == "focus-lost") mpSession->loseFocus();
        if (command == "screenshot") {
            if (rest.empty()) {
                error = "screenshot needs a file name";
            } else {
                capture(rest, error);
            }
        }
        return command == "background" || command == "foreground" || command == "focus-lost" ||
               command == "screenshot";
    });
    if (!runner.runFile(mOptions.scriptFile)) {
        std::cerr << "FAILED " << runner.getError() << std::endl;
        return false;
    }
    return true;
}

int DesktopHost::runScreenshot() {
    // Every frame is drawn, as in the window, so that the figure printed is
    // the cost of a real frame on the software renderer.
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    const int frames = std::max(1, mOptions.frames);
    for (int i = 0; i < frames; ++i) {
        step(true);
        render();
    }
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    std::printf("frames: %d, %.2f ms a frame (step and software drawing), %.0f fps possible\n", frames,
                seconds * 1000.0 / frames, frames / seconds);
    std::string error;
    if (!savePng(mOptions.screenshotFile, error)) {
        std::cerr << "brindlemoor: " << error << std::endl;
        return 1;
    }
    return 0;
}

bool DesktopHost::savePng(const std::string& path, std::string& error) {
    SDL_RenderFlush(mpRenderer);
    if (IMG_SavePNG(mpSurface, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

int DesktopHost::runInteractive() {
    const double frame = GameSession::FRAME_SECONDS;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double pending = 0.0;
    while (!mIsQuit) {
        if (!pumpEvents()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        pending += static_cast<double>(now - last) / frequency;
        last = now;
        int steps = 0;
        while (pending >= frame && steps < MAX_CATCH_UP_STEPS) {
            step(false);
            pending -= frame;
            ++steps;
        }
        // A long stall is dropped rather than replayed in a burst.
        if (steps == MAX_CATCH_UP_STEPS) pending = 0.0;
        render();
        double wait = frame - pending;
        if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000.0 * 0.9));
    }
    return 0;
}

bool DesktopHost::pumpEvents() {
    Engine::EventDispatcher* dispatcher = Engine::Director::getInstance()->getEventDispatcher();
    Engine::View* view = Engine::Director::getInstance()->getView();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        int windowHeight = 0;
        SDL_GetRendererOutputSize(mpRenderer, nullptr, &windowHeight);
        if (mTextEntry.handleEvent(event, getScale(), windowHeight)) continue;
        switch (event.type) {
            case SDL_QUIT:
                mIsQuit = true;
                return false;
            case SDL_WINDOWEVENT:
                switch (mWindowState.onWindowEvent(event.window.event)) {
                    case WindowState::Change::BACKGROUND:
                        mpSession->enterBackground();
                        break;
                    case WindowState::Change::FOREGROUND:
                        mpSession->enterForeground();
                        break;
                    case WindowState::Change::FOCUS_LOST:
                        mpSession->loseFocus();
                        break;
                    case WindowState::Change::NONE:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && view != nullptr) {
                    mIsMouseDown = true;
                    dispatcher->dispatchTouchBegan(view->convertToDesign(Engine::Vec2(
                        static_cast<float>(event.button.x), static_cast<float>(event.button.y))));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mIsMouseDown && view != nullptr) {
                    dispatcher->dispatchTouchMoved(view->convertToDesign(Engine::Vec2(
                        static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mIsMouseDown && view != nullptr) {
                    mIsMouseDown = false;
                    dispatcher->dispatchTouchEnded(view->convertToDesign(Engine::Vec2(
                        static_cast<float>(event.button.x), static_cast<float>(event.button.y))));
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat == 0) handleKey(event.key.keysym.sym);
                break;
            default:
                break;
        }
    }
    return true;
}

void DesktopHost::handleKey(SDL_Keycode key) {
    if (!mIsMouseDown) KeyControls::press(SDL_GetKeyName(key));
}

}  // namespace Hosts
