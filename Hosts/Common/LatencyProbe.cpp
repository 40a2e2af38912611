/*
 * Measures how long an input takes to show in a drawn frame. watch() arms the one shared probe,
 * onInput() stores the time and the node's drawn height, and onDrawn() compares later frames with
 * that height until the node has moved far enough. After that the probe ignores input until the
 * next watch(). simulateInput() runs the whole sequence on a virtual clock, and runScriptCommand()
 * turns its figure into a pass or an error.
 */
#include "Hosts/Common/LatencyProbe.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "Engine/Event/EventDispatcher.h"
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

// An empty path disarms the probe. mLastFraction is kept, since it describes the last frame drawn
// and not the measurement.
void LatencyProbe::watch(const std::string& path) {
    mPath = path;
    mHasInput = false;
    mHasPress = false;
    mResultMs = -1.0;
}

bool LatencyProbe::getDrawnHeight(float fraction, float& y) const {
    const Engine::Node* node = NodePath::find(mPath, true);
    if (node == nullptr) return false;
    // The transform the drawing used: each node between the step's start and now.
    const float before = Engine::Node::getDrawFraction();
    // The fraction is shared by all nodes, so it is swapped in for this walk and put back
    // afterwards.
    Engine::Node::setDrawFraction(fraction);
    Engine::AffineTransform t = node->getDrawnTransform();
    for (const Engine::Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        // Each parent goes in front of what is already gathered, so the node's own transform
        // applies first and the root's last.
        t = p->getDrawnTransform().concat(t);
    }
    Engine::Node::setDrawFraction(before);
    y = t.apply(Engine::Vec2(0.0f, 0.0f)).y;
    return true;
}

void LatencyProbe::onPress(double nowMs) {
    if (mPath.empty() || mHasInput || mResultMs >= 0.0) return;
    mHasPress = true;
    mPressMs = nowMs;
}

void LatencyProbe::onInput(double nowMs, double seenMs) {
    if (mPath.empty() || mHasInput || mResultMs >= 0.0) return;
    // Where the last frame drawn showed it.
    if (!getDrawnHeight(mLastFraction, mInputY)) return;
    mHasInput = true;
    mInputMs = nowMs;
    mInputSeenMs = seenMs < 0.0 ? nowMs : seenMs;
}

void LatencyProbe::onDrawn(double nowMs, float fraction) {
    // Stored before the early return because onInput() needs it from frames drawn while nothing
    // was being measured.
    mLastFraction = fraction;
    if (!mHasInput || mResultMs >= 0.0) return;
    float y = 0.0f;
    if (getDrawnHeight(fraction, y) && std::fabs(y - mInputY) > MOVED_POINTS) mResultMs = nowMs - mInputMs;
}

// At 60 Hz a key is made at 75 ms, handled at frame 5 (83.3 ms) and its frame seen at 100 ms, so
// the smallest figure possible is 25 ms, one and a half refreshes.
double LatencyProbe::simulateInput(const std::string& input, const std::string& path, double displayHz,
                                   bool isInterpolated, const std::function<void()>& step,
                                   double* fromPressMs) {
    LatencyProbe& probe = getInstance();
    probe.watch(path);
    FrameClock clock(GameSession::FRAME_SECONDS);
    clock.reset(0.0);
    Engine::DrawList list;
    const double refresh = 1.0 / displayHz;
    const bool isTap = input.rfind(TAP_PREFIX, 0) == 0;
    const std::string control = isTap ? input.substr(std::string(TAP_PREFIX).size()) : "";
    Engine::Vec2 centre;
    // The input comes after a few frames, halfway between two refreshes;
    // the loop hands it to the game at the next one, and each frame drawn is
    // seen one refresh later, when the display shows it.
    const int pressFrame = 5;
    // The hold is rounded to whole refreshes: 100 ms at 60 Hz is 6, so the release comes at frame
    // 11.
    const int releaseFrame =
        isTap ? pressFrame + static_cast<int>(TAP_HOLD_MS / 1000.0 / refresh + 0.5) : pressFrame;
    Engine::EventDispatcher* dispatcher = Engine::Director::getInstance()->getEventDispatcher();
    for (int k = 0; k < static_cast<int>(10.0 * displayHz) && probe.isWaiting(); ++k) {
        const double now = k * refresh;
        const double madeMs = (now - refresh / 2.0) * 1000.0;
        if (isTap && k == pressFrame) {
            const Engine::Node* node = NodePath::find(control, true);
            // Without the tapped node there is no input, and the result stays negative.
            if (node == nullptr) break;
            const Engine::Size& size = node->getContentSize();
            centre = node->convertToWorldSpace(Engine::Vec2(size.width / 2.0f, size.height / 2.0f));
            probe.onPress(madeMs);
            dispatcher->dispatchTouchBegan(centre);
        }
        if (k == releaseFrame) {
            // Must come before the input is dispatched, so that the stored height is from before
            // its effect.
            probe.onInput(madeMs);
            if (isTap) {
                dispatcher->dispatchTouchEnded(centre);
            } else {
                KeyControls::press(input);
            }
        }
        // Steps run after the input and before the drawing, so this refresh can already show the
        // effect. The clock may ask for none or several.
        for (int steps = clock.advance(now); steps > 0; --steps) step();
        const float fraction = isInterpolated ? clock.getFraction() : 1.0f;
        Engine::Director::getInstance()->drawScene(list, fraction);
        probe.onDrawn((now + refresh) * 1000.0, fraction);
    }
    const double result = probe.getResultMs();
    // Both figures are read before watch(""), which clears them.
    if (fromPressMs != nullptr) *fromPressMs = probe.getFromPressMs();
    probe.watch("");
    return result;
}

void LatencyProbe::runScriptCommand(const std::string& rest, bool isInterpolated,
                                    const std::function<void()>& step, std::string& error) {
    std::istringstream words(rest);
    std::string input, path;
    double maxMs = 0.0;
    if (!(words >> input >> path >> maxMs)) {
        error = "latency needs KEY|tap:PATH NODE-PATH MAX-MS";
        return;
    }
    double fromPress = -1.0;
    const double ms = simulateInput(input, path, 60.0, isInterpolated, step, &fromPress);
    std::cout << "latency: " << ms << " ms";
    if (fromPress >= 0.0) std::cout << " (from the press " << fromPress << " ms)";
    std::cout << std::endl;
    // A negative figure means nothing was measured and fails whatever the limit.
    if (ms < 0.0 || ms > maxMs)
        error = "latency " + std::to_string(ms) + " ms, over " + std::to_string(maxMs) + " ms";
}

}  // namespace Hosts
