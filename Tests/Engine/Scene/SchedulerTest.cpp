/*
 * Checks timers that nodes schedule with the engine's scheduler: how often they fire, and what
 * happens when one callback destroys another target. Callbacks write to local counters by
 * reference, which are read after advance() has stepped the frames.
 */
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scheduler.h"
#include "Support/EngineFixture.h"

using namespace Engine;

class SchedulerTest : public EngineFixture {};

TEST_F(SchedulerTest, OnceRepeatAndIntervalTimers) {
    Node* node = Node::create();
    mpScene->addChild(node);
    int once = 0, every = 0, limited = 0;
    node->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    node->schedule([&](float) { ++every; }, 0.0f, "every");
    // The 2 counts repeats after the first call, hence three calls in all. Interval 0 above means
    // once a frame, and the fixture steps 30 frames a second.
    node->schedule([&](float) { ++limited; }, 0.1f, 2, 0.0f, "limited");
    advance(1.0f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 30);
    EXPECT_EQ(limited, 3);
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_TRUE(node->isScheduled("every"));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleAndDestroyOtherTargets) {
    Node* a = Node::create();
    Node* b = Node::create();
    mpScene->addChild(a);
    mpScene->addChild(b);
    int bCalls = 0;
    // b is gone after the first frame: the callback must not touch it again.
    Node* victim = b;
    // This timer is scheduled before b's, so it removes b within the first frame, before b's own
    // timer gets its turn.
    a->schedule(
        [&](float) {
            if (victim == nullptr) return;
            victim->removeFromParent();
            victim = nullptr;
        },
        0.0f, "kill");
    b->schedule([&](float) { ++bCalls; }, 0.0f, "tick");
    advance(0.5f);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(mpScene->getChildrenCount(), 1);
}
