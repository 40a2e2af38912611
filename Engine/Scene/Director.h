#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Engine/Base/Types.h"
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Scene/ActionManager.h"
#include "Engine/Scene/Scheduler.h"

namespace Engine {

class DrawList;
class Scene;
class View;

// Runs the scene: one tick per frame runs the scheduler, the actions, the
// tasks posted to the main thread, and drains the autorelease pool.
class Director {
public:
    static Director* getInstance();

    void setView(View* view);
    View* getView() const { return mpView; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return mpRunningScene; }

    void setAnimationInterval(double seconds) { mAnimationInterval = seconds; }
    double getAnimationInterval() const { return mAnimationInterval; }
    // The host's frame loop asks isAnimating before each tick.
    void stopAnimation() { mIsAnimating = false; }
    void startAnimation() { mIsAnimating = true; }
    bool isAnimating() const { return mIsAnimating; }

    // One frame of dt seconds. While animation is stopped only the
    // main-thread tasks run.
    void tick(float dt);
    unsigned long long getTotalFrames() const { return mTotalFrames; }

    // The design area after the resolution policy (width follows the
    // window's aspect under the fixed-height policy).
    // The design resolution the application set on the view, before its
    // policy fits it to the frame; zero without a view.
    Size getDesignSize() const;
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // How much wider the visible area is than the design width (negative
    // when narrower); what anchored nodes follow.
    float getExtraVisibleWidth() const;
    // Tells every node of the running scene, parents first, when the visible
    // size differs from the one last told. Runs by itself at each tick and
    // before drawing.
    void updateVisibleSize();

    // The running scene as drawing steps; at a fraction below 1, between
    // where the nodes stood as the last step began and where they are now.
    void drawScene(DrawList& list, float fraction = 1.0f);

    // Queues a task for the next tick; safe from any thread.
    void runOnMainThread(std::function<void()> task);
    // Number of tasks queued and not yet run.
    size_t getPendingTaskCount() const;

    Scheduler* getScheduler() { return &mScheduler; }
    ActionManager* getActionManager() { return &mActionManager; }
    EventDispatcher* getEventDispatcher() { return &mEventDispatcher; }

    // Ends the running scene and drops every schedule, action, listener and
    // pending task (host exit, between tests).
    void reset();

private:
    Director() = default;
    void runPendingTasks();

    View* mpView = nullptr;
    Scene* mpRunningScene = nullptr;
    double mAnimationInterval = 1.0 / 60.0;
    bool mIsAnimating = true;
    unsigned long long mTotalFrames = 0;
    Size mToldVisibleSize;
    Scheduler mScheduler;
    ActionManager mActionManager;
    EventDispatcher mEventDispatcher;
    mutable std::mutex mTaskMutex;
    std::vector<std::function<void()>> mTasks;
    std::vector<std::function<void()>> mRunningTasks;
};

}  // namespace Engine
