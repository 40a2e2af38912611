/*
 * Runs actions on a node in the fixture's scene, steps the frames by hand, and checks which
 * callbacks fired, what state the node is in and how many actions it still runs. The callbacks
 * write to locals by reference, so progress can be read between steps.
 */
#include "Engine/Action/Blink.h"
#include "Engine/Action/CallFunc.h"
#include "Engine/Action/DelayTime.h"
#include "Engine/Action/FadeTo.h"
#include "Engine/Action/RepeatForever.h"
#include "Engine/Action/Sequence.h"
#include "Engine/Scene/Node.h"
#include "Support/EngineFixture.h"

using namespace Engine;

class ActionTest : public EngineFixture {};

TEST_F(ActionTest, SequenceFiresEachStepAtItsTime) {
    Node* node = Node::create();
    mpScene->addChild(node);
    std::vector<int> order;
    node->runAction(Sequence::create({CallFunc::create([&] { order.push_back(1); }), DelayTime::create(1.0f),
                                      CallFunc::create([&] { order.push_back(2); }), FadeOut::create(0.5f),
                                      CallFunc::create([&] { order.push_back(3); })}));
    frame();
    EXPECT_EQ(order, std::vector<int>({1}));
    // 0.9 s stays short of the 1 s delay, 0.2 s more passes it, and 0.6 s more makes about 1.7 s,
    // past the fade's end at 1.5 s.
    advance(0.9f);
    EXPECT_EQ(order.size(), 1u);
    advance(0.2f);
    EXPECT_EQ(order, std::vector<int>({1, 2}));
    advance(0.6f);
    EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, BlinkRestoresVisibilityWhenStopped) {
    Node* node = Node::create();
    mpScene->addChild(node);
    Action* blink = node->runAction(Blink::create(3.0f, 30));
    int hiddenFrames = 0;
    for (int i = 0; i < 30; ++i) {
        frame();
        if (!node->isVisible()) ++hiddenFrames;
    }
    EXPECT_GT(hiddenFrames, 5);
    // The stop may come in a hidden phase, so it has to put the visibility back itself.
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, RepeatForeverKeepsRunning) {
    Node* node = Node::create();
    mpScene->addChild(node);
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.2f), CallFunc::create([&] { ++calls; })})));
    advance(1.0f);
    // 1.0 / 0.2 gives five rounds, but the fifth lands right on the edge, so four pass too.
    EXPECT_GE(calls, 4);
    EXPECT_LE(calls, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}
