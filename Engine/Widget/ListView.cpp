/*
 * Keeps mItems, a retained and ordered list, in step with the inner container's children and
 * places them in a row or a column. Changes mark the layout dirty and call doLayout, which syncs
 * first; visit calls it again to catch children changed directly on the container. Jumping,
 * scrolling and snapping share getDestinationForItem, which turns an item and two ratio points
 * into a container position.
 */
#include "Engine/Widget/ListView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

ListView* ListView::create() { return Engine::initAndAutorelease(new ListView()); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    mGravity = Gravity::CENTER_HORIZONTAL;
    return true;
}

ListView::~ListView() {
    // Gives back the references the list itself took in insertCustomItem, addChild and syncItems.
    for (Widget* item : mItems) item->release();
}

void ListView::setDirection(Direction direction) {
    if (direction != Direction::HORIZONTAL && direction != Direction::VERTICAL) return;
    // Gravity is replaced only when it belongs to the other axis: a vertical list with RIGHT turns
    // horizontal with CENTER_VERTICAL, while a TOP set beforehand is kept.
    if (direction != mDirection) {
        // The natural cross-axis placement follows the direction.
        if (direction == Direction::HORIZONTAL && (mGravity == Gravity::LEFT || mGravity == Gravity::RIGHT ||
                                                   mGravity == Gravity::CENTER_HORIZONTAL)) {
            mGravity = Gravity::CENTER_VERTICAL;
        }
        if (direction == Direction::VERTICAL && (mGravity == Gravity::TOP || mGravity == Gravity::BOTTOM ||
                                                 mGravity == Gravity::CENTER_VERTICAL)) {
            mGravity = Gravity::CENTER_HORIZONTAL;
        }
    }
    ScrollView::setDirection(direction);
    mIsLayoutDirty = true;
    doLayout();
}

// --- items ---

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<int>(mItems.size())); }

void ListView::insertCustomItem(Widget* item, int index) {
    if (item == nullptr || item->getParent() != nullptr) return;
    // Synced first so that the index counts the children as they are now.
    syncItems();
    // Out-of-range indices are clamped: -3 inserts at the front, 99 in a list of five appends.
    index = std::max(0, std::min(index, static_cast<int>(mItems.size())));
    item->retain();
    // The item is listed here at its index, so the sync inside doLayout finds it and does not
    // append it at the end.
    mItems.insert(mItems.begin() + index, item);
    mpInnerContainer->addChild(item);
    mIsLayoutDirty = true;
    doLayout();
}

void ListView::removeItem(int index) {
    syncItems();
    if (index < 0 || index >= static_cast<int>(mItems.size())) return;
    Widget* item = mItems[static_cast<size_t>(index)];
    // The list's reference is released last, which keeps the item alive through removeChild.
    mItems.erase(mItems.begin() + index);
    mpInnerContainer->removeChild(item, true);
    item->release();
    mIsLayoutDirty = true;
    doLayout();
}

void ListView::removeLastItem() { removeItem(getItemCount() - 1); }

void ListView::removeAllItems() {
    while (getItemCount() > 0) removeLastItem();
}

// Const to the caller, yet the sync may drop or adopt items and mark the layout dirty, so an index
// found earlier can go stale.
Widget* ListView::getItem(int index) const {
    const_cast<ListView*>(this)->syncItems();
    if (index < 0 || index >= static_cast<int>(mItems.size())) return nullptr;
    return mItems[static_cast<size_t>(index)];
}

int ListView::getItemCount() const {
    const_cast<ListView*>(this)->syncItems();
    return static_cast<int>(mItems.size());
}

int ListView::getIndex(const Widget* item) const {
    const_cast<ListView*>(this)->syncItems();
    auto it = std::find(mItems.begin(), mItems.end(), item);
    return it == mItems.end() ? -1 : static_cast<int>(it - mItems.begin());
}

bool ListView::syncItems() {
    bool changed = false;
    // Walks from the back so that an erase does not shift the entries still to be checked. The
    // list's own reference keeps a widget alive for the parent test even after the container let
    // it go.
    for (size_t i = mItems.size(); i > 0; --i) {
        Widget* item = mItems[i - 1];
        if (item->getParent() != mpInnerContainer) {
            mItems.erase(mItems.begin() + static_cast<long>(i - 1));
            item->release();
            changed = true;
        }
    }
    const std::vector<Node*>& children = mpInnerContainer->getChildren();
    // The items left are all children of the container, so equal counts are taken to mean that
    // none is missing. A child that is not a Widget keeps the counts apart, and the scan then
    // skips it. Adopted widgets go to the end of the list.
    if (children.size() != mItems.size()) {
        for (Node* child : children) {
            Widget* widget = dynamic_cast<Widget*>(child);
            if (widget != nullptr && std::find(mItems.begin(), mItems.end(), widget) == mItems.end()) {
                widget->retain();
                mItems.push_back(widget);
                changed = true;
            }
        }
    }
    if (changed) mIsLayoutDirty = true;
    return changed;
}

void ListView::setItemsMargin(float margin) {
    mItemsMargin = margin;
    mIsLayoutDirty = true;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    mGravity = gravity;
    mIsLayoutDirty = true;
    doLayout();
}

void ListView::doLayout() {
    // Must precede the test, because the sync may set the dirty flag.
    syncItems();
    if (!mIsLayoutDirty) return;
    // Cleared before the work, so a nested call returns at the test above unless something was
    // marked dirty again.
    mIsLayoutDirty = false;
    const bool horizontal = mDirection == Direction::HORIZONTAL;
    // Margins lie only between items: three items 40 high with a margin of 10 give 40 + 50 + 50 =
    // 140.
    float total = 0.0f;
    for (size_t i = 0; i < mItems.size(); ++i) {
        Rect box = mItems[i]->getBoundingBox();
        total += horizontal ? box.size.width : box.size.height;
        if (i > 0) total += mItemsMargin;
    }
    const Size& view = mContentSize;
    // The container is asked to be at least as large as the view: 140 of items in a view 200 high
    // gives 200.
    Size inner = horizontal ? Size(std::max(total, view.width), view.height)
                            : Size(view.width, std::max(total, view.height));
    setInnerContainerSize(inner);
    // Read back from the container, so that placing follows the size it really has.
    const Size& placed = mpInnerContainer->getContentSize();
    // A column fills downwards from the top while y grows upwards: with a height of 200, three
    // items of 40 and a margin of 10 get the origins 160, 110 and 60.
    float cursor = horizontal ? 0.0f : placed.height;
    for (Widget* item : mItems) {
        // Place by the bounding box so that anchor and scale are respected.
        Rect box = item->getBoundingBox();
        // Distance from the box corner to the node's position. An unscaled item 40 wide with a
        // middle anchor has 20, so the origin 100 becomes position 120.
        Vec2 offset = item->getPosition() - box.origin;
        Vec2 origin;
        if (horizontal) {
            origin.x = cursor;
            cursor += box.size.width + mItemsMargin;
            switch (mGravity) {
                case Gravity::TOP:
                    origin.y = placed.height - box.size.height;
                    break;
                case Gravity::BOTTOM:
                    origin.y = 0.0f;
                    break;
                // A gravity meant for the other axis also ends here and centres the item.
                default:
                    origin.y = (placed.height - box.size.height) / 2.0f;
                    break;
            }
        } else {
            cursor -= box.size.height;
            origin.y = cursor;
            cursor -= mItemsMargin;
            switch (mGravity) {
                case Gravity::LEFT:
                    origin.x = 0.0f;
                    break;
                case Gravity::RIGHT:
                    origin.x = placed.width - box.size.width;
                    break;
                default:
                    origin.x = (placed.width - box.size.width) / 2.0f;
                    break;
            }
        }
        item->setPosition(origin + offset);
    }
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    mIsLayoutDirty = true;
    // Without a container there is nothing to place yet; the flag stays set for a later doLayout.
    if (mpInnerContainer != nullptr) doLayout();
}

// --- children go in as items ---

void ListView::addChild(Node* child) { addChild(child, child != nullptr ? child->getLocalZOrder() : 0); }

void ListView::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child != nullptr ? child->getName() : "");
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child == nullptr || child->getParent() != nullptr) return;
    ScrollView::addChild(child, localZOrder, name);
    // Only widgets become items. Other nodes are handed to ScrollView as children but take no
    // place in the row or column.
    if (Widget* widget = dynamic_cast<Widget*>(child)) {
        widget->retain();
        mItems.push_back(widget);
    }
    mIsLayoutDirty = true;
    doLayout();
}

void ListView::removeChild(Node* child, bool cleanup) {
    ScrollView::removeChild(child, cleanup);
    syncItems();
    doLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    syncItems();
    doLayout();
}

void ListView::visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    doLayout();
    ScrollView::visit(list, parentTransform, parentOpacity);
}

// --- centre and snapping ---

Widget* ListView::getClosestItemToPositionInCurrentView(const Vec2& ratioInView,
                                                        const Vec2& itemAnchor) const {
    // Positions must be current before distances are measured.
    const_cast<ListView*>(this)->doLayout();
    Vec2 target(mContentSize.width * ratioInView.x, mContentSize.height * ratioInView.y);
    const Vec2& container = getInnerContainerPosition();
    Widget* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Widget* item : mItems) {
        Rect box = item->getBoundingBox();
        // Item boxes are in container coordinates; adding the container's position brings the
        // point into the view's coordinates, where target lies.
        Vec2 point(container.x + box.origin.x + box.size.width * itemAnchor.x,
                   container.y + box.origin.y + box.size.height * itemAnchor.y);
        float distance = (point - target).length();
        // The strict comparison lets the earlier item win a tie.
        if (distance < best) {
            best = distance;
            closest = item;
        }
    }
    return closest;
}

Widget* ListView::getCenterItemInCurrentView() const {
    return getClosestItemToPositionInCurrentView(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}

int ListView::getCurrentCenterItemIndex() const { return getIndex(getCenterItemInCurrentView()); }

Vec2 ListView::getDestinationForItem(const Widget* item, const Vec2& ratioInView,
                                     const Vec2& itemAnchor) const {
    Rect box = item->getBoundingBox();
    Vec2 target(mContentSize.width * ratioInView.x, mContentSize.height * ratioInView.y);
    Vec2 pointInContainer(box.origin.x + box.size.width * itemAnchor.x,
                          box.origin.y + box.size.height * itemAnchor.y);
    // Solves container + point = target for the container. With a view 200 high, ratio 0.5 and an
    // item centre at 300, the result is 100 - 300 = -200. It is not clamped here; callers decide
    // that.
    Vec2 destination = target - pointInContainer;
    const Vec2& current = getInnerContainerPosition();
    // Only the scrolling axis may move, so the other one keeps its current value.
    if (mDirection == Direction::HORIZONTAL) destination.y = current.y;
    if (mDirection == Direction::VERTICAL) destination.x = current.x;
    return destination;
}

void ListView::jumpToItem(int index, const Vec2& ratioInView, const Vec2& itemAnchor) {
    Widget* item = getItem(index);
    if (item == nullptr) return;
    doLayout();
    // A running auto scroll would otherwise carry the container away from the place set next.
    stopAutoScroll();
    moveInnerContainerTo(clampPosition(getDestinationForItem(item, ratioInView, itemAnchor)));
}

void ListView::scrollToItem(int index, const Vec2& ratioInView, const Vec2& itemAnchor, float seconds) {
    Widget* item = getItem(index);
    if (item == nullptr) return;
    doLayout();
    startAutoScroll(clampPosition(getDestinationForItem(item, ratioInView, itemAnchor)), seconds, true);
}

// onScrollStopped uses this ratio for both the view and the item, so LEFT puts the item's left
// edge on the view's left edge. TOP is 1 because y grows upwards.
Vec2 ListView::getMagneticRatio() const {
    switch (mMagneticType) {
        case MagneticType::LEFT:
            return Vec2(0.0f, 0.5f);
        case MagneticType::RIGHT:
            return Vec2(1.0f, 0.5f);
        case MagneticType::TOP:
            return Vec2(0.5f, 1.0f);
        case MagneticType::BOTTOM:
            return Vec2(0.5f, 0.0f);
        default:
            return Vec2(0.5f, 0.5f);
    }
}

// Returns true only when a snap scroll was started.
bool ListView::onScrollStopped() {
    if (mMagneticType == MagneticType::NONE) return false;
    Vec2 ratio = getMagneticRatio();
    Widget* item = getClosestItemToPositionInCurrentView(ratio, ratio);
    if (item == nullptr) return false;
    Vec2 destination = getDestinationForItem(item, ratio, ratio);
    // Without this clamp, the first or last item can still reach the snap point, with empty space
    // beside it.
    if (!mIsMagneticAllowedOutOfBoundary) destination = clampPosition(destination);
    Vec2 current = getInnerContainerPosition();
    // Less than half a unit on both axes is closed at once, so a tiny remainder does not start
    // another timed scroll.
    if (std::fabs(destination.x - current.x) < 0.5f && std::fabs(destination.y - current.y) < 0.5f) {
        if (destination != current) moveInnerContainerTo(destination);
        return false;
    }
    startAutoScroll(destination, MAGNETIC_SECONDS, true);
    return true;
}

}  // namespace Engine
