#pragma once

namespace Engine {
class Scene;
}

namespace Hosts {

// A scene that exercises the engine without the game: a counter, a button
// that counts taps, a hidden button, a button covered by a panel and a name
// box whose text shows in a label when editing ends.
class DemoScene {
public:
    static Engine::Scene* create();
};

}  // namespace Hosts
