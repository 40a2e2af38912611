#pragma once

#include <functional>
#include <string>

namespace Hosts {

// The time from an input to the first drawn frame that shows its effect:
// armed on a node, it notes the node's drawn place on the screen at the
// next input, and the time of the first frame drawn with the node moved
// up or down by more than a point from there (a hero's jump on flat ground).
// The input is the one the game acts on: a key's press, a touch's release;
// the touch's press before it is noted too, for the figure from it.
class LatencyProbe {
public:
    static LatencyProbe& getInstance();

    void watch(const std::string& path);
    // The host calls these at each touch's press, at each input the game
    // acts on, and after each frame it draws, at the fraction drawn. Times
    // are when the input happened, not when the host came to it.
    // seenMs: when the host came to it, for the part of the figure that the
    // system took to hand the input on (negative: as nowMs).
    void onPress(double nowMs);
    void onInput(double nowMs, double seenMs = -1.0);
    void onDrawn(double nowMs, float fraction);
    // Milliseconds, or a negative number while none was measured.
    double getResultMs() const { return mResultMs; }
    // From the press of the touch that ended in the input; negative with
    // no press noted (a key) or no figure yet.
    // Of the figure, the time from the input to the host's seeing it.
    double getDeliveryMs() const { return mResultMs >= 0.0 ? mInputSeenMs - mInputMs : -1.0; }
    double getFromPressMs() const {
        return mHasPress && mResultMs >= 0.0 ? mResultMs + (mInputMs - mPressMs) : -1.0;
    }
    bool isWaiting() const { return !mPath.empty() && mResultMs < 0.0; }
    // The watched node's height on the screen in a frame drawn at fraction;
    // false when there is no such node.
    bool getDrawnHeight(float fraction, float& y) const;

    // A display of displayHz on the scripts' virtual clock, with the frame
    // loop of the interactive hosts: the input made between two refreshes,
    // handed to the game at the next one, the steps the clock asks for, a
    // frame drawn at each refresh. The input is a key's name, or tap:PATH,
    // a touch on the node at PATH held for TAP_HOLD_MS and then released.
    // Returns the probe's figure for the node at path, negative when
    // nothing moved within ten seconds; fromPressMs, when given, the figure
    // from a tap's press.
    static double simulateInput(const std::string& input, const std::string& path, double displayHz,
                                bool isInterpolated, const std::function<void()>& step,
                                double* fromPressMs = nullptr);
    // The script command "latency INPUT NODE-PATH MAX-MS" on a simulated
    // 60 Hz display: prints the figure, and sets error when it is over
    // MAX-MS or nothing moved.
    static void runScriptCommand(const std::string& rest, bool isInterpolated,
                                 const std::function<void()>& step, std::string& error);
    // A person's tap lasts about a tenth of a second.
    static constexpr double TAP_HOLD_MS = 100.0;
    static constexpr const char* TAP_PREFIX = "tap:";

private:
    std::string mPath;
    bool mHasInput = false;
    bool mHasPress = false;
    double mPressMs = 0.0;
    double mInputMs = 0.0;
    double mInputSeenMs = 0.0;
    float mInputY = 0.0f;
    float mLastFraction = 1.0f;
    double mResultMs = -1.0;
};

}  // namespace Hosts
