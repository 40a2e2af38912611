// brindlemoor-replay: plays recorded runs again, as fast as it can, and says
// what each came to. One replay per line on standard input (the wire's text
// form); one answer line per replay on standard output:
//   ready VERSION                       once, at start
//   played score=S distance=D kills=K combo=C hero=H frames=F gamer=G coins=N
//   refused REASON DETAIL               REASON: damaged version touch end check hero
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "App/Model/Base.h"
#include "App/Scene/Main/Scene.h"
#include "AppMain.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Storage/UserDefault.h"
#include "GameVersion.h"
#include "Hosts/Headless/HeadlessPlatform.h"
#include "Hosts/Replay/ReplayPlayer.h"

namespace {

// The package installed with the program (bin/../share/brindlemoor/Resources),
// found from the program's own path so that a moved tree still finds it; else
// the build's, for a program run from its build folder.
std::string defaultResources() {
    char exe[4096];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length > 0) {
        const std::string bin(exe, static_cast<size_t>(length));
        std::string installed =
            bin.substr(0, bin.rfind('/') + 1) + BRINDLEMOOR_REPLAY_DATA_FROM_BIN + "/Resources";
        struct stat st;
        if (::stat(installed.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return installed;
    }
    return BRINDLEMOOR_DEFAULT_RESOURCES;
}

struct Options {
    std::string resources = defaultResources();
    std::string save;
};

const char* USAGE =
    "usage: brindlemoor-replay [--resources DIR] [--save DIR] [--version]\n"
    "Reads one replay per line (the game's Base64 text) and answers one line each:\n"
    "  played score=S distance=D kills=K combo=C hero=H frames=F gamer=G coins=N\n"
    "  refused REASON DETAIL   (damaged, version, touch, end, check, hero)\n";

bool parse(int argc, char** argv, Options& options, bool& isDone) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--version") {
            std::cout << BRINDLEMOOR_GAME_VERSION << "\n";
            isDone = true;
            return true;
        }
        if (arg == "--help") {
            std::cout << USAGE << "The package played with, unless --resources: " << options.resources
                      << "\n";
            isDone = true;
            return true;
        }
        if ((arg == "--resources" || arg == "--save") && i + 1 < argc) {
            (arg == "--resources" ? options.resources : options.save) = argv[++i];
            continue;
        }
        std::cerr << "brindlemoor-replay: unknown or incomplete option " << arg << "\n" << USAGE;
        return false;
    }
    return true;
}

// The engine as the game's launch leaves it, without the logo and login.
void prepareEngine(const Options& options, const std::string& save) {
    Engine::FileUtils& files = Engine::FileUtils::getInstance();
    files.setResourceRoot(options.resources);
    files.setWritablePath(save);
    Engine::UserDefault::setDirectory(save);
    Engine::Director* director = Engine::Director::getInstance();
    director->setView(Engine::View::createWithFrameSize(
        "Replay", Engine::Size(static_cast<float>(App::Scene::Main::SCREEN_WIDTH),
                               static_cast<float>(App::Scene::Main::SCREEN_HEIGHT))));
    director->setAnimationInterval(AppMain::FRAME_INTERVAL);
    director->getView()->setDesignResolutionSize(static_cast<float>(App::Scene::Main::SCREEN_WIDTH),
                                                 static_cast<float>(App::Scene::Main::SCREEN_HEIGHT),
                                                 Engine::ResolutionPolicy::FIXED_HEIGHT);
    // No server: what the game over and the result screen would ask goes to
    // a closed port on loopback and fails at once, without changing the run.
    App::Model::Base::setServerAddress("http://127.0.0.1:9/");
    Engine::HttpClient::getInstance()->setTimeout(1);
}

std::string answer(const Hosts::ReplayPlayer::Outcome& outcome) {
    using Verdict = Hosts::ReplayPlayer::Verdict;
    if (outcome.verdict != Verdict::PLAYED) {
        return std::string("refused ") + Hosts::ReplayPlayer::getVerdictName(outcome.verdict) + " " +
               outcome.detail;
    }
    const App::Scene::Result::Data& n = outcome.numbers;
    return "played score=" + std::to_string(n.mScore) + " distance=" + std::to_string(n.mDistance) +
           " kills=" + std::to_string(n.mKillNum) + " combo=" + std::to_string(n.mComboMax) +
           " hero=" + std::to_string(n.mHeroId) + " frames=" + std::to_string(outcome.frames) +
           " gamer=" + std::to_string(outcome.gamerNumber) + " coins=" + std::to_string(n.mCoinNum);
}

// Each replay gets a fresh root scene; the director and the root are
// dropped after it, so one replay cannot leave anything to the next.
Hosts::ReplayPlayer::Outcome playOne(const std::string& line) {
    Hosts::ReplayPlayer::Outcome outcome;
    App::Data::Replay replay;
    if (!Hosts::ReplayPlayer::decodeWire(line, replay, outcome.detail)) {
        outcome.verdict = Hosts::ReplayPlayer::Verdict::DAMAGED;
        return outcome;
    }
    Engine::Director* director = Engine::Director::getInstance();
    Engine::Scene* pRootScene = App::Scene::Main::Scene::createScene();
    if (pRootScene == nullptr || App::Scene::Main::Scene::getInstance() == nullptr) {
        outcome.verdict = Hosts::ReplayPlayer::Verdict::DAMAGED;
        outcome.detail = "the game's package could not be read";
        return outcome;
    }
    director->runWithScene(pRootScene);
    outcome = Hosts::ReplayPlayer::playWhole(replay);
    director->reset();
    App::Scene::Main::Scene::resetInstanceForTesting();
    Engine::UserDefault::purge();
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool isDone = false;
    if (!parse(argc, argv, options, isDone)) return 2;
    if (isDone) return 0;
    std::string save = options.save;
    if (save.empty()) {
        char folder[] = "/tmp/brindlemoor-replay-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            std::cerr << "brindlemoor-replay: no temporary folder: " << std::strerror(errno) << "\n";
            return 1;
        }
        save = folder;
    }
    Hosts::HeadlessPlatform platform;
    platform.install();
    prepareEngine(options, save);
    std::cout << "ready " << BRINDLEMOOR_GAME_VERSION << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::cout << answer(playOne(line)) << std::endl;
    }
    Engine::HttpClient::destroyInstance();
    platform.uninstall();
    if (options.save.empty()) {
        const std::string command = "rm -rf '" + save + "'";
        if (std::system(command.c_str()) != 0)
            std::cerr << "brindlemoor-replay: " << save << " left behind\n";
    }
    return 0;
}
