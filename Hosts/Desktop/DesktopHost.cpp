/*
 * Runs the game in a desktop window or offscreen, through OpenGL or SDL's own renderer. run()
 * opens SDL, the fonts and a drawing target, starts the session, then hands over to one of four
 * ways of running: replay, script, screenshot or interactive. Each of them steps the game at a
 * fixed frame length and draws through drawFrame(), which fills one shared draw list and passes it
 * to whichever renderer was opened. mpGl tells the two renderers apart, and a nonzero mFramebuffer
 * marks offscreen GL. pumpEvents() turns SDL's input into touches, keys and session changes.
 */
#include "Hosts/Desktop/DesktopHost.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "App/Scene/Main/Scene.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Hosts/Common/FrameClock.h"
#include "Hosts/Common/GameSession.h"
#include "Hosts/Common/GlRenderer.h"
#include "Hosts/Common/KeyControls.h"
#include "Hosts/Common/LatencyProbe.h"
#include "Hosts/Common/NodePath.h"
#include "Hosts/Desktop/DesktopKeys.h"
#include "Hosts/Desktop/GlFontText.h"
#include "Hosts/Desktop/SdlAudioBackend.h"
#include "Hosts/Desktop/SdlRenderer.h"
#include "Hosts/Replay/ReplayPlayer.h"
#include "Hosts/Script/ScriptRunner.h"

namespace Hosts {

namespace {
constexpr int WINDOW_WIDTH = 1280;
constexpr int WINDOW_HEIGHT = 720;
// 640 by 480 is the 4:3 shape below which the menus' panels would be cut.
constexpr int MIN_WINDOW_WIDTH = 640;
constexpr int MIN_WINDOW_HEIGHT = 480;
// Given to every FrameClock made here, beside the length of a game frame.
constexpr int MAX_CATCH_UP_STEPS = 4;
}  // namespace

// Only keeps the options. SDL is opened in run(), whose exit code reports a failure.
DesktopHost::DesktopHost(const HostOptions& options) : mOptions(options) {}

// A width of 0 or less in the options means the default, so an unset option gives 1280. The same
// size serves the window and the offscreen picture.
int DesktopHost::windowWidth() const {
    return mOptions.windowWidth > 0 ? mOptions.windowWidth : WINDOW_WIDTH;
}

int DesktopHost::windowHeight() const {
    return mOptions.windowHeight > 0 ? mOptions.windowHeight : WINDOW_HEIGHT;
}

// Takes things down in the reverse order of their use: the session first, while platform, text
// entry and sound still stand, then the drawers, then what they draw on. It also runs after a
// run() that failed halfway, hence the null checks.
DesktopHost::~DesktopHost() {
    if (mpSession) mpSession->stop();
    mpSession.reset();
    mTextEntry.uninstall();
    mPlatform.uninstall();
    Engine::AudioEngine::end();
    // The software drawer holds the SDL renderer and the fonts, so it goes before both.
    mpDrawer.reset();
    // Needs the window still open, since the context is made current on it before its objects are
    // deleted.
    closeGl();
    mFonts.close();
    // The offscreen renderer draws into mpSurface, so the renderer is destroyed before the
    // surface.
    if (mpRenderer != nullptr) SDL_DestroyRenderer(mpRenderer);
    if (mpSurface != nullptr) SDL_FreeSurface(mpSurface);
    if (mpWindow != nullptr) SDL_DestroyWindow(mpWindow);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

// Returns the process's exit code: 1 when anything needed cannot be opened or started, otherwise
// what the chosen way of running returns. Missing sound is reported but does not stop the game.
int DesktopHost::run() {
    std::string error;
    // A screenshot file in the options is what makes the run offscreen; a replay or a script can
    // be combined with it.
    bool isOffscreen = !mOptions.screenshotFile.empty();
    // Offscreen no subsystem is started, so the software picture works on a machine without a
    // display. openOffscreen() adds video itself when GL is wanted.
    if (SDL_Init(isOffscreen ? 0 : SDL_INIT_VIDEO) != 0) {
        std::cerr << "brindlemoor: cannot start SDL: " << SDL_GetError() << std::endl;
        return 1;
    }
    if (TTF_Init() != 0) {
        std::cerr << "brindlemoor: cannot start SDL_ttf: " << TTF_GetError() << std::endl;
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    // The fonts come first because openGl() builds its text drawing on them.
    if (!mFonts.open(error) || !(isOffscreen ? openOffscreen(error) : openWindow(error))) {
        std::cerr << "brindlemoor: " << error << std::endl;
        return 1;
    }
    // mpRenderer stays null when GL was opened, so exactly one of mpGl and mpDrawer exists from
    // here on. drawFrame() relies on that.
    if (mpRenderer != nullptr) mpDrawer = std::make_unique<SdlRenderer>(mpRenderer, mFonts);
    int w = 0, h = 0;
    // Asked only now, as the real pixel size is known once the target is open; on a high-density
    // display it can exceed the window's size.
    getOutputSize(w, h);
    if (!isOffscreen) {
        std::string audioError;
        if (SdlAudioBackend* audio = SdlAudioBackend::open(audioError)) {
            std::cerr << "brindlemoor: sound through SDL's " << audio->getDriverName() << " driver"
                      << std::endl;
            // The backend arrives as a raw pointer, and the unique_ptr hands its ownership to the
            // audio engine.
            Engine::AudioEngine::setBackend(std::unique_ptr<Engine::AudioBackend>(audio));
        } else {
            std::cerr << "brindlemoor: no sound: " << audioError << std::endl;
        }
    }
    // The first argument is true only for a visible window that runs no script.
    mPlatform.install(!isOffscreen && mOptions.scriptFile.empty(), static_cast<float>(h));
    mTextEntry.install();
    // Made after the platform and the text entry are installed, and stopped before they are
    // uninstalled.
    mpSession = std::make_unique<GameSession>(mOptions);
    if (!mpSession->start(Engine::Size(static_cast<float>(w), static_cast<float>(h)), error)) {
        std::cerr << "brindlemoor: " << error << std::endl;
        return 1;
    }
    // A replay takes precedence over a script: with both files given, the script is not run.
    if (!mOptions.replayFile.empty()) return runReplay(isOffscreen);
    if (!mOptions.scriptFile.empty()) {
        if (!runScript()) return 1;
        // A scripted run ends with its script, unless a picture is wanted.
        if (!isOffscreen) return 0;
    }
    if (isOffscreen) return runScreenshot();
    return runInteractive();
}

// Tries GL if the options ask for it and falls back to SDL's renderer if any part of it fails.
// Only a failure of that second way is an error for the caller; the reason GL failed goes to the
// error stream.
bool DesktopHost::openWindow(std::string& error) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (mOptions.renderer == "gl") {
        std::string why;
        mpWindow = SDL_CreateWindow("Brindlemoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    windowWidth(), windowHeight(), flags | SDL_WINDOW_OPENGL);
        if (mpWindow == nullptr) why = std::string("no GL window: ") + SDL_GetError();
        if (mpWindow != nullptr && openGl(false, why)) return true;
        // This window was made for OpenGL. It is dropped, and the software path below creates its
        // own without that flag.
        if (mpWindow != nullptr) SDL_DestroyWindow(mpWindow);
        mpWindow = nullptr;
        fallBackToSoftware(why);
    }
    mpWindow = SDL_CreateWindow("Brindlemoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth(),
                                windowHeight(), flags);
    if (mpWindow == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // Narrower than 4:3 the menus' panels would be cut.
    SDL_SetWindowMinimumSize(mpWindow, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    mpRenderer = SDL_CreateRenderer(mpWindow, -1, SDL_RENDERER_PRESENTVSYNC);
    // The first attempt asks for a renderer synchronised to the display; if there is none, SDL's
    // software renderer is taken, without that wait.
    if (mpRenderer == nullptr) mpRenderer = SDL_CreateRenderer(mpWindow, -1, SDL_RENDERER_SOFTWARE);
    if (mpRenderer == nullptr) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Prepares a picture of windowWidth() by windowHeight() with no visible window: a GL framebuffer
// behind a hidden window, or a plain surface with SDL's software renderer. As in openWindow(),
// failing GL falls through to software.
bool DesktopHost::openOffscreen(std::string& error) {
    if (mOptions.renderer == "gl") {
        std::string why;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = std::string("no video: ") + SDL_GetError();
        } else {
            // The context's own window is not the picture: that is the
            // framebuffer of the picture's size.
            mpWindow = SDL_CreateWindow("Brindlemoor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64,
                                        64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (mpWindow == nullptr) why = std::string("no GL window: ") + SDL_GetError();
            if (mpWindow != nullptr && openGl(true, why)) return true;
            if (mpWindow != nullptr) SDL_DestroyWindow(mpWindow);
            // Must be null again: present() and the script's step take a non-null window as a sign
            // that there is something to draw to.
            mpWindow = nullptr;
        }
        fallBackToSoftware(why);
    }
    mpSurface = SDL_CreateRGBSurfaceWithFormat(0, windowWidth(), windowHeight(), 32, SDL_PIXELFORMAT_RGBA32);
    if (mpSurface == nullptr) {
        error = std::string("cannot create the picture: ") + SDL_GetError();
        return false;
    }
    // Draws straight into mpSurface's memory, which is why savePng() can write that surface
    // without reading pixels back.
    mpRenderer = SDL_CreateSoftwareRenderer(mpSurface);
    if (mpRenderer == nullptr) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Creates the context on mpWindow and, offscreen, the framebuffer that stands in for the screen.
// On failure it fills why and leaves no context behind, so the caller can destroy the window and
// go on in software.
bool DesktopHost::openGl(bool isOffscreen, std::string& why) {
    // ES 2 first, the renderer's own level; a 2.1 context has all it uses.
    const int versions[][3] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, {0, 2, 1}};
    // Each row holds profile, major and minor version. The first context that can be created is
    // kept.
    for (const auto& version : versions) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, version[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version[1]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version[2]);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        mGlContext = SDL_GL_CreateContext(mpWindow);
        if (mGlContext != nullptr) break;
    }
    if (mGlContext == nullptr) {
        why = std::string("no GL context: ") + SDL_GetError();
        return false;
    }
    // The GL calls below act on the current context, so this precedes all of them.
    SDL_GL_MakeCurrent(mpWindow, mGlContext);
    // Waits for one display refresh at each swap. Offscreen nothing is swapped, so there is
    // nothing to wait for.
    if (!isOffscreen) SDL_GL_SetSwapInterval(1);
    if (isOffscreen) {
        // The picture is a texture of the full size attached to a framebuffer, because the hidden
        // window is only 64 by 64. The framebuffer stays bound after this, so later drawing and
        // glReadPixels use it.
        glGenTextures(1, &mFramebufferTexture);
        glBindTexture(GL_TEXTURE_2D, mFramebufferTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The null pointer reserves the storage without filling it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, windowWidth(), windowHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &mFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mFramebufferTexture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            why = "no GL framebuffer of " + std::to_string(windowWidth()) + "x" +
                  std::to_string(windowHeight());
            // Releases the half-built framebuffer and its texture together with the context.
            closeGl();
            return false;
        }
    }
    // The text drawer is made first because the renderer is given a reference to it; closeGl()
    // releases the two in the opposite order.
    mpGlText = std::make_unique<GlFontText>(mFonts);
    mpGl = std::make_unique<GlRenderer>(*mpGlText);
    if (!mpGl->init()) {
        why = "the GL shaders could not be built";
        closeGl();
        return false;
    }
    return true;
}

// Deletes all that openGl() made. Without a context it does nothing, so the destructor may call it
// after a failed openGl() has already done so.
void DesktopHost::closeGl() {
    if (mGlContext == nullptr) return;
    // GL objects can be deleted only while their context is current, so the renderer, the text and
    // the framebuffer go before the context itself.
    SDL_GL_MakeCurrent(mpWindow, mGlContext);
    mpGl.reset();
    mpGlText.reset();
    if (mFramebuffer != 0) glDeleteFramebuffers(1, &mFramebuffer);
    if (mFramebufferTexture != 0) glDeleteTextures(1, &mFramebufferTexture);
    // Zero also tells getOutputSize() and present() that there is no offscreen framebuffer.
    mFramebuffer = 0;
    mFramebufferTexture = 0;
    SDL_GL_DeleteContext(mGlContext);
    mGlContext = nullptr;
}

// Reports why GL is not used and corrects the option, so that the timing lines printed later name
// the renderer that really drew.
void DesktopHost::fallBackToSoftware(const std::string& why) {
    std::cerr << "brindlemoor: drawing in software (" << why << ")" << std::endl;
    mOptions.renderer = "software";
}

// Gives the size in pixels of what is drawn to. Offscreen GL answers with the picture's size,
// since the hidden window's would be wrong. With no renderer open, both values are 0.
void DesktopHost::getOutputSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (mpGl != nullptr && mFramebuffer != 0) {
        width = windowWidth();
        height = windowHeight();
    } else if (mpGl != nullptr) {
        SDL_GL_GetDrawableSize(mpWindow, &width, &height);
    } else if (mpRenderer != nullptr) {
        SDL_GetRendererOutputSize(mpRenderer, &width, &height);
    }
}

// Shows the finished frame. Offscreen it returns at once: the software picture has no window, and
// the GL one lies in a framebuffer that is never swapped.
void DesktopHost::present() {
    if (mpWindow == nullptr || mFramebuffer != 0) return;
    if (mpGl != nullptr) {
        SDL_GL_SwapWindow(mpWindow);
    } else {
        SDL_RenderPresent(mpRenderer);
    }
}

// Advances the game by one fixed frame, then the platform by the same length, so both keep the
// same time however long drawing takes.
void DesktopHost::step(bool waitForNetwork) {
    GameSession::stepFrame(waitForNetwork);
    mPlatform.update(GameSession::FRAME_SECONDS);
}

void DesktopHost::render() {
    drawFrame();
    present();
}

// Draws the current state once more and writes it to path as a PNG, in a window or offscreen.
// Returns false with error filled when the picture cannot be made, read or saved.
bool DesktopHost::capture(const std::string& path, std::string& error) {
    // Read before the frame is presented: a presented back buffer is undefined.
    drawFrame();
    int w = 0, h = 0;
    getOutputSize(w, h);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = picture != nullptr;
    if (ok && mpGl != nullptr) {
        // GL's rows run from the bottom; the picture is opaque as the screen is.
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (int y = 0; y < h; ++y) {
            auto* row =
                static_cast<unsigned char*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch;
            // Flips the rows: in a picture 720 high, row 0 is read from GL's row 719. GL's rows
            // are packed at w * 4 bytes, while the surface's rows are pitch bytes apart, so the
            // two offsets are computed separately.
            const unsigned char* from = pixels.data() + static_cast<size_t>(h - 1 - y) * w * 4;
            for (int x = 0; x < w; ++x) {
                row[x * 4] = from[x * 4];
                row[x * 4 + 1] = from[x * 4 + 1];
                row[x * 4 + 2] = from[x * 4 + 2];
                row[x * 4 + 3] = 255;
            }
        }
    } else if (ok) {
        // SDL's rows already run from the top, so they are read straight into the surface.
        ok = SDL_RenderReadPixels(mpRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels,
                                  picture->pitch) == 0;
    }
    ok = ok && IMG_SavePNG(picture, path.c_str()) == 0;
    if (!ok) error = "cannot write " + path + ": " + SDL_GetError();
    if (picture != nullptr) SDL_FreeSurface(picture);
    // Runs even if saving failed, so a frame drawn for a picture still reaches the window.
    present();
    return ok;
}

// Builds the draw list for the current moment and renders it. The scene is put in first, then the
// text entry, then the platform's overlays, all with one scale, so that they line up.
void DesktopHost::drawFrame() {
    int w = 0, h = 0;
    getOutputSize(w, h);
    Engine::View* view = Engine::Director::getInstance()->getView();
    // The view follows the output, so a resized window takes effect at its next drawn frame.
    // During a replay the view is pinned and keeps the recorded screen's size, whatever the
    // window's.
    if (!mIsViewPinned && view != nullptr &&
        (view->getFrameSize().width != w || view->getFrameSize().height != h)) {
        view->setFrameSize(Engine::Size(static_cast<float>(w), static_cast<float>(h)));
    }
    Engine::Director::getInstance()->drawScene(mDrawList, mDrawFraction);
    // A pinned view's own scale belongs to the recorded size, so here the scale comes from the
    // output's height instead: half of SCREEN_HEIGHT in pixels gives 0.5.
    const float scale = mIsViewPinned
                            ? static_cast<float>(h) / static_cast<float>(App::Scene::Main::SCREEN_HEIGHT)
                            : getScale();
    mTextEntry.addTo(mDrawList, mFonts, scale, h);
    mPlatform.addOverlays(mDrawList, w, h, scale);
    if (mpGl != nullptr) {
        mpGl->render(mDrawList, w, h, scale);
    } else {
        mpDrawer->render(mDrawList, w, h, scale);
    }
}

// Pixels a design point, from the view if there is one, otherwise worked out from the output's
// height.
float DesktopHost::getScale() const {
    Engine::View* view = Engine::Director::getInstance()->getView();
    if (view != nullptr) return view->getScale();
    int w = 0, h = 0;
    getOutputSize(w, h);
    return static_cast<float>(h) / static_cast<float>(App::Scene::Main::SCREEN_HEIGHT);
}

// Runs the script file with a step callback that advances the real game, plus a few commands that
// need this host. Returns false after printing the runner's error.
bool DesktopHost::runScript() {
    ScriptRunner runner(
        [this] {
            // Passes true for waitForNetwork, unlike the interactive loop, which passes false.
            step(true);
            // Interpolated, each step is also drawn halfway to the next, as
            // the headless host does: a drawing that changed the game would
            // show in the script's numbers.
            if (mOptions.isInterpolated) Engine::Director::getInstance()->drawScene(mDrawList, 0.5f);
            // True for a visible window and for offscreen GL with its hidden one. An offscreen
            // software run skips drawing during the script and draws its picture afterwards.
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
        if (command == "latency") {
            LatencyProbe::runScriptCommand(
                rest, mOptions.isInterpolated, [this] { step(true); }, error);
            return true;
        }
        if (command == "realtime-latency") {
            std::istringstream words(rest);
            std::string input, path;
            int times = 0;
            // All three words must be present and the count at least 1, as the median below is
            // taken from a list that must not be empty.
            if (!(words >> input >> path >> times) || times < 1) {
                error = "realtime-latency needs KEY|tap:PATH NODE-PATH TIMES";
            } else {
                measureRealTimeLatency(input, path, times, error);
            }
            return true;
        }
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

// Plays a recorded run and prints its verdict and numbers once. The exit code is 0 only for the
// verdict PLAYED. Offscreen it ends with the replay; in a window it stays open until the user
// quits.
int DesktopHost::runReplay(bool isOffscreen) {
    std::ifstream file(mOptions.replayFile);
    std::string line;
    std::getline(file, line);
    App::Data::Replay replay;
    std::string error;
    // Only the first line up to its first space is decoded. Without a space, find() gives npos and
    // substr() takes the whole line.
    if (!ReplayPlayer::decodeWire(line.substr(0, line.find(' ')), replay, error)) {
        std::cerr << "brindlemoor: " << mOptions.replayFile << " holds no replay: " << error << std::endl;
        return 1;
    }
    ReplayPlayer player;
    ReplayPlayer::Outcome outcome;
    bool isPlaying = player.begin(replay, outcome);
    // Set once the player has begun, and from then on drawFrame() leaves the view's size alone.
    mIsViewPinned = true;
    if (!isOffscreen && isPlaying) {
        // The window takes the recorded screen's shape at its height.
        int w = 0, h = 0;
        SDL_GetWindowSize(mpWindow, &w, &h);
        const float width = Engine::Director::getInstance()->getView()->getFrameSize().width;
        // A frame width of 1440 in a window 720 high gives 1440 * 720 / 960 = 1080 pixels; the
        // added 0.5 rounds to the nearest.
        SDL_SetWindowSize(mpWindow, static_cast<int>(width * static_cast<float>(h) / 960.0f + 0.5f), h);
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
    FrameClock clock(GameSession::FRAME_SECONDS, MAX_CATCH_UP_STEPS);
    // Counts time from here, so that loading and decoding are not taken for play time.
    clock.reset(now());
    bool isPrinted = false;
    while (!mIsQuit) {
        SDL_Event event;
        // Only quitting is handled. Keys and mouse are drained unused, so they cannot disturb the
        // recorded run.
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) mIsQuit = true;
        }
        // Offscreen nobody watches: every step at once.
        for (int steps = isOffscreen ? 1 : clock.advance(now()); steps > 0 && isPlaying; --steps) {
            // Must come before each step: it readies the player for the coming frame, and when it
            // returns false the run is over and that frame is not stepped.
            isPlaying = player.prepareStep(outcome);
            if (isPlaying) GameSession::stepFrame(false);
        }
        if (!isPlaying && !isPrinted) {
            // The loop keeps turning after the end, so this keeps the result to a single line.
            isPrinted = true;
            const App::Scene::Result::Data& n = outcome.numbers;
            std::cout << "replay " << ReplayPlayer::getVerdictName(outcome.verdict) << " score=" << n.mScore
                      << " distance=" << n.mDistance << " kills=" << n.mKillNum << " combo=" << n.mComboMax
                      << " hero=" << n.mHeroId << " frames=" << outcome.frames
                      << (outcome.detail.empty() ? "" : " (" + outcome.detail + ")") << std::endl;
            // The run stays still where it ended, its read-outs on screen;
            // offscreen its picture is taken.
            if (App::Scene::Main::Scene* pRoot = App::Scene::Main::Scene::getInstance()) pRoot->hideSpinner();
            if (isOffscreen) {
                render();
                if (!mOptions.screenshotFile.empty() && !capture(mOptions.screenshotFile, error)) {
                    std::cerr << "brindlemoor: " << error << std::endl;
                    return 1;
                }
                return outcome.verdict == ReplayPlayer::Verdict::PLAYED ? 0 : 1;
            }
        }
        if (!isOffscreen) {
            // A replay is drawn as its last step left it, not between two steps.
            mDrawFraction = 1.0f;
            render();
            SDL_Delay(1);
        }
    }
    return outcome.verdict == ReplayPlayer::Verdict::PLAYED ? 0 : 1;
}

// Steps and draws the wanted number of frames, prints their average cost and saves the last
// picture.
int DesktopHost::runScreenshot() {
    // Every frame is drawn, as in the window, so that the figure printed is
    // the cost of a real frame; GL's is waited for until its pixels are done.
    // The first is timed apart: it also waits for all GL had queued before
    // it and has the driver build its shaders for the states met, work done
    // once rather than a frame's cost.
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const int frames = std::max(1, mOptions.frames);
    // Adds one frame's cost to the two sums it is given, with stepping and drawing kept apart.
    auto drawOne = [this, frequency](double& stepSeconds, double& drawSeconds) {
        const Uint64 start = SDL_GetPerformanceCounter();
        step(true);
        const Uint64 stepped = SDL_GetPerformanceCounter();
        render();
        // GL only queues its work; without this wait the time measured would miss most of the
        // drawing.
        if (mpGl != nullptr) glFinish();
        stepSeconds += static_cast<double>(stepped - start) / frequency;
        drawSeconds += static_cast<double>(SDL_GetPerformanceCounter() - stepped) / frequency;
    };
    double firstStep = 0.0, firstDraw = 0.0;
    if (frames > 1) drawOne(firstStep, firstDraw);
    double stepSeconds = 0.0, drawSeconds = 0.0;
    // With 10 frames wanted, the first is timed apart and 9 are averaged. With a single frame,
    // that one is averaged and the figure for the first prints as 0.0.
    const int timed = frames > 1 ? frames - 1 : 1;
    for (int i = 0; i < timed; ++i) drawOne(stepSeconds, drawSeconds);
    int w = 0, h = 0;
    getOutputSize(w, h);
    const double seconds = stepSeconds + drawSeconds;
    std::printf(
        "frames: %d, %.2f ms a frame (step %.2f ms, %s drawing %.2f ms at %dx%d), %.0f fps possible; the "
        "first "
        "before them %.1f ms\n",
        timed, seconds * 1000.0 / timed, stepSeconds * 1000.0 / timed, mOptions.renderer.c_str(),
        drawSeconds * 1000.0 / timed, w, h, timed / seconds, (firstStep + firstDraw) * 1000.0);
    std::string error;
    if (!savePng(mOptions.screenshotFile, error)) {
        std::cerr << "brindlemoor: " << error << std::endl;
        return 1;
    }
    return 0;
}

// Saves the offscreen picture. GL goes through capture(), which draws again and reads the pixels
// back; software writes mpSurface, which already holds the last frame.
bool DesktopHost::savePng(const std::string& path, std::string& error) {
    if (mpGl != nullptr) return capture(path, error);
    // SDL may still hold drawing commands in a batch; flushing puts them on the surface before it
    // is written.
    SDL_RenderFlush(mpRenderer);
    if (IMG_SavePNG(mpSurface, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

// The length of one display refresh. 60 Hz is assumed without a window, when the mode cannot be
// read, or when SDL reports the rate as 0, its value for unknown.
double DesktopHost::getRefreshSeconds() const {
    SDL_DisplayMode mode;
    const int hz =
        mpWindow != nullptr && SDL_GetWindowDisplayMode(mpWindow, &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : 60;
    return 1.0 / hz;
}

namespace {
// Time from SDL's high-resolution counter, good for differences only, as its starting point has no
// meaning.
double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

// One turn of the live loop: input, the steps that are due, drawing, then the wait for the next
// refresh. nextFrame carries the time planned for the next frame from call to call. Returns false
// when the user quits. The interactive loop and the latency measurement share it, so the latter
// times the same loop a player gets.
bool DesktopHost::runFrame(FrameClock& clock, double& nextFrame) {
    // Input first: what came since the last frame is in the next step.
    if (!pumpEvents()) return false;
    // May run no step at all, when the display refreshes faster than the game steps, or several
    // after a slow frame.
    for (int steps = clock.advance(nowSeconds()); steps > 0; --steps) step(false);
    // How far the clock stands between two steps; 1 draws the last step as it is.
    mDrawFraction = mOptions.isInterpolated ? clock.getFraction() : 1.0f;
    render();
    // Offscreen nothing is presented: the frame is there when GL is done.
    if (mpGl != nullptr && mFramebuffer != 0) glFinish();
    // SDL_GetTicks counts on the same clock as the timestamps of events, so the probe can subtract
    // one from the other.
    LatencyProbe::getInstance().onDrawn(static_cast<double>(SDL_GetTicks()), mDrawFraction);
    // A frame at each refresh of the display; where the swap does not wait
    // for it (no vsync, a virtual display), the loop waits itself.
    const double refresh = getRefreshSeconds();
    // Planned from the previous plan rather than from now, so small delays do not add up.
    nextFrame += refresh;
    const double wait = nextFrame - nowSeconds();
    if (wait > 0.001) {
        // The wait is cut to whole milliseconds, so 10.4 ms sleeps 10 and does not overshoot by
        // rounding.
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    } else if (wait < -refresh) {
        // More than one refresh behind, the plan starts afresh from now. Otherwise the loop would
        // run without waiting until it had made up all the lost frames.
        nextFrame = nowSeconds();
    }
    return true;
}

int DesktopHost::runInteractive() {
    FrameClock clock(GameSession::FRAME_SECONDS, MAX_CATCH_UP_STEPS);
    clock.reset(nowSeconds());
    double nextFrame = nowSeconds();
    // The body is empty because runFrame() does all the work in the condition.
    while (!mIsQuit && runFrame(clock, nextFrame)) {
    }
    return 0;
}

namespace {
// Events a timer pushes into SDL's queue from its own thread, as a device's
// come: while the window's loop draws or waits, not between its frames.
struct LaterEvents {
    // Only the first count entries are filled; the timer pushes these in order.
    SDL_Event events[2]{};
    int count = 0;
};

// SDL calls this on its timer thread, so the LaterEvents behind param must outlive the timer.
// Returning 0 stops the timer after its one call.
Uint32 pushLater(Uint32, void* param) {
    auto* later = static_cast<LaterEvents*>(param);
    for (int i = 0; i < later->count; ++i) SDL_PushEvent(&later->events[i]);
    return 0;
}
}  // namespace

// Measures how long a real key press or tap takes to move a node on screen, times over, with the
// live loop running. Each round waits for the node to rest, lets a timer push the input, and runs
// frames until the probe has seen the movement. Prints the median, the longest and all figures; on
// failure it fills error and prints no figures.
bool DesktopHost::measureRealTimeLatency(const std::string& input, const std::string& path, int times,
                                         std::string& error) {
    // Input that begins with the tap prefix names the node to tap after it; anything else is taken
    // as SDL's name of a key.
    const bool isTap = input.rfind(LatencyProbe::TAP_PREFIX, 0) == 0;
    const std::string control = isTap ? input.substr(std::string(LatencyProbe::TAP_PREFIX).size()) : "";
    const SDL_Keycode code = isTap ? SDLK_UNKNOWN : SDL_GetKeyFromName(input.c_str());
    // An offscreen software picture started SDL without its event queue.
    if ((!isTap && code == SDLK_UNKNOWN) || SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = "no key " + input;
        return false;
    }
    const double refresh = getRefreshSeconds();
    FrameClock clock(GameSession::FRAME_SECONDS, MAX_CATCH_UP_STEPS);
    clock.reset(nowSeconds());
    double nextFrame = nowSeconds();
    LatencyProbe& probe = LatencyProbe::getInstance();
    std::vector<double> figures, fromPress;
    for (int i = 0; i < times && error.empty(); ++i) {
        probe.watch(path);
        // On the ground first: the node's height held for a quarter of a second.
        float lastY = 0.0f;
        int still = 0;
        // At 60 Hz this runs up to about 300 frames and stops after some 15 still ones in a row. A
        // height that changes by 0.01 or more starts the count again.
        for (int k = 0; k < static_cast<int>(5.0 / refresh) && still * refresh < 0.25; ++k) {
            runFrame(clock, nextFrame);
            float y = 0.0f;
            // Without a drawn height there is no rest to wait for.
            if (!probe.getDrawnHeight(mDrawFraction, y)) break;
            still = std::fabs(y - lastY) < 0.01f ? still + 1 : 0;
            lastY = y;
        }
        // The input comes at some point during the next frame, as a person's
        // does; a tap's release as long after its press as a person's.
        const Uint32 delayMs =
            1 + static_cast<Uint32>(SDL_GetPerformanceCounter() % static_cast<Uint64>(refresh * 1000.0));
        // Declared inside the round, so each one starts with empty lists. The timers point at
        // these two and are removed before the round ends.
        LaterEvents press, release;
        if (isTap) {
            Engine::Vec2 pixel;
            // Looked up anew in each round, since the node may have moved or been hidden since the
            // last.
            if (!findWindowPixel(control, pixel)) {
                error = "no shown node at " + control;
                break;
            }
            SDL_Event& down = press.events[press.count++];
            down.type = SDL_MOUSEBUTTONDOWN;
            down.button.button = SDL_BUTTON_LEFT;
            down.button.state = SDL_PRESSED;
            down.button.clicks = 1;
            down.button.x = static_cast<Sint32>(pixel.x);
            down.button.y = static_cast<Sint32>(pixel.y);
            SDL_Event& up = release.events[release.count++];
            // The release is the press with its type and state changed, so both fall on the same
            // pixel.
            up = down;
            up.type = SDL_MOUSEBUTTONUP;
            up.button.state = SDL_RELEASED;
        } else {
            // A key has no hold time, so its press and release go into the one list and are pushed
            // together; press stays empty.
            SDL_Event& down = release.events[release.count++];
            down.type = SDL_KEYDOWN;
            down.key.state = SDL_PRESSED;
            down.key.keysym.sym = code;
            down.key.keysym.scancode = SDL_GetScancodeFromKey(code);
            SDL_Event& up = release.events[release.count++];
            up = down;
            up.type = SDL_KEYUP;
            up.key.state = SDL_RELEASED;
        }
        const Uint32 holdMs = isTap ? static_cast<Uint32>(LatencyProbe::TAP_HOLD_MS) : 0;
        // A tap's press has a timer of its own, and its release follows TAP_HOLD_MS later.
        const SDL_TimerID pressTimer = isTap ? SDL_AddTimer(delayMs, pushLater, &press) : 0;
        const SDL_TimerID releaseTimer = SDL_AddTimer(delayMs + holdMs, pushLater, &release);
        // Gives the movement two seconds beyond the hold, counted in refreshes, and stops sooner
        // once the probe has its answer.
        for (int k = 0; k < static_cast<int>((2.0 + holdMs / 1000.0) / refresh) && probe.isWaiting(); ++k)
            runFrame(clock, nextFrame);
        // Gone by now; removed all the same, as the events they push end here.
        if (pressTimer != 0) SDL_RemoveTimer(pressTimer);
        SDL_RemoveTimer(releaseTimer);
        // A negative result means that no movement was seen. The error set here also ends the loop
        // over the rounds.
        if (probe.getResultMs() < 0.0) error = path + " did not move after " + input;
        figures.push_back(probe.getResultMs());
        fromPress.push_back(probe.getFromPressMs());
    }
    probe.watch("");
    if (!error.empty()) return false;
    // Sorted so that the median and the longest can be picked by position: of 5 figures the median
    // is the one at index 2, of 4 also index 2, the upper of the middle two.
    std::sort(figures.begin(), figures.end());
    std::sort(fromPress.begin(), fromPress.end());
    std::ostringstream line;
    line << "realtime-latency: median " << figures[figures.size() / 2] << " ms, longest " << figures.back()
         << " ms of " << figures.size() << (isTap ? " taps from the release" : " keys");
    if (isTap) line << ", from the press median " << fromPress[fromPress.size() / 2] << " ms";
    line << " (" << mOptions.renderer << ", a refresh of " << static_cast<int>(1.0 / refresh + 0.5)
         << " Hz, interpolation " << (mOptions.isInterpolated ? "on" : "off") << "):";
    for (double ms : figures) line << ' ' << ms;
    std::cout << line.str() << std::endl;
    return true;
}

// Finds the window position that a mouse event needs in order to hit the centre of the node at
// path. Returns false when the node or the view is missing.
bool DesktopHost::findWindowPixel(const std::string& path, Engine::Vec2& pixel) const {
    const Engine::Node* node = NodePath::find(path, true);
    const Engine::View* view = Engine::Director::getInstance()->getView();
    if (node == nullptr || view == nullptr) return false;
    const Engine::Size& size = node->getContentSize();
    const Engine::Vec2 point = node->convertToWorldSpace(Engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    // The window's pixels map to points by a scale and a shift, whichever the policy.
    const Engine::Vec2 origin = view->convertToDesign(Engine::Vec2(0.0f, 0.0f));
    // Converting pixels 0 and 1 gives the shift and the points a pixel, and the line below inverts
    // them. If pixel 0 lies at height 960 and a pixel is -1.5 points, a node at 660 is at (660 -
    // 960) / -1.5 = pixel 200.
    const Engine::Vec2 unit = view->convertToDesign(Engine::Vec2(1.0f, 1.0f)) - origin;
    // A scale of 0 cannot be inverted.
    if (unit.x == 0.0f || unit.y == 0.0f) return false;
    pixel = Engine::Vec2((point.x - origin.x) / unit.x, (point.y - origin.y) / unit.y);
    return true;
}

// Empties SDL's queue and passes each event to the game. Returns false as soon as the user quits,
// leaving later events unread.
bool DesktopHost::pumpEvents() {
    Engine::EventDispatcher* dispatcher = Engine::Director::getInstance()->getEventDispatcher();
    Engine::View* view = Engine::Director::getInstance()->getView();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // When it came, not when the loop saw it; the game acts on a key's
        // press and a touch's release.
        const double madeMs = static_cast<double>(event.common.timestamp);
        if (event.type == SDL_MOUSEBUTTONDOWN) LatencyProbe::getInstance().onPress(madeMs);
        if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONUP)
            LatencyProbe::getInstance().onInput(madeMs);
        int windowWidth = 0, windowHeight = 0;
        getOutputSize(windowWidth, windowHeight);
        // The text entry sees each event first, and one it takes goes no further, so typing does
        // not also steer the game.
        if (mTextEntry.handleEvent(event, getScale(), windowHeight)) continue;
        switch (event.type) {
            case SDL_QUIT:
                mIsQuit = true;
                return false;
            case SDL_WINDOWEVENT:
                // While not fullscreen, a new size is passed through holdShape(). The window is
                // set again only if the height it returns differs, so a size that it leaves alone
                // causes no further resize.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                    (SDL_GetWindowFlags(mpWindow) & SDL_WINDOW_FULLSCREEN) == 0) {
                    int heldWidth = 0, heldHeight = 0;
                    WindowState::holdShape(event.window.data1, event.window.data2, heldWidth, heldHeight);
                    if (heldHeight != event.window.data2) SDL_SetWindowSize(mpWindow, heldWidth, heldHeight);
                }
                // mWindowState reduces SDL's window events to the few changes the session has to
                // know.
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
                    // Marks a touch in progress: movement and release count only while it is set,
                    // and keys and the wheel are ignored.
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
                // A release without a press seen here, such as one whose press the text entry
                // took, is not passed on, so the dispatcher gets no end without a beginning.
                if (event.button.button == SDL_BUTTON_LEFT && mIsMouseDown && view != nullptr) {
                    mIsMouseDown = false;
                    dispatcher->dispatchTouchEnded(view->convertToDesign(Engine::Vec2(
                        static_cast<float>(event.button.x), static_cast<float>(event.button.y))));
                }
                break;
            case SDL_MOUSEWHEEL:
                if (!mIsMouseDown && view != nullptr) {
                    int x = 0, y = 0;
                    // The scroll applies to whatever lies under the pointer, so its current
                    // position is fetched.
                    SDL_GetMouseState(&x, &y);
                    float notches = event.wheel.preciseY;
                    // A flipped wheel reports the opposite sign; turning it back gives one
                    // direction on every system, so -1 flipped counts as 1.
                    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                    KeyControls::scroll(
                        view->convertToDesign(Engine::Vec2(static_cast<float>(x), static_cast<float>(y))),
                        notches);
                }
                break;
            case SDL_KEYDOWN:
                // A held key sends repeats, which are dropped: one press acts once.
                if (event.key.repeat == 0) handleKey(event.key.keysym);
                break;
            default:
                break;
        }
    }
    return true;
}

// The fullscreen key is dealt with here, and it works during a touch too. Other keys go to the
// game's key controls.
void DesktopHost::handleKey(const SDL_Keysym& key) {
    if (DesktopKeys::actionFor(key) == DesktopKeys::Action::TOGGLE_FULLSCREEN) {
        if (mpWindow == nullptr) return;
        // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts
        // and the key leads back to the window.
        const bool isFullscreen = (SDL_GetWindowFlags(mpWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(mpWindow, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Keys wait for no one: pressed while the mouse button is held, they are dropped rather than
    // mixed into the touch.
    if (!mIsMouseDown) DesktopKeys::press(key);
}

}  // namespace Hosts
