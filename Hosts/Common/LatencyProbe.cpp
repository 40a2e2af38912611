#include "Hosts/Common/LatencyProbe.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "Engine/Render/DrawList.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Hosts/Common/FrameClock.h"
#include "Hosts/Common/GameSession.h"
#include "Hosts/Common/KeyControls.h"
#include "Hosts/Common/NodePath.h"

namespace Hosts {

namespace {
constexpr float MOVED_POINTS = 1.0f;
}  // namespace

LatencyProbe& LatencyProbe::getInstance() {
    static LatencyProbe probe;
    return probe;
}

void LatencyProbe::watch(const std::string& path) {
    mPath = path;
    mHasInput = false;
    mResultMs = -1.0;
}

bool LatencyProbe::getDrawnHeight(float fraction, float& y) const {
    const Engine::Node* node = NodePath::find(mPath, true);
    if (node == nullptr) return false;
    // The transform the drawing used: each node between the step's start and now.
    const float before = Engine::Node::getDrawFraction();
    Engine::Node::setDrawFraction(fraction);
    Engine::AffineTransform t = node->getDrawnTransform();
    for (const Engine::Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        t = p->getDrawnTransform().concat(t);
    }
    Engine::Node::setDrawFraction(before);
    y = t.apply(Engine::Vec2(0.0f, 0.0f)).y;
    return true;
}

void LatencyProbe::onInput(double nowMs) {
    if (mPath.empty() || mHasInput || mResultMs >= 0.0) return;
    // Where the last frame drawn showed it.
    if (!getDrawnHeight(mLastFraction, mInputY)) return;
    mHasInput = true;
    mInputMs = nowMs;
}

void LatencyProbe::onDrawn(double nowMs, float fraction) {
    mLastFraction = fraction;
    if (!mHasInput || mResultMs >= 0.0) return;
    float y = 0.0f;
    if (getDrawnHeight(fraction, y) && std::fabs(y - mInputY) > MOVED_POINTS) mResultMs = nowMs - mInputMs;
}

double LatencyProbe::simulateKey(const std::string& key, const std::string& path, double displayHz,
                                 bool isInterpolated, const std::function<void()>& step) {
    LatencyProbe& probe = getInstance();
    probe.watch(path);
    FrameClock clock(GameSession::FRAME_SECONDS);
    clock.reset(0.0);
    Engine::DrawList list;
    const double refresh = 1.0 / displayHz;
    // The key comes after a few frames, halfway between two refreshes; the
    // loop hands it to the game at the next one, and each frame drawn is
    // seen one refresh later, when the display shows it.
    const int keyFrame = 5;
    for (int k = 0; k < static_cast<int>(10.0 * displayHz) && probe.isWaiting(); ++k) {
        const double now = k * refresh;
        if (k == keyFrame) {
            probe.onInput((now - refresh / 2.0) * 1000.0);
            KeyControls::press(key);
        }
        for (int steps = clock.advance(now); steps > 0; --steps) step();
        const float fraction = isInterpolated ? clock.getFraction() : 1.0f;
        Engine::Director::getInstance()->drawScene(list, fraction);
        probe.onDrawn((now + refresh) * 1000.0, fraction);
    }
    const double result = probe.getResultMs();
    probe.watch("");
    return result;
}

void LatencyProbe::runScriptCommand(const std::string& rest, bool isInterpolated,
                                    const std::function<void()>& step, std::string& error) {
    std::istringstream words(rest);
    std::string key, path;
    double maxMs = 0.0;
    if (!(words >> key >> path >> maxMs)) {
        error = "latency needs KEY NODE-PATH MAX-MS";
        return;
    }
    const double ms = simulateKey(key, path, 60.0, isInterpolated, step);
    std::cout << "latency: " << ms << " ms" << std::endl;
    if (ms < 0.0 || ms > maxMs)
        error = "latency " + std::to_string(ms) + " ms, over " + std::to_string(maxMs) + " ms";
}

}  // namespace Hosts
