#pragma once

#include <functional>
#include <string>

#include "Engine/Scene/Node.h"

namespace Engine {

class EventListenerTouch;
class Touch;

// A node that can take touches. A widget with touches enabled claims a touch
// that begins inside its drawn rectangle (and inside every clipping ancestor)
// while it and its ancestors are visible and enabled, and reports the phases
// to its one touch-event callback.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;
    std::string getDescription() const override { return "Widget"; }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return mIsTouchEnabled; }
    // A disabled widget takes no touch and shows its disabled look.
    void setEnabled(bool enabled);
    bool isEnabled() const { return mIsEnabled; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return mIsHighlighted; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return mIsSwallowTouches; }
    // Whether touches this widget claims are shown to the enclosing scroll
    // view, which may take them over to scroll.
    void setPropagateTouchEvents(bool propagate) { mIsPropagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return mIsPropagateTouchEvents; }

    // Replaces the widget's touch-event callback; an empty one removes it.
    void addTouchEventListener(const TouchCallback& callback) { mTouchCallback = callback; }
    const TouchCallback& getTouchEventListener() const { return mTouchCallback; }

    // With ignore on, the size follows the widget's picture or text.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return mIsIgnoreSize; }
    // The natural size of what the widget draws (zero for a plain widget).
    virtual Size getVirtualRendererSize() const { return Size::ZERO; }

    // Whether the world point lies in the widget's drawn rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    virtual bool isClippingEnabled() const { return false; }
    bool isAncestorsVisible() const;
    bool isAncestorsEnabled() const;

    const Vec2& getTouchBeganPosition() const { return mTouchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return mTouchMovePosition; }
    const Vec2& getTouchEndPosition() const { return mTouchEndPosition; }

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // Called on the ancestors of a widget that claimed a touch; a scroll view
    // uses it to scroll when the touch drags. The default passes it up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // An ancestor took the touch over: the widget stops being pressed and
    // its touch ends as cancelled.
    void releaseTouchToAncestor();

    // The nearest ancestor that is a widget.
    Widget* getWidgetParent() const;

protected:
    Widget() = default;
    // Hook for the looks that follow the pressed / enabled state.
    virtual void onPressStateChanged() {}
    void updateSizeFromRenderer();
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void dispatchTouchEvent(TouchEventType type);

    bool mIsTouchEnabled = false;
    bool mIsEnabled = true;
    bool mIsHighlighted = false;
    bool mIsSwallowTouches = true;
    bool mIsPropagateTouchEvents = true;
    bool mIsIgnoreSize = false;
    bool mIsTouchTakenOver = false;
    EventListenerTouch* mpTouchListener = nullptr;
    TouchCallback mTouchCallback;
    Vec2 mTouchBeganPosition;
    Vec2 mTouchMovePosition;
    Vec2 mTouchEndPosition;
};

}  // namespace Engine
