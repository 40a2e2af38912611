#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Node;

// Calls per-frame updates and timed callbacks of nodes on the frame clock.
// Targets may be added, removed or destroyed from inside a callback.
class Scheduler {
public:
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    // interval 0: every frame; repeat -1: forever, otherwise repeat + 1 calls
    // in all; delay before the first call.
    void schedule(const std::function<void(float)>& callback, Node* target, float interval, int repeat,
                  float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Scale applied to every dt given to update.
    void setTimeScale(float scale) { mTimeScale = scale; }
    float getTimeScale() const { return mTimeScale; }

    void update(float dt);

private:
    struct UpdateEntry {
        Node* target;
        bool paused;
        bool dead;
    };
    struct TimerEntry {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        float interval;
        int repeat;
        float delay;
        float elapsed;
        int calls;
        bool paused;
        bool dead;
        bool started;
    };
    void purge();

    std::vector<UpdateEntry> mUpdates;
    std::vector<TimerEntry> mTimers;
    std::vector<Node*> mPausedTargets;
    bool mIsUpdating = false;
    float mTimeScale = 1.0f;
};

}  // namespace Engine
