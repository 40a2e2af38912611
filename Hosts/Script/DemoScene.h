#pragma once

namespace Engine {
class Scene;
}

namespace Hosts {

// A scene that exercises the engine without the game: a counter, a button
// that counts taps, a hidden button and a button covered by a panel.
class DemoScene {
public:
    static Engine::Scene* create();
};

}  // namespace Hosts
