#pragma once

#include <functional>
#include <string>

namespace Hosts {

// The time from an input to the first drawn frame that shows its effect:
// armed on a node, it notes the node's drawn place on the screen at the
// next input, and the time of the first frame drawn with the node moved
// up or down by more than a point from there (a hero's jump on flat ground).
class LatencyProbe {
public:
    static LatencyProbe& getInstance();

    void watch(const std::string& path);
    // The host calls these at each input it hands to the game and after
    // each frame it draws, at the fraction drawn.
    void onInput(double nowMs);
    void onDrawn(double nowMs, float fraction);
    // Milliseconds, or a negative number while none was measured.
    double getResultMs() const { return mResultMs; }
    bool isWaiting() const { return !mPath.empty() && mResultMs < 0.0; }
    // The watched node's height on the screen in a frame drawn at fraction;
    // false when there is no such node.
    bool getDrawnHeight(float fraction, float& y) const;

    // A display of displayHz on the scripts' virtual clock, with the frame
    // loop of the interactive hosts: the key pressed between two steps, the
    // steps the clock asks for, a frame drawn at each refresh. Returns the
    // probe's figure for the node at path, negative when nothing moved
    // within ten seconds.
    static double simulateKey(const std::string& key, const std::string& path, double displayHz,
                              bool isInterpolated, const std::function<void()>& step);
    // The script command "latency KEY NODE-PATH MAX-MS" on a simulated 60 Hz
    // display: prints the figure, and sets error when it is over MAX-MS or
    // nothing moved.
    static void runScriptCommand(const std::string& rest, bool isInterpolated,
                                 const std::function<void()>& step, std::string& error);

private:
    std::string mPath;
    bool mHasInput = false;
    double mInputMs = 0.0;
    float mInputY = 0.0f;
    float mLastFraction = 1.0f;
    double mResultMs = -1.0;
};

}  // namespace Hosts
