/*
 * Feeds touches through the director's dispatcher to square pads and compares the phases each pad
 * recorded. attach() builds a node with a touch listener tied to it, and tap() sends began, moved
 * and ended at one point. The phase numbers are 0 began, 1 moved, 2 ended and 3 cancelled, so a
 * claimed tap reads 0, 1, 2 and an unclaimed one leaves the list empty.
 */
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Event/EventListenerTouch.h"
#include "Engine/Scene/Node.h"
#include "Support/EngineFixture.h"

using namespace Engine;

namespace {
// A square node that claims touches inside it and records the phases.
struct Pad {
    Node* node;
    std::vector<int> phases;
};

void attach(Pad& pad, Node* parent, const Rect& rect, int z = 0) {
    pad.node = Node::create();
    pad.node->setContentSize(rect.size);
    pad.node->setPosition(rect.origin);
    parent->addChild(pad.node, z);
    EventListenerTouch* listener = EventListenerTouch::create();
    // The callbacks keep this bare pointer, so the pad must outlive every touch sent to its
    // listener.
    Pad* p = &pad;
    listener->onTouchBegan = [p](Touch* t) {
        Vec2 local = p->node->convertToNodeSpace(t->getLocation());
        Size s = p->node->getContentSize();
        // Points on the border count as inside. Returning false declines the touch, which leaves
        // it for a pad further back.
        if (local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height) return false;
        p->phases.push_back(0);
        return true;
    };
    listener->onTouchMoved = [p](Touch*) { p->phases.push_back(1); };
    listener->onTouchEnded = [p](Touch*) { p->phases.push_back(2); };
    listener->onTouchCancelled = [p](Touch*) { p->phases.push_back(3); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, pad.node);
}
}  // namespace

class EventDispatcherTest : public EngineFixture {
protected:
    void tap(const Vec2& p) {
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();
        d->dispatchTouchBegan(p);
        d->dispatchTouchMoved(p);
        d->dispatchTouchEnded(p);
    }
};

TEST_F(EventDispatcherTest, DrawingOrderDecidesWhichOverlappingNodeGetsTheTouch) {
    Pad back, front;
    // The front pad is added first, so z order and not insertion order must decide.
    attach(front, mpScene, Rect(0, 0, 100, 100), 1);
    attach(back, mpScene, Rect(50, 50, 100, 100), 0);
    tap(Vec2(75, 75));
    EXPECT_EQ(front.phases, std::vector<int>({0, 1, 2}));
    EXPECT_TRUE(back.phases.empty());
    // Outside the front one, the back one takes it.
    tap(Vec2(140, 140));
    EXPECT_EQ(back.phases, std::vector<int>({0, 1, 2}));
}

TEST_F(EventDispatcherTest, HiddenOrPausedNodesGetNoTouch) {
    Pad hidden, paused;
    Node* panel = Node::create();
    mpScene->addChild(panel);
    attach(hidden, panel, Rect(0, 0, 100, 100));
    attach(paused, mpScene, Rect(200, 0, 100, 100));
    panel->setVisible(false);
    paused.node->pause();
    tap(Vec2(50, 50));
    tap(Vec2(250, 50));
    EXPECT_TRUE(hidden.phases.empty());
    EXPECT_TRUE(paused.phases.empty());
}

TEST_F(EventDispatcherTest, ClaimerRemovedMidTouchGetsNothingMore) {
    Pad pad;
    attach(pad, mpScene, Rect(0, 0, 100, 100));
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->dispatchTouchBegan(Vec2(10, 10));
    // The pad has claimed the touch by now; once its node is gone, the move and the end must add
    // nothing.
    pad.node->removeFromParent();
    d->dispatchTouchMoved(Vec2(12, 12));
    d->dispatchTouchEnded(Vec2(12, 12));
    EXPECT_EQ(pad.phases, std::vector<int>({0}));
    EXPECT_FALSE(d->isTouchActive());
}
