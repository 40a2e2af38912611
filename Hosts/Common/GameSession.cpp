/*
 * Runs the life of a game or demo session from its options: start prepares the folders, seed and
 * view, then either shows the demo scene or sets up the network and launches the application
 * object. Failures come back as false with a message in error. The host then calls stepFrame for
 * each frame and passes on background and focus changes. Engine singletons hold much of the state,
 * so stop takes them down in a fixed order, and mIsStarted makes repeated calls harmless.
 */
#include "Hosts/Common/GameSession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "App/Model/Base.h"
#include "App/Scene/Main/Scene.h"
#include "AppMain.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Hosts/Common/DemoScene.h"
#include "Library/Utility/Utility.h"

namespace Hosts {

namespace {
// Creates each missing level in turn, as mkdir makes just one. For "/a/b" the leading slash is
// skipped because partial is still empty, then "/a" and "/a/b" are made. An empty path creates
// nothing and succeeds.
bool makeDirectories(const std::string& path, std::string& error) {
    std::string partial;
    // The extra round at i == path.size() creates the last folder, which has no slash after it.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            // EEXIST counts as success, so a second run over the same path passes. Mode 0700 keeps
            // new folders to their owner.
            if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
                error = "cannot create folder " + partial + ": " + std::strerror(errno);
                return false;
            }
        }
        if (i < path.size()) partial.push_back(path[i]);
    }
    return true;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isReadableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// Adds a slash only where one is needed: "/a" and "/a/" both give "/a/b" for "b", while an empty
// folder gives the bare name.
std::string joinPath(const std::string& folder, const char* name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}
}  // namespace

GameSession::GameSession(const HostOptions& options) : mOptions(options) {}

GameSession::~GameSession() { stop(); }

bool GameSession::prepareFiles(std::string& error) {
    std::string resources =
        mOptions.resourceDirectory.empty() ? BRINDLEMOOR_DEFAULT_RESOURCES : mOptions.resourceDirectory;
    // The demo runs without the resource folder, so only the game insists on it.
    if (!mOptions.isDemo && !isDirectory(resources)) {
        error = "resource folder not found: " + resources;
        return false;
    }
    Engine::FileUtils::getInstance().setResourceRoot(resources);
    std::string save = mOptions.saveDirectory.empty() ? HostOptions().saveDirectory : mOptions.saveDirectory;
    if (!makeDirectories(save, error)) return false;
    // Set once the folder exists; prepareNetwork reads this path back to place the cookie file, so
    // it has to run after this method.
    Engine::FileUtils::getInstance().setWritablePath(save);
    return true;
}

bool GameSession::start(const Engine::Size& frameSize, std::string& error) {
    if (!prepareFiles(error)) return false;
    // Seeded before any scene is built, so that random draws made during the launch follow the
    // seed too.
    if (mOptions.hasSeed) Library::Utility::seedForTesting(mOptions.seed);
    Engine::Director* director = Engine::Director::getInstance();
    director->setView(Engine::View::createWithFrameSize("App", frameSize));
    // Set before the steps that can still fail, so that stop, or the destructor, also cleans up
    // after a launch that got only part of the way. A failure in prepareFiles comes earlier and
    // leaves stop nothing to do.
    mIsStarted = true;
    if (mOptions.isDemo) {
        // The demo has the game's design resolution, which the game would
        // set at its launch.
        director->getView()->setDesignResolutionSize(static_cast<float>(App::Scene::Main::SCREEN_WIDTH),
                                                     static_cast<float>(App::Scene::Main::SCREEN_HEIGHT),
                                                     Engine::ResolutionPolicy::FIXED_HEIGHT);
        director->setAnimationInterval(FRAME_SECONDS);
        director->runWithScene(DemoScene::create());
        return true;
    }
    // The server address and client settings must be in place before the application launches, as
    // the launch may already use them.
    if (!prepareNetwork(error)) return false;
    mpApplication = std::make_unique<AppMain>();
    mpApplication->initGLContextAttrs();
    if (!mpApplication->applicationDidFinishLaunching()) {
        error = "the game could not start: the root scene could not be built (see the log)";
        return false;
    }
    return true;
}

bool GameSession::prepareNetwork(std::string& error) {
    // An empty caFile is allowed and is handed to the client as it is; only a named file is
    // checked.
    if (!mOptions.caFile.empty() && !isReadableFile(mOptions.caFile)) {
        error = "certificate authority file not readable: " + mOptions.caFile;
        return false;
    }
    App::Model::Base::setServerAddress(mOptions.serverUrl);
    Engine::HttpClient* client = Engine::HttpClient::getInstance();
    client->setCaFile(mOptions.caFile);
    // The session cookie of the login lives beside the save data.
    std::string cookies = joinPath(Engine::FileUtils::getInstance().getWritablePath(),
                                   Engine::HttpClient::DEFAULT_COOKIE_FILENAME);
    client->enableCookies(cookies.c_str());
    // Zero or a negative time-out selects the client's default.
    client->setTimeout(mOptions.timeoutSeconds > 0 ? mOptions.timeoutSeconds
                                                   : Engine::HttpClient::DEFAULT_TIMEOUT_SECONDS);
    return true;
}

void GameSession::enterBackground() {
    // There is no application object in the demo, before start or after stop; the callback is then
    // ignored.
    if (mpApplication) mpApplication->applicationDidEnterBackground();
}

void GameSession::enterForeground() {
    if (mpApplication) mpApplication->applicationWillEnterForeground();
}

void GameSession::loseFocus() {
    if (mpApplication) mpApplication->applicationDidLoseFocus();
}

void GameSession::stop() {
    if (!mIsStarted) return;
    mIsStarted = false;
    // No answer may reach a screen of the game once the director drops it.
    Engine::HttpClient::destroyInstance();
    Engine::Director::getInstance()->reset();
    // The root scene went with the director's scene; a later start builds a
    // new one.
    App::Scene::Main::Scene::resetInstanceForTesting();
    // The application goes last, after the client, the director's state and the root scene.
    mpApplication.reset();
}

void GameSession::stepFrame(bool waitForAnswers) {
    Engine::HttpClient* http = Engine::HttpClient::getInstance();
    if (waitForAnswers && http->getPendingCount() > 0 && !http->isAnswerReady()) {
        // The extra second lets the request's own time-out end it first: with a time-out of 10 the
        // wait lasts at most 11.
        http->waitForAnswer(http->getTimeout() + 1.0);
    }
    // The director gets the same fixed step however long the wait took.
    Engine::Director::getInstance()->tick(FRAME_SECONDS);
}

}  // namespace Hosts
