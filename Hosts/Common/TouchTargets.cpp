#include "Hosts/Common/TouchTargets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Widget/Widget.h"

namespace Hosts {

namespace {

// As the dispatcher orders its listeners: what is drawn last comes first.
void collectInDrawingOrder(Engine::Node* node, std::vector<Engine::Node*>& out) {
    if (!node->isVisible()) return;
    node->sortAllChildren();
    const std::vector<Engine::Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectInDrawingOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectInDrawingOrder(children[i], out);
}

Engine::Rect worldBox(const Engine::Node* node) {
    const Engine::Size& size = node->getContentSize();
    const Engine::Vec2 a = node->convertToWorldSpace(Engine::Vec2(0.0f, 0.0f));
    const Engine::Vec2 b = node->convertToWorldSpace(Engine::Vec2(size.width, size.height));
    return Engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// What Widget::onTouchBegan asks before its own box: a widget that would not
// take a touch anywhere is no target.
bool takesTouches(const Engine::Widget* widget) {
    return widget->isTouchEnabled() && widget->isEnabled() && widget->isRunning() && !widget->isPaused() &&
           widget->isAncestorsEnabled();
}

float distanceSquared(const Engine::Vec2& a, const Engine::Vec2& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

bool isInside(const Engine::Node* node, const Engine::Node* ancestor) {
    for (const Engine::Node* up = node; up != nullptr; up = up->getParent()) {
        if (up == ancestor) return true;
    }
    return false;
}

// More than an edge in common.
bool overlaps(const Engine::Rect& a, const Engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

}  // namespace

Engine::Rect TouchTargets::touchArea(const Engine::Widget* widget) const {
    const Engine::Rect box = worldBox(widget);
    const float width = std::max(box.size.width, mMinimumSide);
    const float height = std::max(box.size.height, mMinimumSide);
    return Engine::Rect(box.getMidX() - width / 2.0f, box.getMidY() - height / 2.0f, width, height);
}

Engine::Vec2 TouchTargets::aim(const Engine::Vec2& location, const Engine::Widget** target) const {
    if (target != nullptr) *target = nullptr;
    Engine::Scene* scene = Engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || mMinimumSide <= 0.0f) return location;
    std::vector<Engine::Node*> order;
    collectInDrawingOrder(scene, order);

    const Engine::Widget* nearest = nullptr;
    float nearestDistance = 0.0f;
    // Controls at least a fingertip large as drawn: the front-most one under
    // the touch takes it unless a small control's area does, and each hides
    // what it overlaps behind it (a popup's backdrop the screen beneath).
    const Engine::Widget* cover = nullptr;
    std::vector<const Engine::Widget*> covers;
    for (size_t n = order.size(); n > 0; --n) {
        const auto* widget = dynamic_cast<const Engine::Widget*>(order[n - 1]);
        if (widget == nullptr || !takesTouches(widget)) continue;
        const Engine::Rect box = worldBox(widget);
        if (box.size.width <= 0.0f || box.size.height <= 0.0f) continue;
        // A list is not hidden by its own rows.
        if (std::any_of(covers.begin(), covers.end(), [widget, &box](const Engine::Widget* front) {
                return !isInside(front, widget) && overlaps(worldBox(front), box);
            }))
            continue;
        if (!widget->isClippingParentContainsPoint(location)) continue;
        if (box.size.width >= mMinimumSide && box.size.height >= mMinimumSide) {
            covers.push_back(widget);
            if (cover == nullptr && box.containsPoint(location)) cover = widget;
            continue;
        }
        if (!touchArea(widget).containsPoint(location)) continue;
        const float distance = distanceSquared(location, Engine::Vec2(box.getMidX(), box.getMidY()));
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = widget;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr) {
        if (target != nullptr) *target = cover;
        return location;
    }
    if (target != nullptr) *target = nearest;
    // The nearest point of the control as drawn, a little inside its edge.
    const Engine::Rect box = worldBox(nearest);
    const float insetX = std::min(1.0f, box.size.width / 2.0f);
    const float insetY = std::min(1.0f, box.size.height / 2.0f);
    return Engine::Vec2(std::clamp(location.x, box.getMinX() + insetX, box.getMaxX() - insetX),
                        std::clamp(location.y, box.getMinY() + insetY, box.getMaxY() - insetY));
}

}  // namespace Hosts
