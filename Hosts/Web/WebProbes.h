#pragma once

#include <string>
#include <vector>

#include "Engine/Base/Types.h"

namespace Engine {
class Node;
}

namespace Hosts {

class WebHost;

// What the browser tests read from the running page: a node's state and box
// in CSS pixels, the boxes and touch areas of the shown controls, and the
// frame figures.
class WebProbes {
public:
    explicit WebProbes(WebHost& host) : mHost(host) {}

    std::string describeNode(const std::string& path) const;
    std::string describeControls() const;
    // The control a touch at the CSS point is given to.
    std::string aimTouch(float cssX, float cssY) const;
    // Steps and draws frames as fast as it can; the mean cost of one.
    std::string measureFrames(int frames);

private:
    std::string cssBox(const Engine::Node* node) const;
    std::string cssBox(const Engine::Rect& box) const;

    WebHost& mHost;
};

// The frames the page draws, for the pacing figures: when each began and
// where it drew a node in its parent (the hero in the world), between steps
// as the drawing was.
class FrameTrail {
public:
    static FrameTrail& getInstance();

    // An empty path stops the trail.
    void watch(const std::string& path);
    void onDrawn(double nowMs, float fraction);
    // {"t":[ms...],"x":[...],"y":[...]} since watch; the trail starts again.
    std::string take();

private:
    std::string mPath;
    std::vector<double> mTimes;
    std::vector<float> mX;
    std::vector<float> mY;
};

}  // namespace Hosts
