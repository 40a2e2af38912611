#pragma once

#include <memory>
#include <string>

#include "AppMain.h"
#include "Engine/Base/Types.h"
#include "Hosts/Common/HostOptions.h"

namespace Engine {
class Application;
}

namespace Hosts {

// What every host does around the game: resources, save folder, server and
// certificate settings, the seed, the application object's launch, and the
// orderly end.
class GameSession {
public:
    explicit GameSession(const HostOptions& options);
    ~GameSession();

    // Prepares the engine and launches the game (or the demo scene) in a
    // view of the given window size in pixels.
    [[nodiscard]] bool start(const Engine::Size& frameSize, std::string& error);
    // The application's background / foreground callbacks.
    void enterBackground();
    void enterForeground();
    // The window lost the focus but is still seen.
    void loseFocus();
    // Ends the running scene and releases the engine's state.
    void stop();

    // The game's frame, as the director's step takes it.
    static constexpr float FRAME_SECONDS = static_cast<float>(AppMain::FRAME_INTERVAL);

    // One frame of the director. With waitForAnswers, a request in flight is
    // waited for first (in real time, up to its time-out), so that network
    // time costs no frames and scripted runs see the same frames however
    // fast the server is.
    static void stepFrame(bool waitForAnswers);

private:
    bool prepareFiles(std::string& error);
    // Server address, certificate authority, cookie file and time-out.
    bool prepareNetwork(std::string& error);

    HostOptions mOptions;
    std::unique_ptr<Engine::Application> mpApplication;
    bool mIsStarted = false;
};

}  // namespace Hosts
