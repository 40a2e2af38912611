/*
 * Runs node updates and timed callbacks from two flat lists, updates first, then timers, each in
 * the order they were added. Removal marks an entry dead, and purge erases it later, waiting until
 * the walk in update is over so that indices stay valid. Pausing is kept both as a flag on the
 * entries and in a list of paused targets. Targets are plain pointers, so a node has to be
 * unscheduled before it is destroyed.
 */
#include "Engine/Scene/Scheduler.h"

#include <algorithm>

#include "Engine/Scene/Node.h"

namespace Engine {

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    // A dead entry does not count as a duplicate, so a target unscheduled and scheduled again
    // within one walk gets a fresh entry.
    for (UpdateEntry& e : mUpdates) {
        if (e.target == target && !e.dead) return;
    }
    mUpdates.push_back({target, paused || isTargetPaused(target), false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (UpdateEntry& e : mUpdates) {
        if (e.target == target) e.dead = true;
    }
    if (!mIsUpdating) purge();
}

void Scheduler::schedule(const std::function<void(float)>& callback, Node* target, float interval, int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) return;
    for (TimerEntry& t : mTimers) {
        if (!t.dead && t.target == target && t.key == key) {
            // Rescheduling a key changes its timing and keeps one entry.
            t.callback = callback;
            t.interval = interval;
            t.repeat = repeat;
            t.delay = delay;
            t.elapsed = 0.0f;
            t.calls = 0;
            t.started = false;
            return;
        }
    }
    TimerEntry entry{
        target, key,  callback, interval, repeat, delay, 0.0f, 0, paused || isTargetPaused(target),
        false,  false};
    mTimers.push_back(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    for (TimerEntry& t : mTimers) {
        if (t.target == target && t.key == key) t.dead = true;
    }
    if (!mIsUpdating) purge();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    for (const TimerEntry& t : mTimers) {
        if (!t.dead && t.target == target && t.key == key) return true;
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (UpdateEntry& e : mUpdates) {
        if (e.target == target) e.dead = true;
    }
    for (TimerEntry& t : mTimers) {
        if (t.target == target) t.dead = true;
    }
    // Forgets the pointer too, so that a later node at the same address does not start out paused.
    mPausedTargets.erase(std::remove(mPausedTargets.begin(), mPausedTargets.end(), target),
                         mPausedTargets.end());
    if (!mIsUpdating) purge();
}

void Scheduler::unscheduleAll() {
    for (UpdateEntry& e : mUpdates) e.dead = true;
    for (TimerEntry& t : mTimers) t.dead = true;
    mPausedTargets.clear();
    if (!mIsUpdating) purge();
}

void Scheduler::pauseTarget(Node* target) {
    // Remembered even when the target has no entries, so that schedules added later start paused.
    if (!isTargetPaused(target)) mPausedTargets.push_back(target);
    for (UpdateEntry& e : mUpdates) {
        if (e.target == target) e.paused = true;
    }
    for (TimerEntry& t : mTimers) {
        if (t.target == target) t.paused = true;
    }
}

void Scheduler::resumeTarget(Node* target) {
    mPausedTargets.erase(std::remove(mPausedTargets.begin(), mPausedTargets.end(), target),
                         mPausedTargets.end());
    for (UpdateEntry& e : mUpdates) {
        if (e.target == target) e.paused = false;
    }
    for (TimerEntry& t : mTimers) {
        if (t.target == target) t.paused = false;
    }
}

bool Scheduler::isTargetPaused(const Node* target) const {
    return std::find(mPausedTargets.begin(), mPausedTargets.end(), target) != mPausedTargets.end();
}

void Scheduler::update(float dt) {
    dt *= mTimeScale;
    mIsUpdating = true;
    // Entries added during this walk wait for the next frame: walk by index
    // up to the size at the start, and re-check the entry each time since
    // callbacks may mark it dead (or destroy its target, which marks it).
    size_t updateCount = mUpdates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        if (mUpdates[i].dead || mUpdates[i].paused) continue;
        Node* target = mUpdates[i].target;
        target->update(dt);
    }
    size_t timerCount = mTimers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        if (mTimers[i].dead || mTimers[i].paused) continue;
        TimerEntry& t = mTimers[i];
        t.elapsed += dt;
        // The first call waits for delay, later ones for interval. With delay 1 and interval 0.5,
        // frames of 0.25 give calls at 1.0, 1.5 and 2.0.
        float due = t.started ? t.interval : t.delay;
        if (t.elapsed + 1e-6f < due) continue;
        float passed = t.elapsed;
        // Starting again from zero drops any overshoot, and a long frame gives one call, which
        // receives the whole elapsed time.
        t.elapsed = 0.0f;
        t.started = true;
        ++t.calls;
        // With repeat 2 the third call makes calls 3, which exceeds 2, so it is the last; a
        // negative repeat runs until unscheduled.
        bool last = t.repeat >= 0 && t.calls > t.repeat;
        // Marked before the callback runs, so rescheduling the same key inside it adds a new entry
        // instead of reviving this one.
        if (last) t.dead = true;
        // Copy the callback: it may reschedule its own key.
        std::function<void(float)> callback = t.callback;
        callback(passed);
    }
    mIsUpdating = false;
    purge();
}

void Scheduler::purge() {
    mUpdates.erase(
        std::remove_if(mUpdates.begin(), mUpdates.end(), [](const UpdateEntry& e) { return e.dead; }),
        mUpdates.end());
    mTimers.erase(std::remove_if(mTimers.begin(), mTimers.end(), [](const TimerEntry& t) { return t.dead; }),
                  mTimers.end());
}

}  // namespace Engine
