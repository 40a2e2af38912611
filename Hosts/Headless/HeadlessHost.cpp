#include "Hosts/Headless/HeadlessHost.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include "Engine/Base/AutoreleasePool.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Hosts/Headless/DemoScene.h"
#include "Hosts/Script/ScriptRunner.h"
#include "Library/Utility/Utility.h"

namespace Hosts {

namespace {
constexpr float FRAME_SECONDS = 1.0f / 30.0f;

bool makeDirectories(const std::string& path, std::string& error) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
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

int HeadlessHost::run() {
    std::string error;
    if (!prepare(error) || !launch(error)) {
        std::cerr << "brindlemoor-headless: " << error << std::endl;
        shutdown();
        return 1;
    }
    ScriptRunner runner([this] { step(); }, std::cout);
    bool ok = runner.runFile(mOptions.scriptFile);
    if (!ok) std::cerr << "FAILED " << runner.getError() << std::endl;
    shutdown();
    return ok ? 0 : 1;
}

bool HeadlessHost::prepare(std::string& error) {
    std::string resources = mOptions.resourceDirectory.empty() ? BRINDLEMOOR_DEFAULT_RESOURCES
                                                               : mOptions.resourceDirectory;
    if (!mOptions.isDemo && !isDirectory(resources)) {
        error = "resource folder not found: " + resources;
        return false;
    }
    Engine::FileUtils::getInstance().setResourceRoot(resources);
    std::string save = mOptions.saveDirectory.empty() ? std::string("save") : mOptions.saveDirectory;
    if (!makeDirectories(save, error)) return false;
    Engine::FileUtils::getInstance().setWritablePath(save);
    if (mOptions.hasSeed) Library::Utility::seedForTesting(mOptions.seed);
    return true;
}

bool HeadlessHost::launch(std::string& error) {
    Engine::Director* director = Engine::Director::getInstance();
    director->setView(Engine::View::createWithFrameSize("App", Engine::Size(1704.0f, 960.0f)));
    if (mOptions.isDemo) {
        director->setAnimationInterval(FRAME_SECONDS);
        director->runWithScene(DemoScene::create());
        return true;
    }
    error = "the game's application object is not part of this build yet; use --demo";
    return false;
}

void HeadlessHost::step() { Engine::Director::getInstance()->tick(FRAME_SECONDS); }

void HeadlessHost::shutdown() { Engine::Director::getInstance()->reset(); }

}  // namespace Hosts
