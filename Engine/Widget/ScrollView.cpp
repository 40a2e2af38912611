/*
 * Turns drags, flicks and scroll requests into positions of an inner container and reports them
 * through one callback. Touches arrive directly or through interceptTouchEvent and feed the press,
 * move and release handlers; a release may start a flick or a bounce back, which update advances
 * on the view's own clock. Position changes made here end in moveInnerContainerTo, which holds a
 * locked axis in place and detects arrival at an end. Position zero shows the left and bottom
 * ends, and scrolling right or up makes x or y negative. mIsScrolling spans a drag and the motion
 * that follows it, so the began and ended events frame the whole gesture.
 */
#include "Engine/Widget/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "Engine/Event/Touch.h"
#include "Engine/Render/DrawList.h"

namespace Engine {

namespace {
// Seconds a flick keeps moving, and the fastest flick taken into account.
constexpr float INERTIA_SECONDS = 0.8f;
constexpr float MAX_FLICK_SPEED = 6000.0f;
// A release at or below this speed starts no inertia; the scroll simply ends.
constexpr float MIN_FLICK_SPEED = 100.0f;
// Touch moves older than this at release do not count for the flick speed.
constexpr float FLICK_WINDOW = 0.1f;
constexpr float BOUNCE_BACK_SECONDS = 0.3f;
// Past an end a drag moves the container only this share of the finger.
constexpr float OUT_OF_BOUNDARY_DRAG_FACTOR = 0.5f;
// Tolerance for float rounding, so a container resting on an end does not count as out of bounds.
constexpr float EPSILON = 0.01f;

float easeOutCubic(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}
}  // namespace

ScrollView* ScrollView::create() { return Engine::initAndAutorelease(new ScrollView()); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    mpInnerContainer = Layout::create();
    if (mpInnerContainer == nullptr) return false;
    // The view holds its own reference, released in the destructor, so the pointer does not depend
    // on the child list alone.
    mpInnerContainer->retain();
    // The qualified call matters: the view's own addChild forwards to the inner container and
    // would add the container to itself.
    Layout::addChild(mpInnerContainer, 1, "");
    mIsClippingEnabled = true;
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView() {
    if (mpInnerContainer != nullptr) mpInnerContainer->release();
}

void ScrollView::setDirection(Direction direction) {
    mDirection = direction;
    // Setting the current position again looks idle, but moveInnerContainerTo clamps an axis that
    // the new direction has locked, so an overshoot on it does not stay behind.
    setInnerContainerPosition(getInnerContainerPosition());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // At least as large as the view on both axes, so the lowest position is never above zero.
    Size inner(std::max(size.width, mContentSize.width), std::max(size.height, mContentSize.height));
    Size old = mpInnerContainer->getContentSize();
    if (inner == old) return;
    Vec2 position = mpInnerContainer->getPosition();
    // Keep the top edge where it was: vertical content grows downwards.
    position.y += old.height - inner.height;
    // The size goes in before the clamp, because clampPosition works out its limits from the
    // container's current size. Growing from 300 to 400 in a view of 100 turns the top position
    // -200 into -300, which is valid only with the new size.
    mpInnerContainer->setContentSize(inner);
    moveInnerContainerTo(clampPosition(position));
}

const Size& ScrollView::getInnerContainerSize() const { return mpInnerContainer->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { moveInnerContainerTo(position); }

const Vec2& ScrollView::getInnerContainerPosition() const { return mpInnerContainer->getPosition(); }

void ScrollView::addEventListener(const EventCallback& callback) {
    // Replacing the callback while it runs would destroy the function object being executed. The
    // new one waits until the outermost dispatchEvent returns; of several set meanwhile, the last
    // wins.
    if (mIsDispatching) {
        mPendingCallback = callback;
        mHasPendingCallback = true;
        return;
    }
    mEventCallback = callback;
}

bool ScrollView::isScrollBarShown() const {
    if (!mIsScrollBarEnabled) return false;
    if (!mIsScrollBarAutoHide) return true;
    // mLastMoveTime starts far in the past, so a bar with auto-hide is not shown before the first
    // move.
    return mIsScrolling || mIsTouching || (mTime - mLastMoveTime) < mScrollBarAutoHideTime;
}

// --- geometry ---

bool ScrollView::isHorizontalMovable() const {
    return mDirection == Direction::HORIZONTAL || mDirection == Direction::BOTH;
}

bool ScrollView::isVerticalMovable() const {
    return mDirection == Direction::VERTICAL || mDirection == Direction::BOTH;
}

// A view 100 high over a container 300 high gives -200, the position that shows the top end. An
// axis on which the container is no larger than the view gives 0 and has no room to scroll.
Vec2 ScrollView::getMinPosition() const {
    const Size& inner = mpInnerContainer->getContentSize();
    return Vec2(std::min(0.0f, mContentSize.width - inner.width),
                std::min(0.0f, mContentSize.height - inner.height));
}

Vec2 ScrollView::getMaxPosition() const { return Vec2::ZERO; }

Vec2 ScrollView::clampPosition(const Vec2& position) const {
    Vec2 low = getMinPosition();
    Vec2 high = getMaxPosition();
    return Vec2(std::max(low.x, std::min(high.x, position.x)), std::max(low.y, std::min(high.y, position.y)));
}

bool ScrollView::isOutOfBoundary() const {
    Vec2 position = getInnerContainerPosition();
    Vec2 clamped = clampPosition(position);
    return std::fabs(position.x - clamped.x) > EPSILON || std::fabs(position.y - clamped.y) > EPSILON;
}

// Percentages outside 0..100 are clamped. With a lowest position of -200 on both axes, 25 percent
// gives x = -50 and y = -150.
Vec2 ScrollView::getPositionForPercent(const Vec2& percent) const {
    Vec2 low = getMinPosition();
    float px = std::max(0.0f, std::min(100.0f, percent.x)) / 100.0f;
    float py = std::max(0.0f, std::min(100.0f, percent.y)) / 100.0f;
    // 0 percent is the left end (x at its highest) and the top end (y at
    // its lowest).
    return Vec2(low.x * px, low.y * (1.0f - py));
}

// Movable axes are not clamped here, since drags and flicks may pass an end; callers that must
// stay inside clamp first. A target equal to the current position reports nothing.
void ScrollView::moveInnerContainerTo(const Vec2& target) {
    Vec2 position = target;
    const Vec2& current = mpInnerContainer->getPosition();
    if (!isHorizontalMovable()) position.x = clampPosition(current).x;
    if (!isVerticalMovable()) position.y = clampPosition(current).y;
    // A copy, because current refers to the container's own position and may change with
    // setPosition below; the end checks need the old value.
    Vec2 previous = current;
    if (position == previous) return;
    mpInnerContainer->setPosition(position);
    mLastMoveTime = mTime;
    // The callback may drop the last outside reference to this view, and members are still read
    // after it.
    retain();
    dispatchEvent(EventType::CONTAINER_MOVED);
    Vec2 low = getMinPosition();
    Vec2 high = getMaxPosition();
    if (isHorizontalMovable()) {
        // An end is reported only on arrival, not while resting on it or moving beyond it. With a
        // lowest y of -200, going from -190 to -200 sends SCROLL_TO_TOP, and going on to -210 does
        // not send it again.
        if (position.x >= high.x && previous.x < high.x) dispatchEvent(EventType::SCROLL_TO_LEFT);
        if (position.x <= low.x && previous.x > low.x) dispatchEvent(EventType::SCROLL_TO_RIGHT);
    }
    if (isVerticalMovable()) {
        if (position.y <= low.y && previous.y > low.y) dispatchEvent(EventType::SCROLL_TO_TOP);
        if (position.y >= high.y && previous.y < high.y) dispatchEvent(EventType::SCROLL_TO_BOTTOM);
    }
    release();
}

// --- jumps and scrolls ---

void ScrollView::jumpToTop() { jumpToPercentVertical(0.0f); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100.0f); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0.0f); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100.0f); }

void ScrollView::jumpToPercentVertical(float percent) {
    // A scroll still running would overwrite the jumped position on the next update.
    stopAutoScroll();
    Vec2 target = getPositionForPercent(Vec2(0.0f, percent));
    // Only y comes from the percent; x stays as it is, and the zero passed for it above is
    // discarded.
    moveInnerContainerTo(Vec2(getInnerContainerPosition().x, target.y));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    Vec2 target = getPositionForPercent(Vec2(percent, 0.0f));
    moveInnerContainerTo(Vec2(target.x, getInnerContainerPosition().y));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    stopAutoScroll();
    moveInnerContainerTo(getPositionForPercent(percent));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToPercentVertical(0.0f, seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100.0f, seconds, attenuated);
}
void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    scrollToPercentHorizontal(0.0f, seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
    scrollToPercentHorizontal(100.0f, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    Vec2 target = getPositionForPercent(Vec2(0.0f, percent));
    startAutoScroll(Vec2(getInnerContainerPosition().x, target.y), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    Vec2 target = getPositionForPercent(Vec2(percent, 0.0f));
    startAutoScroll(Vec2(target.x, getInnerContainerPosition().y), seconds, attenuated);
}

// Begins a timed move from the current position, replacing one in progress. The destination is not
// clamped, so a flick can aim past an end. Zero or negative seconds move at once without
// AUTOSCROLL_ENDED, which also keeps update from dividing by a zero duration.
void ScrollView::startAutoScroll(const Vec2& destination, float seconds, bool attenuated) {
    mIsBouncingBack = false;
    if (seconds <= 0.0f) {
        mIsAutoScrolling = false;
        moveInnerContainerTo(destination);
        return;
    }
    mIsAutoScrolling = true;
    mIsAutoScrollAttenuated = attenuated;
    mAutoScrollStart = getInnerContainerPosition();
    mAutoScrollDestination = destination;
    mAutoScrollDuration = seconds;
    mAutoScrollElapsed = 0.0f;
    // A flick after a drag, or a bounce after a flick, continues the same scroll and sends no
    // second SCROLLING_BEGAN.
    if (!mIsScrolling) {
        mIsScrolling = true;
        dispatchEvent(EventType::SCROLLING_BEGAN);
    }
}

void ScrollView::startBounceBack() {
    startAutoScroll(clampPosition(getInnerContainerPosition()), BOUNCE_BACK_SECONDS, true);
    // Set after startAutoScroll, which clears the flag.
    mIsBouncingBack = true;
}

// Halts the motion where it is and sends no event. mIsScrolling is left alone, so a press that
// catches a moving container can still end the scroll properly on release.
void ScrollView::stopAutoScroll() {
    mIsAutoScrolling = false;
    mIsBouncingBack = false;
}

void ScrollView::finishScrolling() {
    // Ensures SCROLLING_ENDED is sent only for a scroll that had begun; a plain tap reports
    // nothing.
    if (!mIsScrolling) return;
    mIsScrolling = false;
    dispatchEvent(EventType::SCROLLING_ENDED);
}

// --- touches ---

// The touch callback run by the widget part may remove this view: it is kept
// alive to the end of each call, and a view taken off the screen neither
// scrolls nor reports scrolling any more.

bool ScrollView::onTouchBegan(Touch* touch) {
    retain();
    bool claimed = Layout::onTouchBegan(touch);
    if (claimed && isRunning()) handlePressLogic(touch);
    release();
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch) {
    retain();
    Layout::onTouchMoved(touch);
    if (isRunning()) handleMoveLogic(touch);
    release();
}

void ScrollView::onTouchEnded(Touch* touch) {
    retain();
    Layout::onTouchEnded(touch);
    if (isRunning()) {
        handleReleaseLogic(touch);
    } else {
        mIsTouching = false;
    }
    release();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    retain();
    Layout::onTouchCancelled(touch);
    if (isRunning()) {
        handleReleaseLogic(touch);
    } else {
        mIsTouching = false;
    }
    release();
}

// Handles touches claimed by a widget inside the view. The press already stops a running scroll,
// but the container follows the finger only once the touch is more than CHILD_FOCUS_CANCEL_OFFSET
// from where it began, in any direction. From then on mIsChildDragging keeps the touch scrolling
// even if the finger returns to its start.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!mIsEnabled || !isAncestorsEnabled()) return;
    switch (type) {
        case TouchEventType::BEGAN:
            mIsChildDragging = false;
            handlePressLogic(touch);
            break;
        case TouchEventType::MOVED:
            // A child keeps a touch that stays put; one that drags scrolls.
            if (!mIsChildDragging && (touch->getLocation() - sender->getTouchBeganPosition()).length() >
                                         CHILD_FOCUS_CANCEL_OFFSET) {
                mIsChildDragging = true;
                sender->releaseTouchToAncestor();
            }
            if (mIsChildDragging) handleMoveLogic(touch);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleReleaseLogic(touch);
            break;
    }
}

void ScrollView::handlePressLogic(Touch* touch) {
    stopAutoScroll();
    mIsTouching = true;
    // Samples of the previous touch must not add to this one's flick speed. Resetting both values
    // also keeps the filled slots at 0 to count - 1, as the loop at release expects.
    mMoveSampleCount = 0;
    mMoveSampleNext = 0;
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (!mIsTouching) return;
    Vec2 delta = touch->getDelta();
    // Movement along a locked axis is dropped before sampling, so it cannot add to the flick
    // speed. A purely sideways drag on a vertical view starts no scroll.
    if (!isHorizontalMovable()) delta.x = 0.0f;
    if (!isVerticalMovable()) delta.y = 0.0f;
    if (delta == Vec2::ZERO) return;

    mMoveDisplacements[mMoveSampleNext] = delta;
    mMoveTimes[mMoveSampleNext] = mTime;
    // A ring buffer: after the last slot, index 4, the next sample overwrites the oldest at 0.
    mMoveSampleNext = (mMoveSampleNext + 1) % MOVE_SAMPLES;
    mMoveSampleCount = std::min(mMoveSampleCount + 1, MOVE_SAMPLES);

    Vec2 position = getInnerContainerPosition();
    Vec2 target = position + delta;
    if (mIsBounceEnabled) {
        // Past an end the container follows the finger reluctantly.
        Vec2 clamped = clampPosition(position);
        // The reduced share applies when the container is already outside or when this step would
        // take it outside. From 0 a step of 10 moves it by 5. Each axis is judged separately.
        if (position.x != clamped.x || clampPosition(target).x != target.x)
            delta.x *= OUT_OF_BOUNDARY_DRAG_FACTOR;
        if (position.y != clamped.y || clampPosition(target).y != target.y)
            delta.y *= OUT_OF_BOUNDARY_DRAG_FACTOR;
        target = position + delta;
    } else {
        target = clampPosition(target);
    }
    if (!mIsScrolling) {
        mIsScrolling = true;
        dispatchEvent(EventType::SCROLLING_BEGAN);
    }
    moveInnerContainerTo(target);
    dispatchEvent(EventType::SCROLLING);
}

void ScrollView::handleReleaseLogic(Touch* touch) {
    if (!mIsTouching) return;
    mIsTouching = false;
    // Springing back comes before inertia: a container released outside its limits returns,
    // however fast the finger was.
    if (mIsBounceEnabled && isOutOfBoundary()) {
        startBounceBack();
        return;
    }
    if (mIsInertiaEnabled && mMoveSampleCount > 0) {
        Vec2 total;
        float oldest = mTime;
        for (int i = 0; i < mMoveSampleCount; ++i) {
            // If the finger rested longer than the window before lifting, all samples are skipped,
            // the total stays zero and no flick starts.
            if (mTime - mMoveTimes[i] > FLICK_WINDOW) continue;
            total += mMoveDisplacements[i];
            oldest = std::min(oldest, mMoveTimes[i]);
        }
        // Moves within one frame are spread over at least one frame.
        float seconds = std::max(mTime - oldest, 1.0f / 60.0f);
        Vec2 velocity = total * (1.0f / seconds);
        float speed = velocity.length();
        if (speed > MAX_FLICK_SPEED) velocity = velocity * (MAX_FLICK_SPEED / speed);
        if (speed > MIN_FLICK_SPEED) {
            // An ease-out cubic over the time starts at the flick's speed.
            Vec2 destination = getInnerContainerPosition() + velocity * (INERTIA_SECONDS / 3.0f);
            if (!mIsBounceEnabled) destination = clampPosition(destination);
            startAutoScroll(destination, INERTIA_SECONDS, true);
            return;
        }
    }
    // When onScrollStopped starts a new scroll, SCROLLING_ENDED waits until that one comes to
    // rest.
    if (!onScrollStopped()) finishScrolling();
}

// --- frame step ---

void ScrollView::onEnter() {
    Layout::onEnter();
    // Updates are needed even while nothing scrolls: mTime advances only there, and both the flick
    // samples and the bar's auto-hide measure against it.
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    mTime += dt;
    if (!mIsAutoScrolling) return;
    retain();
    mAutoScrollElapsed += dt;
    float t = std::min(1.0f, mAutoScrollElapsed / mAutoScrollDuration);
    float f = mIsAutoScrollAttenuated ? easeOutCubic(t) : t;
    Vec2 position = mAutoScrollStart + (mAutoScrollDestination - mAutoScrollStart) * f;
    // Lands exactly on the destination, free of rounding from the interpolation.
    if (t >= 1.0f) position = mAutoScrollDestination;
    // Read before the events below, whose callback may stop this scroll or start another and so
    // change the flag.
    bool wasBouncingBack = mIsBouncingBack;
    moveInnerContainerTo(position);
    dispatchEvent(EventType::SCROLLING);
    // mIsAutoScrolling is checked again because the callback may have stopped the scroll. A bounce
    // back is excluded since it passes through positions outside the limits itself and would
    // otherwise restart on each frame.
    if (mIsAutoScrolling && !mIsBouncingBack && mIsBounceEnabled && !mIsTouching && isOutOfBoundary() &&
        t < 1.0f) {
        // A flick that runs past an end springs back from there.
        startBounceBack();
    } else if (mIsAutoScrolling && t >= 1.0f) {
        mIsAutoScrolling = false;
        mIsBouncingBack = false;
        if (wasBouncingBack) {
            // The bounce began where the container was outside, so its start tells which end was
            // passed: with a lowest y of -200, a start of -230 means the top. It is copied because
            // a callback may start another scroll and overwrite the member.
            Vec2 start = mAutoScrollStart;
            if (start.x > 0.0f) dispatchEvent(EventType::BOUNCE_LEFT);
            if (start.x < getMinPosition().x) dispatchEvent(EventType::BOUNCE_RIGHT);
            if (start.y < getMinPosition().y) dispatchEvent(EventType::BOUNCE_TOP);
            if (start.y > 0.0f) dispatchEvent(EventType::BOUNCE_BOTTOM);
        }
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        // A callback may have begun a new scroll or a touch may be down; in either case the
        // scrolling goes on and is not ended here.
        if (!mIsAutoScrolling && !mIsTouching && !onScrollStopped()) finishScrolling();
    }
    release();
}

void ScrollView::dispatchEvent(EventType type) {
    if (!mEventCallback) return;
    // Callbacks can cause further events, for instance by jumping the view. Restoring the earlier
    // value keeps the flag set until the outermost call is done, and only that call swaps in a
    // pending callback.
    bool nested = mIsDispatching;
    mIsDispatching = true;
    mEventCallback(this, type);
    mIsDispatching = nested;
    if (!nested && mHasPendingCallback) {
        mHasPendingCallback = false;
        mEventCallback = mPendingCallback;
        mPendingCallback = nullptr;
    }
}

// --- children ---

void ScrollView::addChild(Node* child) { mpInnerContainer->addChild(child); }

void ScrollView::addChild(Node* child, int localZOrder) { mpInnerContainer->addChild(child, localZOrder); }

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    mpInnerContainer->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The view's code uses the container throughout, so it cannot be removed through this method.
    if (child == mpInnerContainer) return;
    if (child != nullptr && child->getParent() == mpInnerContainer) {
        mpInnerContainer->removeChild(child, cleanup);
        return;
    }
    Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    mpInnerContainer->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // The container does not exist until init creates it, and a size change may come earlier.
    if (mpInnerContainer == nullptr) return;
    const Size& inner = mpInnerContainer->getContentSize();
    setInnerContainerSize(
        Size(std::max(inner.width, mContentSize.width), std::max(inner.height, mContentSize.height)));
    // Needed even when the container's size stays the same, because the limits depend on the view
    // too. If the view grows from 100 to 150 over a container of 300, the lowest y rises from -200
    // to -150 and a container at -200 must follow.
    moveInnerContainerTo(clampPosition(getInnerContainerPosition()));
}

// --- drawing ---

void ScrollView::visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    if (!mIsVisible) return;
    Layout::visit(list, parentTransform, parentOpacity);
    if (isScrollBarShown()) {
        drawScrollBars(list, parentTransform.concat(getDrawnTransform()), getDrawnOpacity());
    }
}

// Draws a thumb for each movable axis, in the view's own coordinates and not the container's, so
// it does not scroll away. For a view 100 high over 400 the thumb is 25 long with 75 to travel: at
// y = -300, the top, it covers 75 to 100, and at y = 0 it covers 0 to 25.
void ScrollView::drawScrollBars(DrawList& list, const AffineTransform& transform, uint8_t opacity) {
    const Size& inner = mpInnerContainer->getContentSize();
    const Vec2& position = mpInnerContainer->getPosition();
    const Color4B color(mScrollBarColor.r, mScrollBarColor.g, mScrollBarColor.b,
                        static_cast<uint8_t>(mScrollBarOpacity * opacity / 255));
    if (isVerticalMovable() && inner.height > 0.0f) {
        // Along the right edge; the thumb's share is the visible share.
        float length = std::max(mScrollBarWidth, mContentSize.height * mContentSize.height / inner.height);
        float travel = mContentSize.height - length;
        float range = inner.height - mContentSize.height;
        // Clamped to 0..1 so that the thumb stops at its end while the container is dragged past
        // its own; with nothing to scroll it stays at the top.
        float fromTop =
            range > 0.0f ? std::max(0.0f, std::min(1.0f, (position.y - getMinPosition().y) / range)) : 0.0f;
        float top = mContentSize.height - travel * fromTop;
        DrawCommand& command = list.add(DrawCommand::Kind::RECT);
        DrawList::setQuad(command, transform,
                          Rect(mContentSize.width - mScrollBarWidth, top - length, mScrollBarWidth, length));
        command.color = color;
    }
    if (isHorizontalMovable() && inner.width > 0.0f) {
        float length = std::max(mScrollBarWidth, mContentSize.width * mContentSize.width / inner.width);
        float travel = mContentSize.width - length;
        float range = inner.width - mContentSize.width;
        // x runs from 0 at the left to -range at the right, hence the sign change: -150 with a
        // range of 300 gives 0.5.
        float fromLeft = range > 0.0f ? std::max(0.0f, std::min(1.0f, -position.x / range)) : 0.0f;
        DrawCommand& command = list.add(DrawCommand::Kind::RECT);
        DrawList::setQuad(command, transform, Rect(travel * fromLeft, 0.0f, length, mScrollBarWidth));
        command.color = color;
    }
}

}  // namespace Engine
