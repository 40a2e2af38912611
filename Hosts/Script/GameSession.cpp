/*
 * Sets up the engine's files, view and first scene for a host, and takes them down again. start()
 * calls prepareFiles() before it touches the director, so a bad folder ends the start with the
 * view unset. mIsStarted links start() to stop(), which the destructor also calls.
 */
#include "Hosts/Script/GameSession.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "Engine/Platform/Application.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Hosts/Script/DemoScene.h"
#include "Library/Utility/Utility.h"

namespace Hosts {

namespace {
// Makes one level at a time, as mkdir does: "a/b" makes "a" at the slash and "a/b" at the end.
bool makeDirectories(const std::string& path, std::string& error) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            // A leading slash leaves partial empty and is skipped; a level that already exists is
            // no error.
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
}  // namespace

GameSession::GameSession(const HostOptions& options) : mOptions(options) {}

GameSession::~GameSession() { stop(); }

bool GameSession::prepareFiles(std::string& error) {
    std::string resources =
        mOptions.resourceDirectory.empty() ? BRINDLEMOOR_DEFAULT_RESOURCES : mOptions.resourceDirectory;
    if (!mOptions.isDemo && !isDirectory(resources)) {
        error = "resource folder not found: " + resources;
        return false;
    }
    Engine::FileUtils::getInstance().setResourceRoot(resources);
    std::string save = mOptions.saveDirectory.empty() ? std::string("save") : mOptions.saveDirectory;
    if (!makeDirectories(save, error)) return false;
    Engine::FileUtils::getInstance().setWritablePath(save);
    return true;
}

bool GameSession::start(const Engine::Size& frameSize, std::string& error) {
    if (!prepareFiles(error)) return false;
    // Seeded before the scene is made, so random draws while building it follow the seed.
    if (mOptions.hasSeed) Library::Utility::seedForTesting(mOptions.seed);
    Engine::Director* director = Engine::Director::getInstance();
    director->setView(Engine::View::createWithFrameSize("App", frameSize));
    // Set as soon as the view is in place, so stop() resets the director whichever way start()
    // returns.
    mIsStarted = true;
    if (mOptions.isDemo) {
        director->setAnimationInterval(FRAME_SECONDS);
        director->runWithScene(DemoScene::create());
        return true;
    }
    error = "the game's application object is not part of this build yet; use --demo";
    return false;
}

void GameSession::enterBackground() {
    if (mpApplication) mpApplication->applicationDidEnterBackground();
}

void GameSession::enterForeground() {
    if (mpApplication) mpApplication->applicationWillEnterForeground();
}

// The flag is cleared first, so a second call, such as the destructor's after an explicit stop,
// does nothing.
void GameSession::stop() {
    if (!mIsStarted) return;
    mIsStarted = false;
    Engine::Director::getInstance()->reset();
    mpApplication.reset();
}

}  // namespace Hosts
