/*
 * Drives nodes through a live scene and checks their lifetime, actions, pausing, draw order,
 * transforms, opacity and running state. The tests attach nodes to the fixture's mpScene, let time
 * pass with frame() or advance(), and then read the result. Ownership runs through all of it:
 * create() hands out an autoreleased node, so a parent or a retain() must hold it before the frame
 * ends. ProbeNode makes destruction visible by setting a flag owned by the test.
 */
#include "Engine/Action/CallFunc.h"
#include "Engine/Action/DelayTime.h"
#include "Engine/Action/MoveTo.h"
#include "Engine/Action/Sequence.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Support/EngineFixture.h"

using namespace Engine;

namespace {
// Counts its updates and reports its destruction.
class ProbeNode : public Node {
public:
    // The node keeps the raw pointer, so the flag must outlive it; null means that no report is
    // wanted. After autorelease() the caller owns nothing and must add or retain the node within
    // the frame to keep it.
    static ProbeNode* create(bool* destroyed) {
        ProbeNode* node = new ProbeNode();
        node->mpDestroyed = destroyed;
        node->init();
        node->autorelease();
        return node;
    }
    ~ProbeNode() override {
        if (mpDestroyed) *mpDestroyed = true;
    }
    // Adds up seconds, not calls, so that a pause shows as a sum that stands still.
    void update(float dt) override { mUpdated += dt; }
    float mUpdated = 0.0f;
    bool* mpDestroyed = nullptr;
};
}  // namespace

class NodeTest : public EngineFixture {};

TEST_F(NodeTest, RemovedChildIsDestroyed) {
    bool destroyed = false;
    ProbeNode* node = ProbeNode::create(&destroyed);
    mpScene->addChild(node);
    // The end of the frame drops the pool's reference. The scene then holds the last one, which is
    // why the removal below destroys the node at once.
    frame();
    EXPECT_FALSE(destroyed);
    node->removeFromParent();
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTest, AutoreleasedNodeNeverAddedDiesAtEndOfFrame) {
    bool destroyed = false;
    ProbeNode::create(&destroyed);
    EXPECT_FALSE(destroyed);
    frame();
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTest, SubtreeDiesWithItsParent) {
    bool parentGone = false, childGone = false;
    ProbeNode* parent = ProbeNode::create(&parentGone);
    parent->addChild(ProbeNode::create(&childGone));
    mpScene->addChild(parent);
    frame();
    // The child is held by its parent alone by now, so it can only die through the parent's
    // destruction.
    mpScene->removeAllChildren();
    EXPECT_TRUE(parentGone);
    EXPECT_TRUE(childGone);
}

TEST_F(NodeTest, ActionsStopWithTheirNode) {
    int calls = 0;
    Node* node = Node::create();
    mpScene->addChild(node);
    // The whole sequence counts as one running action. Its callback is due after 0.5 s, so the
    // full second below would reach it if the removal had not stopped the action.
    node->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    node->removeFromParent();
    advance(1.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(NodeTest, PausedNodeStopsAndResumesWhereItWas) {
    // Still in the scene when the test ends: it must not report into this frame.
    ProbeNode* node = ProbeNode::create(nullptr);
    mpScene->addChild(node);
    node->scheduleUpdate();
    node->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    advance(0.5f);
    float updatedBefore = node->mUpdated;
    float xBefore = node->getPositionX();
    // Half of a one-second move over 100 units; the tolerance allows for the division of time into
    // frames.
    EXPECT_NEAR(xBefore, 50.0f, 0.5f);

    node->pause();
    // Longer than the half second the move still needs, so an action that ignored the pause would
    // have finished.
    advance(2.0f);
    EXPECT_FLOAT_EQ(node->mUpdated, updatedBefore);
    EXPECT_FLOAT_EQ(node->getPositionX(), xBefore);

    node->resume();
    advance(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 0.01f);
    EXPECT_NEAR(node->mUpdated, updatedBefore + 0.5f, 1e-3);
}

TEST_F(NodeTest, ActionsOfANodeNotYetInTheSceneWaitUntilItEnters) {
    Node* node = Node::create();
    // Without this reference the node, which has no parent yet, would die in the first frame of
    // the advance below.
    node->retain();
    node->runAction(MoveTo::create(1.0f, Vec2(30, 0)));
    advance(1.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    mpScene->addChild(node);
    // The scene holds the node from here on, so the test gives its own reference back.
    node->release();
    // None of the move's time was used up while the node waited, so it needs its full second now.
    advance(1.0f);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 0.01f);
}

TEST_F(NodeTest, CallbackMayRemoveItsOwnNode) {
    bool destroyed = false;
    ProbeNode* node = ProbeNode::create(&destroyed);
    mpScene->addChild(node);
    // When the callback runs at 0.1 s, the pool's reference is long gone and the removal takes
    // away the scene's. The node thus loses its owner while its own sequence is being stepped, and
    // the sequence must neither touch it afterwards nor go on to the third step.
    node->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([node] { node->removeFromParent(); }),
                          CallFunc::create([] { FAIL() << "ran after its node was removed"; })}));
    advance(0.5f);
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTest, ChildrenDrawInZOrderThenArrival) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->setName("a");
    b->setName("b");
    c->setName("c");
    // The two nodes with z 2 are added with another between them, so the expected order b, a, c
    // shows both rules: the lower z comes first, and equal z keeps the order of adding.
    mpScene->addChild(a, 2);
    mpScene->addChild(b, -1);
    mpScene->addChild(c, 2);
    mpScene->sortAllChildren();
    ASSERT_EQ(mpScene->getChildrenCount(), 3);
    EXPECT_EQ(mpScene->getChildren()[0]->getName(), "b");
    EXPECT_EQ(mpScene->getChildren()[1]->getName(), "a");
    EXPECT_EQ(mpScene->getChildren()[2]->getName(), "c");
}

TEST_F(NodeTest, WorldTransformFollowsAnchorScaleAndParent) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);
    mpScene->addChild(parent);
    // The child's centre is its anchor: at (10,10) in the parent, so
    // (120,70) in the world.
    Vec2 centre = child->convertToWorldSpace(Vec2(5, 5));
    EXPECT_NEAR(centre.x, 120.0f, 1e-3);
    EXPECT_NEAR(centre.y, 70.0f, 1e-3);
    Vec2 back = child->convertToNodeSpace(centre);
    EXPECT_NEAR(back.x, 5.0f, 1e-3);

    child->setRotation(90.0f);  // clockwise
    // This point lies 5 units right of the anchor. A clockwise quarter turn points it down and the
    // parent's scale doubles it to 10, so y is 70 - 10 = 60 while x stays at 120.
    Vec2 right = child->convertToWorldSpace(Vec2(10, 5));
    EXPECT_NEAR(right.x, 120.0f, 1e-3);
    EXPECT_NEAR(right.y, 60.0f, 1e-3);
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    // Cascading is off by default, so the parent's 128 does not reach the child yet.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 x 128 / 255 is 64.25, stored as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

TEST_F(NodeTest, OnEnterAndOnExitFollowTheRunningScene) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // Having a parent is not enough: the child runs only once the chain above it reaches the
    // running scene.
    EXPECT_FALSE(child->isRunning());
    mpScene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    // Keeps the parent, and through it the child, alive past the removal so that the child can
    // still be asked for its state.
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    parent->release();
}
