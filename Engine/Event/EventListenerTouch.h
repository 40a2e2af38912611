#pragma once

#include <functional>

#include "Engine/Base/Ref.h"

namespace Engine {

class Node;
class Touch;

// A touch listener bound to a node. The dispatcher offers a new touch to the
// listeners front to back in drawing order; the first whose onTouchBegan
// returns true receives the rest of the touch, and when it swallows, the
// listeners behind it get nothing.
class EventListenerTouch : public Ref {
public:
    static EventListenerTouch* create();

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { mIsSwallow = swallow; }
    bool isSwallowTouches() const { return mIsSwallow; }
    void setEnabled(bool enabled) { mIsEnabled = enabled; }
    bool isEnabled() const { return mIsEnabled; }
    Node* getNode() const { return mpNode; }

private:
    EventListenerTouch() = default;
    bool mIsSwallow = true;
    bool mIsEnabled = true;
    Node* mpNode = nullptr;
    friend class EventDispatcher;
};

}  // namespace Engine
