/*
 * Keeps a tree of retained children and carries transform, colour, opacity and running state down
 * it. Geometry setters mark the cached transform dirty, and it is rebuilt when next asked for.
 * Displayed opacity and colour are instead pushed through the subtree as soon as they change.
 * Schedules and actions live in the Director's managers, which are handed the node as target, so
 * entering, leaving, cleaning up and destroying a node all go through them. For drawing,
 * rememberPose stores where a step began, and visit mixes that with the current state without
 * altering it.
 */
#include "Engine/Scene/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>

#include "Engine/Action/Action.h"
#include "Engine/Base/Trig.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Scene/Director.h"

namespace Engine {

namespace {

// A retained copy of a child list to walk while callbacks change the real
// one. The copies come from a stack of lists kept for the whole run (one a
// level of the tree), so that entering and leaving allocates nothing once
// the tree's depth has been seen.
class ChildWalk {
public:
    explicit ChildWalk(const std::vector<Node*>& children) : mList(borrow()) {
        mList.assign(children.begin(), children.end());
        for (Node* child : mList) child->retain();
    }
    // The slot still counts as taken while the children are released, so a walk started by a
    // destructor borrows a deeper list instead of overwriting this one. Only then is the list
    // emptied, keeping its capacity, and handed back.
    ~ChildWalk() {
        // Releasing may destroy nodes, whose exits borrow lists again.
        for (Node* child : mList) child->release();
        mList.clear();
        --depth();
    }
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;
    const std::vector<Node*>& children() const { return mList; }

private:
    // A deque, because growing it at the end leaves references to its elements valid. Outer walks
    // hold such a reference in mList while deeper ones add lists.
    static std::deque<std::vector<Node*>>& lists() {
        // Never destroyed: nodes may still leave the tree while the process
        // ends.
        static auto* sLists = new std::deque<std::vector<Node*>>();
        return *sLists;
    }
    static size_t& depth() {
        static size_t sDepth = 0;
        return sDepth;
    }
    static std::vector<Node*>& borrow() {
        // Grows only when every list is in use: with two lists and depth 2 a third is added, index
        // 2 is returned and depth becomes 3. Walks must end in the reverse order of their start,
        // which scoped objects guarantee.
        if (depth() == lists().size()) lists().emplace_back();
        return lists()[depth()++];
    }

    std::vector<Node*>& mList;
};

}  // namespace

namespace {
std::atomic<long> sLiveNodes{0};
// Shared by all parents, so arrival numbers are unique across the tree. It starts at 1, and 0 is
// left for nodes that were never added.
unsigned long long sNextArrival = 1;
}  // namespace

Node* Node::create() { return Engine::initAndAutorelease(new Node()); }

Node::Node() { ++sLiveNodes; }

Node::~Node() {
    Director* director = Director::getInstance();
    // The managers refer to the node as a target without keeping it alive, so its entries must go
    // before its memory does.
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : mChildren) {
        // A child that someone else still retains outlives this node, so its parent pointer must
        // not be left dangling.
        child->setParent(nullptr);
        child->release();
    }
    mChildren.clear();
    --sLiveNodes;
}

long Node::getLiveNodeCount() { return sLiveNodes.load(); }

bool Node::init() { return true; }

bool Node::initCoveringWindow() {
    if (!Node::init()) return false;
    // With the anchor ignored, position places the lower left corner, while scaling and rotation
    // still turn about the centre set on the next line.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// --- tree ---

void Node::addChild(Node* child) {
    // Keeps the z-order and name the child already has. A null child gets harmless defaults here
    // and is turned away by the full overload.
    addChild(child, child ? child->mLocalZOrder : 0, child ? child->mName : "");
}

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->mName : ""); }

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    // A child that already has a parent is ignored, not moved: it must be removed from the old
    // parent first.
    if (child == nullptr || child->mpParent != nullptr || child == this) {
        return;
    }
    child->retain();
    mChildren.push_back(child);
    child->mLocalZOrder = localZOrder;
    child->mOrderOfArrival = sNextArrival++;
    child->mName = name;
    child->setParent(this);
    mIsReorderDirty = true;
    // The look is passed down before onEnter, so the child's callback already sees its final
    // opacity and colour. 255 and white are the neutral factors used when this node does not
    // cascade.
    child->updateDisplayedOpacity(mIsCascadeOpacity ? mDisplayedOpacity : 255);
    child->updateDisplayedColor(mIsCascadeColor ? mDisplayedColor : Color3B::WHITE);
    if (mIsRunning) {
        child->onEnter();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) {
        return;
    }
    if (child->mIsRunning) {
        // Exit and clean-up run while the child is still in the list with its parent set, so its
        // callbacks can reach the parent. The list's reference is left for the caller to release.
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Look the child up again: onExit or cleanup may have changed the list.
    it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) {
        mChildren.erase(it);
    }
    child->setParent(nullptr);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->mpParent != this) {
        return;
    }
    detachChild(child, cleanup);
    child->release();
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!mChildren.empty()) {
        // Takes the front afresh on each turn instead of iterating, since the callbacks of a
        // leaving child may change the list.
        removeChild(mChildren.front(), cleanup);
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (mpParent != nullptr) {
        // This may drop the last reference and destroy the node, so no member may be touched
        // afterwards.
        mpParent->removeChild(this, cleanup);
    }
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : mChildren) {
        if (child->mName == name) return child;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : mChildren) {
        if (child->mTag == tag) return child;
    }
    return nullptr;
}

void Node::sortAllChildren() {
    if (!mIsReorderDirty) {
        return;
    }
    // Arrival breaks ties in z-order, so later children are drawn over earlier ones of the same z.
    std::stable_sort(mChildren.begin(), mChildren.end(), [](const Node* a, const Node* b) {
        if (a->mLocalZOrder != b->mLocalZOrder) return a->mLocalZOrder < b->mLocalZOrder;
        return a->mOrderOfArrival < b->mOrderOfArrival;
    });
    mIsReorderDirty = false;
}

void Node::setLocalZOrder(int z) {
    if (mLocalZOrder == z) return;
    mLocalZOrder = z;
    // A changed z also renews the arrival, which puts the node in front of siblings with that z.
    // With siblings at z 0 and arrivals 5 and 6, a node moved from z 1 to 0 gets a higher number
    // and is drawn last. Setting the same z again changes nothing.
    mOrderOfArrival = sNextArrival++;
    if (mpParent != nullptr) {
        mpParent->mIsReorderDirty = true;
    }
}

// --- geometry ---

void Node::markTransformDirty() { mIsTransformDirty = true; }

void Node::setPosition(const Vec2& position) {
    mPosition = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    mAnchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {mAnchorPoint.x * mContentSize.width, mAnchorPoint.y * mContentSize.height};
}

void Node::setContentSize(const Size& size) {
    if (size == mContentSize) return;
    mContentSize = size;
    // The transform depends on the size because the anchor is a fraction of it.
    markTransformDirty();
    onSizeChanged();
}

void Node::setScreenAnchor(float shiftRate, float growRate) {
    if (!mpScreenAnchor) mpScreenAnchor = std::make_unique<ScreenAnchor>();
    mpScreenAnchor->shiftRate = shiftRate;
    mpScreenAnchor->growRate = growRate;
    applyScreenAnchor();
}

// Needs mpScreenAnchor to be set; callers check or create it.
void Node::applyScreenAnchor() {
    ScreenAnchor& anchor = *mpScreenAnchor;
    const float extra = Director::getInstance()->getExtraVisibleWidth();
    const float shift = anchor.shiftRate * extra;
    const float growth = anchor.growRate * extra;
    if (shift != anchor.appliedShift) {
        // Only the difference from the last applied shift is added. With rate 0.5 and 100 extra, x
        // goes from 200 to 250. If the game then moves it to 260 and the extra falls to 40, the
        // shift is 20 and x becomes 260 + 20 - 50 = 230, so the game's move of 10 survives.
        setPosition(Vec2(mPosition.x + shift - anchor.appliedShift, mPosition.y));
        anchor.appliedShift = shift;
    }
    if (growth != anchor.appliedGrowth) {
        setContentSize(
            Size(std::max(0.0f, mContentSize.width + growth - anchor.appliedGrowth), mContentSize.height));
        anchor.appliedGrowth = growth;
    }
}

void Node::onVisibleSizeChanged(const Size&) {
    if (mpScreenAnchor) applyScreenAnchor();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    mIsIgnoreAnchor = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) {
    mScaleX = mScaleY = scale;
    markTransformDirty();
}

void Node::setScaleX(float scale) {
    mScaleX = scale;
    markTransformDirty();
}

void Node::setScaleY(float scale) {
    mScaleY = scale;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    mRotation = degrees;
    markTransformDirty();
}

namespace {
AffineTransform transformFor(Vec2 position, const Vec2& anchor, bool isIgnoreAnchor, float scaleX,
                             float scaleY, float rotation) {
    if (isIgnoreAnchor) {
        // Cancels the anchor offset subtracted below, so an unscaled, unrotated node has its
        // corner at position.
        position += anchor;
    }
    // Clockwise rotation in a y-up space.
    const SinCos turn = sinCosDegrees(-rotation);
    float cs = turn.cos;
    float sn = turn.sin;
    AffineTransform t;
    t.a = cs * scaleX;
    t.b = sn * scaleX;
    t.c = -sn * scaleY;
    t.d = cs * scaleY;
    // Chosen so that the anchor lands exactly on position. With anchor (50, 20), position (100,
    // 100), scale 2 and no rotation, the offset is (0, 60), and the anchor maps to (2 * 50 + 0, 2
    // * 20 + 60) = (100, 100).
    t.tx = position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}
}  // namespace

float Node::sDrawFraction = 1.0f;

const AffineTransform& Node::getNodeToParentTransform() const {
    // The cache is mutable so that const readers can refresh it. Code that changes position,
    // anchor, size, scale or rotation must call markTransformDirty, or this returns the old
    // transform.
    if (!mIsTransformDirty) {
        return mTransform;
    }
    mTransform =
        transformFor(mPosition, getAnchorPointInPoints(), mIsIgnoreAnchor, mScaleX, mScaleY, mRotation);
    mIsTransformDirty = false;
    return mTransform;
}

void Node::placeAnew() {
    mHasPreviousPose = false;
    // Each node mixes its own pose, so the children's must be forgotten too, or they would still
    // glide inside a parent that jumped.
    for (Node* child : mChildren) child->placeAnew();
}

void Node::rememberPose() {
    // A hidden node is not seen moving, nor is anything under it: shown
    // again, all of it is drawn where it is. The subtree is walked once, as
    // the node is first found hidden.
    if (!mIsVisible) {
        if (mHasPreviousPose) placeAnew();
        return;
    }
    mHasPreviousPose = true;
    mPreviousPosition = mPosition;
    mPreviousScaleX = mScaleX;
    mPreviousScaleY = mScaleY;
    mPreviousRotation = mRotation;
    // The displayed value, not mOpacity, so a fade inherited from a cascading parent is also
    // smoothed between steps.
    mPreviousOpacity = mDisplayedOpacity;
    for (Node* child : mChildren) child->rememberPose();
}

AffineTransform Node::getDrawnTransform() const {
    const float f = sDrawFraction;
    // A node at rest, without a remembered pose or drawn at fraction 1 uses the cached transform,
    // which spares the trigonometry.
    if (f >= 1.0f || !mHasPreviousPose ||
        (mPreviousPosition == mPosition && mPreviousScaleX == mScaleX && mPreviousScaleY == mScaleY &&
         mPreviousRotation == mRotation)) {
        return getNodeToParentTransform();
    }
    // At fraction 0.25 a move from x 100 to 140 is drawn at 110. Angles are mixed as plain
    // numbers, so 350 to 370 passes through 360. Anchor and size are taken as they are now, not
    // mixed.
    auto mix = [f](float from, float to) { return from + (to - from) * f; };
    return transformFor(Vec2(mix(mPreviousPosition.x, mPosition.x), mix(mPreviousPosition.y, mPosition.y)),
                        getAnchorPointInPoints(), mIsIgnoreAnchor, mix(mPreviousScaleX, mScaleX),
                        mix(mPreviousScaleY, mScaleY), mix(mPreviousRotation, mRotation));
}

uint8_t Node::getDrawnOpacity() const {
    const float f = sDrawFraction;
    if (f >= 1.0f || !mHasPreviousPose || mPreviousOpacity == mDisplayedOpacity) return mDisplayedOpacity;
    // Going from 200 to 100 at fraction 0.25 gives 175. The result is clamped and rounded to the
    // nearest whole value.
    const float mixed = mPreviousOpacity + (static_cast<float>(mDisplayedOpacity) - mPreviousOpacity) * f;
    return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, mixed))));
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = mpParent; p != nullptr; p = p->mpParent) {
        // Each ancestor goes on the outside, up to and including the root. This uses current
        // transforms, not drawn ones, so conversions do not depend on the draw fraction.
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }

Rect Node::getBoundingBox() const {
    // Covers only this node's own content size; children reaching beyond it are not counted.
    return getNodeToParentTransform().applyRect(Rect(0, 0, mContentSize.width, mContentSize.height));
}

// --- look ---

void Node::setVisible(bool visible) { mIsVisible = visible; }

void Node::setColor(const Color3B& color) {
    mColor = color;
    // The parent's displayed colour already holds what its own ancestors passed down, so looking
    // one level up is enough.
    Color3B parentColor =
        (mpParent != nullptr && mpParent->mIsCascadeColor) ? mpParent->mDisplayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity) {
    mOpacity = opacity;
    uint8_t parentOpacity =
        (mpParent != nullptr && mpParent->mIsCascadeOpacity) ? mpParent->mDisplayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    mIsCascadeOpacity = enabled;
    uint8_t parentOpacity =
        (mpParent != nullptr && mpParent->mIsCascadeOpacity) ? mpParent->mDisplayedOpacity : 255;
    // Run again although mOpacity is unchanged, because the children must receive the new factor:
    // the displayed opacity when cascading is turned on, 255 when it is turned off.
    updateDisplayedOpacity(parentOpacity);
}

void Node::setCascadeColorEnabled(bool enabled) {
    mIsCascadeColor = enabled;
    Color3B parentColor =
        (mpParent != nullptr && mpParent->mIsCascadeColor) ? mpParent->mDisplayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Scales by the parent, with 255 as full: 128 under 128 gives 16384 / 255, cut to 64. The
    // product is computed as int, so it does not overflow a byte.
    mDisplayedOpacity = static_cast<uint8_t>(mOpacity * parentOpacity / 255);
    // A node that does not cascade breaks the chain: its children start from 255 whatever the
    // ancestors show.
    uint8_t toChildren = mIsCascadeOpacity ? mDisplayedOpacity : 255;
    for (Node* child : mChildren) {
        child->updateDisplayedOpacity(toChildren);
    }
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    mDisplayedColor = Color3B(static_cast<uint8_t>(mColor.r * parentColor.r / 255),
                              static_cast<uint8_t>(mColor.g * parentColor.g / 255),
                              static_cast<uint8_t>(mColor.b * parentColor.b / 255));
    Color3B toChildren = mIsCascadeColor ? mDisplayedColor : Color3B::WHITE;
    for (Node* child : mChildren) {
        child->updateDisplayedColor(toChildren);
    }
}

// --- life cycle ---

void Node::onEnter() {
    // Set before the walk, so a child added by a callback enters at once through addChild. The
    // check of mIsRunning in the loop then keeps any child from entering twice.
    mIsRunning = true;
    // A tree built for another view size catches up as it joins.
    if (mpScreenAnchor) applyScreenAnchor();
    resume();
    // Walk a copy: an onEnter may add or remove siblings.
    ChildWalk walk(mChildren);
    for (Node* child : walk.children()) {
        // A callback may have removed this child or moved it elsewhere; the copy still lists it.
        if (child->mpParent == this && !child->mIsRunning) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children leave, so a child added by one of their callbacks does not enter
    // a tree that is going away.
    mIsRunning = false;
    ChildWalk walk(mChildren);
    for (Node* child : walk.children()) {
        if (child->mpParent == this && child->mIsRunning) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    // Entries are dropped, not paused: a node added again after clean-up must schedule and run its
    // actions anew. Removed without clean-up, it keeps them, paused by onExit and resumed by
    // onEnter.
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : mChildren) {
        child->cleanup();
    }
}

// --- scheduling ---

void Node::update(float dt) {}

// A node starts out paused, so an update scheduled before it joins a running tree is registered as
// paused and begins with the resume in onEnter.
void Node::scheduleUpdate() { Director::getInstance()->getScheduler()->scheduleUpdate(this, mIsPaused); }

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, -1, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, int repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay, mIsPaused,
                                                      key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // Repeat 0 means a single call, made after the delay.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    // Kept as a flag besides telling the managers, so that whatever is scheduled or run later
    // starts in the same state.
    mIsPaused = true;
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    mIsPaused = false;
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (action == nullptr) return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this, mIsPaused);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

// Found by the action alone; this node is not passed on, so the call does not check that the
// action runs on it.
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

int Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- drawing ---

void Node::visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    if (!mIsVisible) {
        return;
    }
    // Must come first: the loops below rely on negative z-orders standing at the front.
    sortAllChildren();
    AffineTransform transform = parentTransform.concat(getDrawnTransform());
    // The parent's opacity is not multiplied in here, because the displayed opacity already
    // contains it where the parent cascades.
    const uint8_t opacity = getDrawnOpacity();
    size_t i = 0;
    // Children below 0 go behind the node's own drawing and the rest in front. With z-orders -1, 0
    // and 2, the order is the -1 child, this node, then 0 and 2.
    for (; i < mChildren.size() && mChildren[i]->mLocalZOrder < 0; ++i) {
        mChildren[i]->visit(list, transform, opacity);
    }
    draw(list, transform, opacity);
    for (; i < mChildren.size(); ++i) {
        mChildren[i]->visit(list, transform, opacity);
    }
}

void Node::draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) {}

}  // namespace Engine
