#pragma once

#include <vector>

#include "Engine/Base/Types.h"
#include "Engine/Event/Touch.h"

namespace Engine {

class EventListenerTouch;
class Node;

// Routes the single touch to node listeners. Only listeners whose node is in
// the running scene and not paused take part; their order is the reverse of
// drawing order (what is drawn last is touched first).
class EventDispatcher {
public:
    // Retains the listener until it is removed or its node is destroyed.
    void addEventListenerWithSceneGraphPriority(EventListenerTouch* listener, Node* node);
    void removeEventListener(EventListenerTouch* listener);
    // Removes the node's own listeners (and its subtree's when recursive).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    bool hasEventListenersForTarget(const Node* node) const;
    void removeAllEventListeners();

    // Entry points for hosts, in design coordinates.
    void dispatchTouchBegan(const Vec2& location);
    void dispatchTouchMoved(const Vec2& location);
    void dispatchTouchEnded(const Vec2& location);
    void dispatchTouchCancelled();
    bool isTouchActive() const { return mIsTouchActive; }

private:
    void collectInDrawingOrder(Node* node, std::vector<Node*>& out);
    void forEachClaimer(void (*deliver)(EventListenerTouch*, Touch*));
    void finishTouch();

    std::vector<EventListenerTouch*> mListeners;
    std::vector<EventListenerTouch*> mClaimers;
    std::vector<Node*> mOrderScratch;
    std::vector<EventListenerTouch*> mCandidateScratch;
    Touch mTouch;
    bool mIsTouchActive = false;
};

}  // namespace Engine
