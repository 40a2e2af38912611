/*
 * Plays key-frame tracks on the node tree of its target. The playhead mTime counts frames, not
 * seconds: step moves it by elapsed time and the goto methods set it directly, and both hand the
 * resulting frame to applyFrame, which finds the node of each track and sets one property on it.
 * Each jump raises mPlayId, which lets step notice that the last-frame callback moved the
 * playhead. A timeline may be positioned before it has a target; the frame is then applied in
 * startWithTarget.
 */
#include "Engine/Layout/Timeline.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/Node.h"
#include "Engine/Scene/Sprite.h"
#include "Engine/Widget/Button.h"
#include "Engine/Widget/ImageView.h"
#include "Engine/Widget/LoadingBar.h"
#include "Engine/Widget/Scale9Sprite.h"
#include "Engine/Widget/ScrollView.h"

namespace Engine {

namespace {
// Frame counts from float seconds land a hair under whole numbers.
constexpr double FRAME_EPSILON = 1e-4;

// Depth first, with the node itself tested before its children, so the first match in tree order
// wins when a tag occurs twice.
Node* findByTag(Node* node, int tag) {
    if (node->getTag() == tag) return node;
    for (Node* child : node->getChildren()) {
        if (Node* found = findByTag(child, tag)) return found;
    }
    return nullptr;
}

Node* findChild(Node* node, const std::string& name) {
    if (Node* child = node->getChildByName(name)) return child;
    // Items of a scroll view live in its inner container.
    if (ScrollView* view = dynamic_cast<ScrollView*>(node))
        return view->getInnerContainer()->getChildByName(name);
    return nullptr;
}
}  // namespace

// The new timeline is autoreleased, so a caller that keeps it beyond the current pool must retain
// it.
Timeline* Timeline::create() {
    Timeline* timeline = new Timeline();
    timeline->autorelease();
    return timeline;
}

// Names stay unique: adding a known name overwrites its entry in place instead of appending a
// second one that lookups would never reach.
void Timeline::addAnimationInfo(const AnimationInfo& info) {
    for (AnimationInfo& existing : mAnimations) {
        if (existing.name == info.name) {
            existing = info;
            return;
        }
    }
    mAnimations.push_back(info);
}

bool Timeline::isAnimationInfoExists(const std::string& name) const {
    return getAnimationInfo(name) != nullptr;
}

// The pointer refers to the stored entry, so adding the same name again changes what it shows.
const AnimationInfo* Timeline::getAnimationInfo(const std::string& name) const {
    for (const AnimationInfo& info : mAnimations) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

void Timeline::gotoFrameAndPlay(int startIndex, bool loop) {
    gotoFrameAndPlay(startIndex, mDuration, startIndex, loop);
}

void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

// Clamps rather than rejects: start -5, end 10, current 20 becomes 0, 10, 10, and an end before
// the start shrinks the range to the start frame. The frame is applied at once, without waiting
// for the next step.
void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrame, bool loop) {
    mStartFrame = std::max(0, startIndex);
    mEndFrame = std::max(mStartFrame, endIndex);
    mTime = std::max(mStartFrame, std::min(mEndFrame, currentFrame));
    mIsLoop = loop;
    mIsPlaying = true;
    mIsPaused = false;
    ++mPlayId;
    applyFrame(getCurrentFrame());
}

bool Timeline::play(const std::string& name, bool loop) {
    const AnimationInfo* info = getAnimationInfo(name);
    // An unknown name leaves the running playback untouched.
    if (info == nullptr) return false;
    gotoFrameAndPlay(info->startIndex, info->endIndex, loop);
    return true;
}

// Stops by clearing mIsPlaying, not by setting mIsPaused. The frame is held at zero or above but
// is not limited to the end frame.
void Timeline::gotoFrameAndPause(int frame) {
    mTime = std::max(0, frame);
    mIsPlaying = false;
    ++mPlayId;
    applyFrame(getCurrentFrame());
}

// Leaves mIsPlaying as it is, so a running timeline carries on from the new frame.
void Timeline::setCurrentFrame(int frame) {
    mTime = std::max(0, frame);
    ++mPlayId;
    applyFrame(getCurrentFrame());
}

// The epsilon comes before the floor: 29.99995 gives frame 30, not 29.
int Timeline::getCurrentFrame() const { return static_cast<int>(std::floor(mTime + FRAME_EPSILON)); }

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mAppliedFrame = -1;
    // Forgets which image key was last loaded; otherwise a new target would keep its own image
    // until the track reached another key.
    for (TimelineTrack& track : mTracks) track.appliedImageFrame = -1;
    if (mIsApplyPending) applyFrame(getCurrentFrame());
}

void Timeline::step(float dt) {
    if (!mIsPlaying || mIsPaused || mpTarget == nullptr) return;
    mTime += static_cast<double>(dt) * FRAMES_PER_SECOND * mSpeed;
    const unsigned int playId = mPlayId;
    // One long step can pass the end several times. With a looping range 0..10 and mTime at 23,
    // frame 10 is applied and the callback runs twice, then frame 3 is shown.
    while (mTime + FRAME_EPSILON >= mEndFrame) {
        applyFrame(mEndFrame);
        if (!mIsLoop) {
            // The stopped state is set before the callback, so a callback that starts another
            // animation is not overwritten afterwards.
            mTime = mEndFrame;
            mIsPlaying = false;
            callLastFrame();
            return;
        }
        callLastFrame();
        // The callback may have played something else or dropped the timeline.
        if (playId != mPlayId || mpTarget == nullptr || !mIsPlaying) return;
        // A one-frame loop has no length to subtract, so the while loop would never end; it calls
        // back once per step instead.
        if (mEndFrame == mStartFrame) {
            mTime = mStartFrame;
            return;
        }
        // Subtracting the length keeps the overshoot, so loops do not drift as they would if time
        // were reset to the start.
        mTime -= mEndFrame - mStartFrame;
    }
    applyFrame(getCurrentFrame());
}

void Timeline::callLastFrame() {
    if (!mLastFrameCallback) return;
    // Keep this alive: the callback may remove the node it runs on.
    retain();
    // Calls a copy, because the callback may replace mLastFrameCallback while it is still running.
    LastFrameCallback callback = mLastFrameCallback;
    callback();
    release();
}

void Timeline::applyFrame(int frame) {
    if (mpTarget == nullptr) {
        mIsApplyPending = true;
        return;
    }
    mIsApplyPending = false;
    mAppliedFrame = frame;
    for (TimelineTrack& track : mTracks) {
        // Nodes are looked up afresh for each frame, so children may come and go during playback;
        // a track without a node is skipped.
        Node* node = findTrackNode(mpTarget, track);
        if (node != nullptr) applyTrack(track, node, frame);
    }
}

// An empty path means the root itself, and one missing name along the path gives null.
Node* Timeline::findTrackNode(Node* root, const TimelineTrack& track) {
    if (root == nullptr) return nullptr;
    if (track.isByTag) return findByTag(root, track.tag);
    Node* node = root;
    for (const std::string& name : track.path) {
        node = findChild(node, name);
        if (node == nullptr) return nullptr;
    }
    return node;
}

void Timeline::applyTrack(TimelineTrack& track, Node* node, int frame) {
    const std::vector<TimelineTrack::KeyFrame>& frames = track.frames;
    if (frames.empty()) return;
    // The last key frame at or before the frame (the first one before it).
    size_t index = 0;
    while (index + 1 < frames.size() && frames[index + 1].frame <= frame) ++index;
    // The search needs key frames in ascending order. With keys at 0, 10 and 20, frame 15 picks
    // the key at 10.
    const TimelineTrack::KeyFrame& key = frames[index];
    float values[3] = {key.values[0], key.values[1], key.values[2]};
    // A frame before the first key holds that key's values. Past this test the next key lies after
    // the frame, so the divisor is positive. Halfway from 100 at frame 10 to 200 at frame 20, t is
    // 0.5 and the value 150.
    if (key.tween && frame > key.frame && index + 1 < frames.size()) {
        const TimelineTrack::KeyFrame& next = frames[index + 1];
        float t = static_cast<float>(frame - key.frame) / static_cast<float>(next.frame - key.frame);
        for (int i = 0; i < 3; ++i) values[i] = key.values[i] + (next.values[i] - key.values[i]) * t;
    }
    switch (track.property) {
        case TimelineTrack::Property::POSITION:
            // Key frames are design positions; an anchored node keeps its
            // place on a wider or narrower screen.
            node->setPosition(Vec2(values[0] + node->getScreenShiftX(), values[1]));
            break;
        case TimelineTrack::Property::SCALE:
            node->setScaleX(values[0]);
            node->setScaleY(values[1]);
            break;
        case TimelineTrack::Property::ROTATION:
            node->setRotation(values[0]);
            break;
        case TimelineTrack::Property::OPACITY:
            // Clamped before the cast, since a value outside 0..255 would not fit the byte; 127.5
            // rounds to 128.
            node->setOpacity(static_cast<uint8_t>(std::lround(std::max(0.0f, std::min(255.0f, values[0])))));
            break;
        case TimelineTrack::Property::COLOR: {
            auto channel = [](float v) {
                return static_cast<uint8_t>(std::lround(std::max(0.0f, std::min(255.0f, v))));
            };
            node->setColor(Color3B(channel(values[0]), channel(values[1]), channel(values[2])));
            break;
        }
        case TimelineTrack::Property::VISIBLE:
            // Taken from the key itself, so visibility switches at key frames and ignores
            // tweening.
            node->setVisible(key.flag);
            break;
        case TimelineTrack::Property::IMAGE: {
            // Compares the key's index, not the frame, so an image is loaded once when its key is
            // reached and not on each step.
            if (track.appliedImageFrame == static_cast<int>(index)) break;
            track.appliedImageFrame = static_cast<int>(index);
            // The first matching type takes the image. Other node types are left as they are,
            // though the key still counts as applied.
            if (Sprite* sprite = dynamic_cast<Sprite*>(node)) {
                sprite->setTexture(key.image);
            } else if (ImageView* image = dynamic_cast<ImageView*>(node)) {
                image->loadTexture(key.image);
            } else if (Button* button = dynamic_cast<Button*>(node)) {
                button->loadTextureNormal(key.image);
            } else if (Scale9Sprite* nine = dynamic_cast<Scale9Sprite*>(node)) {
                nine->setTexture(key.image);
            } else if (LoadingBar* bar = dynamic_cast<LoadingBar*>(node)) {
                bar->loadTexture(key.image);
            }
            break;
        }
    }
}

}  // namespace Engine
