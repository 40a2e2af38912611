#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/Action/Action.h"
#include "Engine/Base/Types.h"

namespace Engine {

// A named range of a timeline, in frames.
struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

// Key frames of one property of one node of the tree a timeline drives.
struct TimelineTrack {
    enum class Property { POSITION, SCALE, ROTATION, OPACITY, COLOR, VISIBLE, IMAGE };
    struct KeyFrame {
        int frame = 0;
        float values[3] = {0.0f, 0.0f, 0.0f};
        bool flag = false;
        std::string image;
        // false: the value holds until the next key frame.
        bool tween = true;
    };

    // Names of direct children from the driven node down; empty: the node
    // itself. Used when isByTag is false.
    std::vector<std::string> path;
    bool isByTag = false;
    int tag = -1;
    Property property = Property::POSITION;
    std::vector<KeyFrame> frames;
    // Index of the key frame whose picture was applied last (pictures are
    // set only when they change).
    int appliedImageFrame = -1;
};

// The layout editor's timeline: key-framed properties of the nodes under
// the node it runs on, played at 60 editor frames a second times the speed.
// It stays bound to its node until removed; playing, pausing and jumping do
// not end the action.
class Timeline : public Action {
public:
    static constexpr float FRAMES_PER_SECOND = 60.0f;
    using LastFrameCallback = std::function<void()>;

    static Timeline* create();

    void setDuration(int frames) { mDuration = frames; }
    // Length of the whole timeline in frames.
    int getDuration() const { return mDuration; }
    void addAnimationInfo(const AnimationInfo& info);
    bool isAnimationInfoExists(const std::string& name) const;
    // Null when the name is unknown.
    const AnimationInfo* getAnimationInfo(const std::string& name) const;
    void addTrack(const TimelineTrack& track) { mTracks.push_back(track); }
    const std::vector<TimelineTrack>& getTracks() const { return mTracks; }

    // Plays start..duration.
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrame, bool loop);
    // Plays a named range; false (and nothing changes) for an unknown name.
    bool play(const std::string& name, bool loop);
    // Shows the frame and stays there, not playing.
    void gotoFrameAndPause(int frame);
    // Moves to the frame; a playing timeline keeps playing from there.
    void setCurrentFrame(int frame);
    int getCurrentFrame() const;
    int getStartFrame() const { return mStartFrame; }
    int getEndFrame() const { return mEndFrame; }
    // Ends playing; the current frame stays shown.
    void stopPlayback() { mIsPlaying = false; }
    void pause() { mIsPaused = true; }
    void resume() { mIsPaused = false; }
    bool isPaused() const { return mIsPaused; }
    // Started, not finished, not paused.
    bool isPlaying() const { return mIsPlaying && !mIsPaused; }
    bool isLooping() const { return mIsLoop; }
    void setTimeSpeed(float speed) { mSpeed = speed; }
    float getTimeSpeed() const { return mSpeed; }
    // Called each time playing reaches the end frame of its range.
    void setLastFrameCallFunc(const LastFrameCallback& callback) { mLastFrameCallback = callback; }
    void clearLastFrameCallFunc() { mLastFrameCallback = nullptr; }

    void startWithTarget(Node* target) override;
    bool isDone() const override { return false; }
    void step(float dt) override;

    // The node a track addresses under the root, or null.
    static Node* findTrackNode(Node* root, const TimelineTrack& track);

protected:
    Timeline() = default;
    void applyFrame(int frame);
    void applyTrack(TimelineTrack& track, Node* node, int frame);
    void callLastFrame();

    int mDuration = 0;
    std::vector<AnimationInfo> mAnimations;
    std::vector<TimelineTrack> mTracks;
    int mStartFrame = 0;
    int mEndFrame = 0;
    double mTime = 0.0;
    int mAppliedFrame = -1;
    float mSpeed = 1.0f;
    bool mIsPlaying = false;
    bool mIsPaused = false;
    bool mIsLoop = false;
    bool mIsApplyPending = false;
    unsigned int mPlayId = 0;
    LastFrameCallback mLastFrameCallback;
};

}  // namespace Engine
