/*
 * Turns raw touches into the pressed state and callbacks of a widget. A touch listener forwards
 * each phase to the onTouch methods, which update the highlight, show the phase to the ancestor
 * widgets through interceptTouchEvent, and then tell the widget's own callback. During that middle
 * step an ancestor can call releaseTouchToAncestor, after which the touch can only finish as
 * cancelled. The size-following flag used by subclasses is also handled here.
 */
#include "Engine/Widget/Widget.h"

#include "Engine/Event/EventListenerTouch.h"
#include "Engine/Event/Touch.h"
#include "Engine/Scene/Director.h"

namespace Engine {

Widget* Widget::create() { return Engine::initAndAutorelease(new Widget()); }

bool Widget::init() {
    if (!Node::init()) return false;
    mAnchorPoint = Vec2(0.5f, 0.5f);
    mIsCascadeOpacity = true;
    return true;
}

// The listener's lambdas capture this, so it must leave the dispatcher before the widget is gone.
Widget::~Widget() {
    if (mpTouchListener != nullptr) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(mpTouchListener);
        mpTouchListener = nullptr;
    }
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == mIsTouchEnabled) return;
    mIsTouchEnabled = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled) {
        mpTouchListener = EventListenerTouch::create();
        mpTouchListener->setSwallowTouches(mIsSwallowTouches);
        // The dispatcher drops the listener when this node is destroyed, so
        // the raw pointer never outlives the widget.
        mpTouchListener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
        mpTouchListener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
        mpTouchListener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
        mpTouchListener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
        dispatcher->addEventListenerWithSceneGraphPriority(mpTouchListener, this);
    } else if (mpTouchListener != nullptr) {
        dispatcher->removeEventListener(mpTouchListener);
        mpTouchListener = nullptr;
        mIsHighlighted = false;
    }
}

void Widget::setEnabled(bool enabled) {
    if (enabled == mIsEnabled) return;
    mIsEnabled = enabled;
    // Cleared directly rather than through setHighlighted, so the hook below runs once, with both
    // flags already up to date.
    if (!enabled) mIsHighlighted = false;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == mIsHighlighted) return;
    mIsHighlighted = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    mIsSwallowTouches = swallow;
    if (mpTouchListener != nullptr) mpTouchListener->setSwallowTouches(swallow);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    mIsIgnoreSize = ignore;
    updateSizeFromRenderer();
}

// With the flag off this does nothing, which lets setters call it freely without overwriting a
// fixed size.
void Widget::updateSizeFromRenderer() {
    if (mIsIgnoreSize) setContentSize(getVirtualRendererSize());
}

// The point is brought into the node's own space, where the rectangle starts at zero whatever the
// node's position in the scene.
bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, mContentSize).containsPoint(local);
}

// The walk starts at the parent, so the widget's own clipping does not count. Plain nodes in
// between are stepped over without ending the search.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* node = mpParent; node != nullptr; node = node->getParent()) {
        Widget* widget = dynamic_cast<Widget*>(node);
        if (widget != nullptr && widget->isClippingEnabled() && !widget->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Looks at the ancestors only, while isAncestorsVisible includes the widget itself; that is why
// onTouchBegan tests mIsEnabled separately.
bool Widget::isAncestorsEnabled() const {
    for (Widget* widget = getWidgetParent(); widget != nullptr; widget = widget->getWidgetParent()) {
        if (!widget->isEnabled()) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* node = mpParent; node != nullptr; node = node->getParent()) {
        if (Widget* widget = dynamic_cast<Widget*>(node)) return widget;
    }
    return nullptr;
}

// Returning false declines the touch before any state has changed. The takeover flag is reset here
// because it belongs to a single touch.
bool Widget::onTouchBegan(Touch* touch) {
    if (!mIsEnabled || !isAncestorsVisible() || !isAncestorsEnabled()) return false;
    const Vec2& location = touch->getLocation();
    if (!hitTest(location) || !isClippingParentContainsPoint(location)) return false;
    mTouchBeganPosition = location;
    mIsTouchTakenOver = false;
    // Keep the widget alive while callbacks run; a callback may remove it.
    retain();
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    dispatchTouchEvent(TouchEventType::BEGAN);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    mTouchMovePosition = touch->getLocation();
    retain();
    // Sliding off the widget drops the highlight and sliding back restores it, unless an ancestor
    // has taken the touch; then it stays off until the next touch.
    if (!mIsTouchTakenOver) setHighlighted(mIsEnabled && hitTest(mTouchMovePosition));
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    dispatchTouchEvent(TouchEventType::MOVED);
    release();
}

void Widget::onTouchEnded(Touch* touch) {
    mTouchEndPosition = touch->getLocation();
    retain();
    // Ancestors see the end first, since one may still take the touch over here. The highlight is
    // read after that and before it is cleared, so the callback gets ENDED only for a release on a
    // widget that is still pressed, and CANCELED otherwise.
    propagateTouchEvent(TouchEventType::ENDED, this, touch);
    bool wasHighlighted = mIsHighlighted && !mIsTouchTakenOver;
    setHighlighted(false);
    mIsTouchTakenOver = false;
    dispatchTouchEvent(wasHighlighted ? TouchEventType::ENDED : TouchEventType::CANCELED);
    release();
}

void Widget::onTouchCancelled(Touch* touch) {
    retain();
    propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    mIsTouchTakenOver = false;
    dispatchTouchEvent(TouchEventType::CANCELED);
    release();
}

// Passes the original sender along unchanged, so an ancestor further up knows which widget to
// release.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

// Sends no callback by itself: the widget still receives the remaining phases, and onTouchEnded
// turns the final one into CANCELED.
void Widget::releaseTouchToAncestor() {
    mIsTouchTakenOver = true;
    setHighlighted(false);
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!mIsPropagateTouchEvents) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (!mTouchCallback) return;
    // Copy: the callback may replace itself.
    TouchCallback callback = mTouchCallback;
    callback(this, type);
}

}  // namespace Engine
