#pragma once

#include <functional>
#include <string>

#include "Engine/Widget/Layout.h"

namespace Engine {

// A clipping frame over a larger inner container that the player drags.
// Children added to the view go into the inner container. A flick keeps the
// container moving (inertia); past an end it springs back (bounce). All
// motion runs on the frame clock. Every move of the container is reported as
// CONTAINER_MOVED.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // Drag distance after which a touch begun on a child scrolls the view.
    static constexpr float CHILD_FOCUS_CANCEL_OFFSET = 15.0f;

    static ScrollView* create();
    bool init() override;
    ~ScrollView() override;
    std::string getDescription() const override { return "ScrollView"; }

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return mDirection; }
    Layout* getInnerContainer() const { return mpInnerContainer; }
    // Never smaller than the view; a vertical view keeps its top in place.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    // Replaces the view's scroll-event callback.
    void addEventListener(const EventCallback& callback);

    void setBounceEnabled(bool enabled) { mIsBounceEnabled = enabled; }
    bool isBounceEnabled() const { return mIsBounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { mIsInertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return mIsInertiaEnabled; }

    void setScrollBarEnabled(bool enabled) { mIsScrollBarEnabled = enabled; }
    bool isScrollBarEnabled() const { return mIsScrollBarEnabled; }
    void setScrollBarWidth(float width) { mScrollBarWidth = width; }
    float getScrollBarWidth() const { return mScrollBarWidth; }
    void setScrollBarColor(const Color3B& color) { mScrollBarColor = color; }
    const Color3B& getScrollBarColor() const { return mScrollBarColor; }
    void setScrollBarOpacity(uint8_t opacity) { mScrollBarOpacity = opacity; }
    uint8_t getScrollBarOpacity() const { return mScrollBarOpacity; }
    // With auto-hide the bar shows only while scrolling and shortly after.
    void setScrollBarAutoHideEnabled(bool enabled) { mIsScrollBarAutoHide = enabled; }
    bool isScrollBarAutoHideEnabled() const { return mIsScrollBarAutoHide; }
    void setScrollBarAutoHideTime(float seconds) { mScrollBarAutoHideTime = seconds; }
    float getScrollBarAutoHideTime() const { return mScrollBarAutoHideTime; }
    // Whether the bar is drawn now.
    bool isScrollBarShown() const;

    // Jumps move the container at once (percent 0 is the top / left end).
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    // Animated scrolls over the given seconds; attenuated ones slow down
    // towards the end.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const { return mIsAutoScrolling; }
    // A drag or an automatic scroll is going on.
    bool isScrolling() const { return mIsScrolling; }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void onEnter() override;
    void update(float dt) override;
    void visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity) override;

protected:
    ScrollView() = default;
    void onSizeChanged() override;

    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    // Called when the container comes to rest after a drag or a scroll; a
    // list view snaps here. Returns true when it started a new scroll.
    virtual bool onScrollStopped() { return false; }

    bool isHorizontalMovable() const;
    bool isVerticalMovable() const;
    // Lowest and highest container positions that show no space past an end.
    Vec2 getMinPosition() const;
    Vec2 getMaxPosition() const;
    Vec2 clampPosition(const Vec2& position) const;
    bool isOutOfBoundary() const;
    Vec2 getPositionForPercent(const Vec2& percent) const;
    // Moves the container to the position and reports it.
    void moveInnerContainerTo(const Vec2& position);
    void startAutoScroll(const Vec2& destination, float seconds, bool attenuated);
    void startBounceBack();
    void finishScrolling();
    void dispatchEvent(EventType type);
    void drawScrollBars(DrawList& list, const AffineTransform& transform, uint8_t opacity);

    Layout* mpInnerContainer = nullptr;
    Direction mDirection = Direction::VERTICAL;
    bool mIsBounceEnabled = true;
    bool mIsInertiaEnabled = true;

    EventCallback mEventCallback;
    EventCallback mPendingCallback;
    bool mIsDispatching = false;
    bool mHasPendingCallback = false;

    // Frame clock of the view, for touch speeds and the bar's auto-hide.
    float mTime = 0.0f;
    bool mIsTouching = false;
    bool mIsChildDragging = false;
    bool mIsScrolling = false;
    // Recent touch moves for the flick speed: displacement and when.
    static constexpr int MOVE_SAMPLES = 5;
    Vec2 mMoveDisplacements[MOVE_SAMPLES];
    float mMoveTimes[MOVE_SAMPLES] = {};
    int mMoveSampleCount = 0;
    int mMoveSampleNext = 0;

    bool mIsAutoScrolling = false;
    bool mIsAutoScrollAttenuated = false;
    bool mIsBouncingBack = false;
    Vec2 mAutoScrollStart;
    Vec2 mAutoScrollDestination;
    float mAutoScrollDuration = 0.0f;
    float mAutoScrollElapsed = 0.0f;

    bool mIsScrollBarEnabled = true;
    float mScrollBarWidth = 8.0f;
    Color3B mScrollBarColor{52, 65, 87};
    uint8_t mScrollBarOpacity = 100;
    bool mIsScrollBarAutoHide = true;
    float mScrollBarAutoHideTime = 0.2f;
    float mLastMoveTime = -1000.0f;
};

}  // namespace Engine
