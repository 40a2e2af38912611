#include "App/Scene/Action/CoinDrop.h"

#include <algorithm>

namespace App {
namespace Scene {
namespace Action {

namespace {
// Room for the throws of several kills in flight, so that a run's first
// kills do not grow the list.
constexpr size_t RESERVED_THROWS = 32;
}  // namespace

CoinDrop* CoinDrop::create(const Thrower& thrower) {
    CoinDrop* pDrop = new CoinDrop();
    pDrop->mThrower = thrower;
    pDrop->mThrows.reserve(RESERVED_THROWS);
    pDrop->autorelease();
    return pDrop;
}

void CoinDrop::add(const Engine::Vec2& position, float stageSpeedRate, int count) {
    if (count < 1) return;
    mThrows.push_back(Throw{position, stageSpeedRate, count, 0, 0.0f});
}

int CoinDrop::getPendingNum() const {
    int num = 0;
    for (const Throw& t : mThrows) num += t.count - t.thrown;
    return num;
}

void CoinDrop::step(float dt) {
    if (!mThrower) return;
    // A thrower may stop this action (the panel left the scene).
    retain();
    // Index walk over the throws there were at the start: a thrower may add
    // more (they start at the next step) and so move the list.
    const size_t throwNum = mThrows.size();
    for (size_t i = 0; i < throwNum; ++i) {
        mThrows[i].elapsed += dt;
        // Coin k is due at k × 0.1 s, with the tolerance of the engine's
        // sequences, so that it comes in the frame a delayed call would.
        while (mThrows[i].thrown < mThrows[i].count &&
               mThrows[i].elapsed + 1e-6f >= static_cast<float>(mThrows[i].thrown) * INTERVAL) {
            ++mThrows[i].thrown;
            const Engine::Vec2 position = mThrows[i].position;
            const float rate = mThrows[i].stageSpeedRate;
            mThrower(position, rate);
        }
    }
    mThrows.erase(
        std::remove_if(mThrows.begin(), mThrows.end(), [](const Throw& t) { return t.thrown >= t.count; }),
        mThrows.end());
    release();
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
