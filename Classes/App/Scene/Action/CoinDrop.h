#pragma once

#include <functional>
#include <vector>

#include "Engine/Action/Action.h"
#include "Engine/Base/Types.h"

namespace App {
namespace Scene {
namespace Action {

// The coins a kill throws, one every 0.1 s, for every kill at once. One
// action that never ends, run on the coin panel: it pauses with the panel
// and, unlike one engine action per coin, allocates nothing per kill once
// its list has grown to the most throws in flight.
class CoinDrop : public Engine::Action {
public:
    // thrower is called for each coin that is due, with the kill's position
    // and the stage speed factor at the kill.
    using Thrower = std::function<void(const Engine::Vec2& position, float stageSpeedRate)>;

    static CoinDrop* create(const Thrower& thrower);

    // count coins from position: the first at the next step, then one every
    // interval seconds.
    void add(const Engine::Vec2& position, float stageSpeedRate, int count);
    // Coins still to come.
    int getPendingNum() const;

    bool isDone() const override { return false; }
    void step(float dt) override;

    static constexpr float INTERVAL = 0.1f;

private:
    struct Throw {
        Engine::Vec2 position;
        float stageSpeedRate;
        int count;
        int thrown;
        float elapsed;
    };

    CoinDrop() = default;

    Thrower mThrower;
    std::vector<Throw> mThrows;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
