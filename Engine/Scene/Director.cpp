/*
 * Holds the running scene and drives it frame by frame. A tick reports a changed visible size,
 * records the pose the nodes start from, advances schedules and actions unless animation is
 * stopped, then runs queued tasks and drains the autorelease pool. Drawing is a separate call, so
 * it can happen between ticks with a fraction that blends the recorded pose with the current one.
 * Scene and view are held by retained references. Only the queue of posted tasks is guarded by a
 * mutex.
 */
#include "Engine/Scene/Director.h"

#include <algorithm>

#include "Engine/Base/AutoreleasePool.h"
#include "Engine/Platform/View.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Scene/Scene.h"

namespace Engine {

Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

void Director::setView(View* view) {
    if (view == mpView) return;
    if (view != nullptr) view->retain();
    if (mpView != nullptr) mpView->release();
    mpView = view;
}

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr || scene == mpRunningScene) return;
    scene->retain();
    if (mpRunningScene != nullptr) {
        Scene* old = mpRunningScene;
        // Cleared before the old scene's callbacks run, so getRunningScene gives null while it
        // leaves. The new scene enters only after the old one is released.
        mpRunningScene = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    mpRunningScene = scene;
    // Recorded before onEnter, where anchored nodes fit themselves to the view, so the next tick
    // does not tell the same size again.
    mToldVisibleSize = getVisibleSize();
    scene->onEnter();
}

void Director::tick(float dt) {
    updateVisibleSize();
    // Where the shown nodes stand as the step begins, for drawings between
    // this step and the next.
    if (mpRunningScene != nullptr) mpRunningScene->rememberPose();
    if (mIsAnimating) {
        mScheduler.update(dt);
        mActionManager.update(dt * mScheduler.getTimeScale());
    }
    // Runs before the pool is drained, so objects a task autoreleases go in the same tick.
    runPendingTasks();
    AutoreleasePool::getInstance().clear();
    if (mIsAnimating) ++mTotalFrames;
}

Size Director::getDesignSize() const { return mpView != nullptr ? mpView->getRequestedDesignSize() : Size(); }

Size Director::getWinSize() const {
    if (mpView == nullptr) return Size();
    return mpView->getDesignResolutionSize();
}

Size Director::getVisibleSize() const { return getWinSize(); }

float Director::getExtraVisibleWidth() const {
    if (mpView == nullptr) return 0.0f;
    return mpView->getDesignResolutionSize().width - mpView->getRequestedDesignSize().width;
}

namespace {
void tellVisibleSize(Node* node, const Size& size) {
    node->onVisibleSizeChanged(size);
    // A copy: a node may add or remove children while it is told.
    const std::vector<Node*> children = node->getChildren();
    for (Node* child : children) {
        child->retain();
        if (child->getParent() == node) tellVisibleSize(child, size);
        child->release();
    }
}
}  // namespace

void Director::updateVisibleSize() {
    const Size size = getVisibleSize();
    if (mpRunningScene == nullptr || size == mToldVisibleSize) return;
    // Stored before the walk, so a callback that gets here again with the size unchanged returns
    // at once.
    mToldVisibleSize = size;
    tellVisibleSize(mpRunningScene, size);
}

Vec2 Director::getVisibleOrigin() const { return Vec2::ZERO; }

void Director::drawScene(DrawList& list, float fraction) {
    updateVisibleSize();
    list.clear();
    if (mpRunningScene != nullptr) {
        Node::setDrawFraction(std::min(1.0f, std::max(0.0f, fraction)));
        mpRunningScene->visit(list, AffineTransform::IDENTITY, 255);
        // Back to 1, so drawn poses asked for outside a drawing are the current ones.
        Node::setDrawFraction(1.0f);
    }
}

void Director::runOnMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mTaskMutex);
    mTasks.push_back(std::move(task));
}

size_t Director::getPendingTaskCount() const {
    std::lock_guard<std::mutex> lock(mTaskMutex);
    return mTasks.size();
}

void Director::runPendingTasks() {
    {
        std::lock_guard<std::mutex> lock(mTaskMutex);
        if (mTasks.empty()) return;
        // Taken out under the lock but run without it: a task may post another without deadlock,
        // and that one waits for the next tick.
        mRunningTasks.swap(mTasks);
    }
    for (std::function<void()>& task : mRunningTasks) {
        if (task) task();
    }
    mRunningTasks.clear();
}

void Director::reset() {
    if (mpRunningScene != nullptr) {
        Scene* old = mpRunningScene;
        mpRunningScene = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    AutoreleasePool::getInstance().clear();
    mScheduler.unscheduleAll();
    mActionManager.removeAllActions();
    mEventDispatcher.removeAllEventListeners();
    {
        std::lock_guard<std::mutex> lock(mTaskMutex);
        mTasks.clear();
    }
    mIsAnimating = true;
    mTotalFrames = 0;
}

}  // namespace Engine
