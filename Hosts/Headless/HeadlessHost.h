#pragma once

#include <string>

#include "Engine/Render/DrawList.h"
#include "Hosts/Common/HostOptions.h"

namespace Hosts {

// Runs the game (or the engine demo) on a virtual clock of 1/30 s frames with
// null audio, driven by an acceptance script.
class HeadlessHost {
public:
    explicit HeadlessHost(const HostOptions& options) : mOptions(options) {}
    // 0 when every expectation held, 1 at the first failure.
    int run();

private:
    void step();

    HostOptions mOptions;
    Engine::DrawList mDrawList;
};

}  // namespace Hosts
