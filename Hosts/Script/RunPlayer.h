#pragma once

namespace App {
namespace Scene {
namespace Action {
class Scene;
}
}  // namespace Scene
}  // namespace App

namespace Hosts {

// A careful player for long runs in tests: looks at the run as a player sees
// it (the ground ahead, monsters, items, the lit boost) and chooses which
// controls to touch in this frame. It touches nothing itself and moves
// nothing: the script runner taps the chosen controls through the real
// touch dispatch, so the run is played by the game's own rules.
class RunPlayer {
public:
    struct Touches {
        bool isJump = false;
        bool isAttack = false;
        bool isBoost = false;
    };

    static Touches choose(const App::Scene::Action::Scene& scene);
};

}  // namespace Hosts
