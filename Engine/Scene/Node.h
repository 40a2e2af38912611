#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Base/Ref.h"
#include "Engine/Base/Types.h"

namespace Engine {

class Action;
class DrawList;

// How a node follows the visible width when it differs from the design
// width (the layout reader sets it): the node's x moves by shiftRate times the
// difference and its width grows by growRate times it. Applied as a change of
// what was applied before, so moves made by the game or a timeline stay.
struct ScreenAnchor {
    float shiftRate = 0.0f;
    float growRate = 0.0f;
    float appliedShift = 0.0f;
    float appliedGrowth = 0.0f;
};

// A node of the scene tree. Children are owned (retained) by their parent and
// drawn in order of local z-order, then order of arrival. Position is that of
// the anchor point in the parent's space unless the anchor is ignored for
// positioning. Rotation is in degrees, clockwise.
class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // Kind name the game and the tools test for ("Node", "Button", ...).
    virtual std::string getDescription() const { return "Node"; }

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes and releases the child; with clean-up its actions and
    // schedules (and those of its subtree) are stopped first.
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return mpParent; }
    const std::vector<Node*>& getChildren() const { return mChildren; }
    int getChildrenCount() const { return static_cast<int>(mChildren.size()); }
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    // Puts the children in drawing order (local z-order, then arrival).
    void sortAllChildren();
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return mLocalZOrder; }
    unsigned long long getOrderOfArrival() const { return mOrderOfArrival; }
    // For a node that takes another's place in the drawing order.
    void setOrderOfArrival(unsigned long long order) { mOrderOfArrival = order; }

    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return mPosition; }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    void setPositionX(float x) { setPosition(Vec2(x, mPosition.y)); }
    void setPositionY(float y) { setPosition(Vec2(mPosition.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return mAnchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return mContentSize; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return mIsIgnoreAnchor; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    float getScale() const { return mScaleX; }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return mRotation; }

    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;
    const AffineTransform& getNodeToParentTransform() const;
    // Drawing between steps: the step's start remembers every shown node's
    // place, and a drawing at a fraction of the step draws each node that
    // fraction of the way from there to where it is now. A node placed anew
    // (a stage's start, a revival, a unit from the pool, the camera's reset)
    // calls placeAnew, and is drawn where it is until the next step; so is a
    // node added or shown during the step. It holds for the nodes under it.
    void placeAnew();
    // The step's start (the director calls it on the scene).
    void rememberPose();
    // The fraction (0 the step's start, 1 now) the drawing shows; 1 unless a
    // drawing between steps is under way.
    static float getDrawFraction() { return sDrawFraction; }
    static void setDrawFraction(float fraction) { sDrawFraction = fraction; }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpace(const Vec2& world) const;

    // --- following the visible width ---
    // Sets the node's anchoring to the visible area and applies it for the
    // current view at once.
    void setScreenAnchor(float shiftRate, float growRate);
    const ScreenAnchor* getScreenAnchor() const { return mpScreenAnchor.get(); }
    // The x shift the anchoring applies now (0 without anchoring).
    float getScreenShiftX() const { return mpScreenAnchor ? mpScreenAnchor->appliedShift : 0.0f; }
    // Called for every node of the running scene, parents first, when the
    // view's visible size changed. The default re-applies the anchoring.
    virtual void onVisibleSizeChanged(const Size& visibleSize);

    // --- look ---
    virtual void setVisible(bool visible);
    bool isVisible() const { return mIsVisible; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return mColor; }
    const Color3B& getDisplayedColor() const { return mDisplayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return mOpacity; }
    uint8_t getDisplayedOpacity() const { return mDisplayedOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return mIsCascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return mIsCascadeColor; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- life cycle ---
    // Called when the node joins / leaves the running scene; onEnter resumes
    // the node, onExit pauses it.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return mIsRunning; }
    // Stops every action and schedule of the node and its subtree.
    virtual void cleanup();

    // --- scheduling (on the frame clock) ---
    virtual void update(float dt);
    void scheduleUpdate();
    void unscheduleUpdate();
    // interval 0 runs every frame; repeat -1 forever, otherwise repeat+1 calls.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses the node's own schedules, actions and touch listeners (not the
    // children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return mIsPaused; }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- drawing ---
    // Appends the subtree's drawing steps in drawing order.
    virtual void visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity);
    // Appends this node's own drawing steps (nothing for a plain node).
    virtual void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity);
    // What a drawing shows of the node: the transform to its parent and its
    // displayed opacity, between the step's start and now at the drawing's
    // fraction. Drawing reads them; it changes no state.
    AffineTransform getDrawnTransform() const;
    uint8_t getDrawnOpacity() const;

    // Number of nodes alive (for leak checks).
    static long getLiveNodeCount();

protected:
    Node();
    // The start of a scene or a layer: it spans the window from the origin,
    // its anchor at its centre.
    bool initCoveringWindow();
    void setParent(Node* parent) { mpParent = parent; }
    void markTransformDirty();
    // Hook for subclasses whose drawing depends on the size (widgets).
    virtual void onSizeChanged() {}
    // Drops the child from the list without releasing it.
    void detachChild(Node* child, bool cleanup);
    void applyScreenAnchor();

    std::vector<Node*> mChildren;
    Node* mpParent = nullptr;
    std::string mName;
    int mTag = -1;
    int mLocalZOrder = 0;
    unsigned long long mOrderOfArrival = 0;
    bool mIsReorderDirty = false;

    Vec2 mPosition;
    Vec2 mAnchorPoint;
    Size mContentSize;
    bool mIsIgnoreAnchor = false;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRotation = 0.0f;
    mutable AffineTransform mTransform;
    mutable bool mIsTransformDirty = true;
    // The place at the step's start.
    Vec2 mPreviousPosition;
    float mPreviousScaleX = 1.0f;
    float mPreviousScaleY = 1.0f;
    float mPreviousRotation = 0.0f;
    uint8_t mPreviousOpacity = 255;
    bool mHasPreviousPose = false;
    static float sDrawFraction;

    bool mIsVisible = true;
    Color3B mColor;
    Color3B mDisplayedColor;
    uint8_t mOpacity = 255;
    uint8_t mDisplayedOpacity = 255;
    bool mIsCascadeOpacity = false;
    bool mIsCascadeColor = false;

    bool mIsRunning = false;
    bool mIsPaused = true;
    std::unique_ptr<ScreenAnchor> mpScreenAnchor;

    friend class Director;
};

}  // namespace Engine
