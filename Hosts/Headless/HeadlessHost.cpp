/*
 * Plays an acceptance script against a game session with no window. The script runner calls step
 * to move the game on by a frame, and commands handled here reach the session directly. The
 * platform is installed before the session starts and taken away after it stops.
 */
#include "Hosts/Headless/HeadlessHost.h"

#include <iostream>

#include "App/Scene/Main/Scene.h"
#include "Engine/Scene/Director.h"
#include "Hosts/Common/GameSession.h"
#include "Hosts/Common/LatencyProbe.h"
#include "Hosts/Headless/HeadlessPlatform.h"
#include "Hosts/Script/ScriptRunner.h"

namespace Hosts {

int HeadlessHost::run() {
    HeadlessPlatform platform;
    platform.install();
    GameSession session(mOptions);
    std::string error;
    // Without a window width in the options the screen has the main scene's design size.
    const Engine::Size screen = mOptions.windowWidth > 0
                                    ? Engine::Size(static_cast<float>(mOptions.windowWidth),
                                                   static_cast<float>(mOptions.windowHeight))
                                    : Engine::Size(static_cast<float>(App::Scene::Main::SCREEN_WIDTH),
                                                   static_cast<float>(App::Scene::Main::SCREEN_HEIGHT));
    if (!session.start(screen, error)) {
        std::cerr << "brindlemoor-headless: " << error << std::endl;
        return 1;
    }
    ScriptRunner runner([this] { step(); }, std::cout);
    // The return value says whether the command is known here, not whether it went well: latency
    // returns true in any case and reports trouble through failure.
    runner.setExtraCommand(
        [this, &session](const std::string& command, const std::string& rest, std::string& failure) {
            if (command == "latency") {
                LatencyProbe::runScriptCommand(
                    rest, mOptions.isInterpolated, [this] { step(); }, failure);
                return true;
            }
            if (command == "background") {
                session.enterBackground();
                return true;
            }
            if (command == "foreground") {
                session.enterForeground();
                return true;
            }
            if (command == "focus-lost") {
                session.loseFocus();
                return true;
            }
            return false;
        });
    bool ok = runner.runFile(mOptions.scriptFile);
    // A failed script still goes through the stop and uninstall below, and shows in the exit code.
    if (!ok) std::cerr << "FAILED " << runner.getError() << std::endl;
    session.stop();
    platform.uninstall();
    return ok ? 0 : 1;
}

void HeadlessHost::step() {
    // The game moves first, so an interpolated drawing comes after the finished step. The list it
    // fills is not shown anywhere.
    GameSession::stepFrame(true);
    // Interpolated, each step is drawn halfway from the last one as a display
    // would between steps: a drawing that changed the game would show in the
    // script's numbers.
    if (mOptions.isInterpolated) Engine::Director::getInstance()->drawScene(mDrawList, 0.5f);
}

}  // namespace Hosts
