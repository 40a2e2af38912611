#pragma once

#include <string>
#include <vector>

#include "Engine/Widget/ScrollView.h"

namespace Engine {

// A scroll view that lines its items up in one direction with equal spacing
// and may snap the nearest item to a place in the view when it stops.
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class MagneticType { NONE, CENTER, LEFT, RIGHT, TOP, BOTTOM };

    // Seconds a snap takes.
    static constexpr float MAGNETIC_SECONDS = 0.3f;

    static ListView* create();
    bool init() override;
    ~ListView() override;
    std::string getDescription() const override { return "ListView"; }

    // Only VERTICAL and HORIZONTAL are list directions.
    void setDirection(Direction direction) override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(int index) const;
    int getItemCount() const;
    // The item's position in the list, or -1.
    int getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return mItemsMargin; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return mGravity; }

    void setMagneticType(MagneticType type) { mMagneticType = type; }
    MagneticType getMagneticType() const { return mMagneticType; }
    // Whether a snap may move the list past its ends (leaving space shown).
    void setMagneticAllowedOutOfBoundary(bool allowed) { mIsMagneticAllowedOutOfBoundary = allowed; }
    bool getMagneticAllowedOutOfBoundary() const { return mIsMagneticAllowedOutOfBoundary; }

    // The item whose anchor-ratio point is nearest to the point given as a
    // ratio of the view's size (0.5, 0.5: the centre); null without items.
    Widget* getClosestItemToPositionInCurrentView(const Vec2& ratioInView, const Vec2& itemAnchor) const;
    Widget* getCenterItemInCurrentView() const;
    // Index of the item nearest to the view's centre, or -1 without items.
    int getCurrentCenterItemIndex() const;
    // Moves the list at once so that the item's anchor point stands at the
    // ratio point of the view (kept inside the ends).
    void jumpToItem(int index, const Vec2& ratioInView, const Vec2& itemAnchor);
    void scrollToItem(int index, const Vec2& ratioInView, const Vec2& itemAnchor, float seconds);

    // Places the items now (it also happens on every change and each frame).
    void doLayout();

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity) override;

protected:
    ListView() = default;
    void onSizeChanged() override;
    bool onScrollStopped() override;
    // Drops items that left the container and takes in children added to it
    // directly; true when the list changed.
    bool syncItems();
    Vec2 getMagneticRatio() const;
    Vec2 getDestinationForItem(const Widget* item, const Vec2& ratioInView, const Vec2& itemAnchor) const;

    // Retained, in list order.
    std::vector<Widget*> mItems;
    float mItemsMargin = 0.0f;
    Gravity mGravity = Gravity::CENTER_VERTICAL;
    MagneticType mMagneticType = MagneticType::NONE;
    bool mIsMagneticAllowedOutOfBoundary = true;
    bool mIsLayoutDirty = true;
};

}  // namespace Engine
