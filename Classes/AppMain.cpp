/*
 * Connects the application's life cycle to the view, the frame loop, the sound and the root scene.
 * Launch prepares the view first and then runs the root scene. Later events reach that scene
 * through getInstance, with a null check because they can find no root scene.
 */
#include "AppMain.h"

#include "App/Scene/Main/Scene.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Types.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Library/Sound/Utility.h"

namespace {
const Engine::Size DESIGN_RESOLUTION_SIZE(static_cast<float>(App::Scene::Main::SCREEN_WIDTH),
                                          static_cast<float>(App::Scene::Main::SCREEN_HEIGHT));
}  // namespace

AppMain::AppMain() = default;

AppMain::~AppMain() = default;

void AppMain::initGLContextAttrs() {
    Engine::SurfaceAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    Engine::View::setSurfaceAttributes(attributes);
}

bool AppMain::applicationDidFinishLaunching() {
    Engine::Director* pDirector = Engine::Director::getInstance();
    Engine::View* pView = pDirector->getView();
    // An existing view is kept; otherwise one is created with a frame of exactly the design size.
    if (pView == nullptr) {
        pView = Engine::View::createWithFrameSize("App", DESIGN_RESOLUTION_SIZE);
        pDirector->setView(pView);
    }
    pDirector->setAnimationInterval(FRAME_INTERVAL);
    pView->setDesignResolutionSize(DESIGN_RESOLUTION_SIZE.width, DESIGN_RESOLUTION_SIZE.height,
                                   Engine::ResolutionPolicy::FIXED_HEIGHT);

    Engine::Scene* pScene = App::Scene::Main::Scene::createScene();
    if (pScene != nullptr) pDirector->runWithScene(pScene);
    // Success is judged by the root scene instance and not by pScene, which is only the engine
    // scene handed to the director.
    if (App::Scene::Main::Scene::getInstance() == nullptr) {
        Engine::Log::error("AppMain: the root scene could not be built");
        return false;
    }
    return true;
}

void AppMain::applicationDidEnterBackground() {
    Engine::Director::getInstance()->stopAnimation();
    Library::Sound::Utility::pauseAll();
    // Frames and sound are already stopped when the scene is told. Losing focus calls onLeave as
    // well, so a departure that brings both events reaches it twice.
    if (App::Scene::Main::Scene* pRoot = App::Scene::Main::Scene::getInstance()) pRoot->onLeave();
}

void AppMain::applicationDidLoseFocus() {
    if (App::Scene::Main::Scene* pRoot = App::Scene::Main::Scene::getInstance()) pRoot->onLeave();
}

// Undoes the two stops made for the background. The root scene is not told, so nothing here ends
// the pause that onLeave brought.
void AppMain::applicationWillEnterForeground() {
    Engine::Director::getInstance()->startAnimation();
    Library::Sound::Utility::resumeAll();
}
