#include <string>

#include "Engine/Widget/Widget.h"
#include "Hosts/Common/TouchTargets.h"
#include "Support/EngineFixture.h"

using namespace Engine;

namespace {

Widget* control(Node* parent, const char* name, const Rect& box, int z = 0) {
    Widget* widget = Widget::create();
    widget->setName(name);
    widget->setContentSize(box.size);
    widget->setPosition(Vec2(box.getMidX(), box.getMidY()));
    widget->setTouchEnabled(true);
    parent->addChild(widget, z);
    return widget;
}

std::string targetAt(const Hosts::TouchTargets& targets, const Vec2& point, Vec2* aimed = nullptr) {
    const Widget* target = nullptr;
    const Vec2 at = targets.aim(point, &target);
    if (aimed != nullptr) *aimed = at;
    return target != nullptr ? target->getName() : "";
}

}  // namespace

class TouchTargetsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Two small arrows side by side, a small tab beside a large list.
        control(mpScene, "Left", Rect(80, 80, 40, 40));
        control(mpScene, "Right", Rect(150, 80, 40, 40));
        control(mpScene, "Tab", Rect(250, 130, 40, 40));
        control(mpScene, "List", Rect(300, 0, 300, 300), 1);
    }
    Hosts::TouchTargets mTargets{100.0f};
};

TEST_F(TouchTargetsTest, SmallControlsTakeTouchesAroundThemNearestCentreFirst) {
    struct Case {
        Vec2 point;
        const char* target;
    };
    const Case cases[] = {
        {{100, 100}, "Left"},   // on the picture
        {{55, 100}, "Left"},    // outside it, within the grown area
        {{100, 145}, "Left"},   // above it
        {{130, 100}, "Left"},   // both areas: the nearer centre
        {{140, 100}, "Right"},  //
        {{310, 150}, "Tab"},    // on the list's edge, within the tab's area
        {{450, 150}, "List"},   // a large control as drawn
        {{100, 160}, ""},       // beyond every area
    };
    for (const Case& c : cases) {
        Vec2 aimed;
        EXPECT_EQ(targetAt(mTargets, c.point, &aimed), c.target) << c.point.x << "," << c.point.y;
        const Node* node = mpScene->getChildByName(c.target);
        if (node == nullptr || std::string(c.target) == "List") {
            EXPECT_EQ(aimed, c.point) << "a touch on no small control stays where it lands";
            continue;
        }
        // Moved onto the control as drawn, where its own hit test finds it.
        EXPECT_TRUE(static_cast<const Widget*>(node)->hitTest(aimed)) << c.point.x << "," << c.point.y;
    }
}

TEST_F(TouchTargetsTest, WhatCannotTakeTouchesIsNoTarget) {
    mpScene->getChildByName("Left")->setVisible(false);
    static_cast<Widget*>(mpScene->getChildByName("Right"))->setEnabled(false);
    EXPECT_EQ(targetAt(mTargets, {100, 100}), "");
    EXPECT_EQ(targetAt(mTargets, {170, 100}), "");
    // No minimum (the native hosts): a touch beside a control stays there.
    Vec2 aimed;
    EXPECT_EQ(targetAt(Hosts::TouchTargets(0.0f), {245, 150}, &aimed), "");
    EXPECT_EQ(aimed, Vec2(245, 150));
}

TEST_F(TouchTargetsTest, ALargeControlInFrontHidesTheSmallOnesItCovers) {
    // A popup's backdrop over the screen, with its own small button.
    control(mpScene, "Backdrop", Rect(0, 0, 1704, 960), 10);
    control(mpScene, "Close", Rect(90, 200, 20, 20), 11);
    EXPECT_EQ(targetAt(mTargets, {100, 100}), "Backdrop");
    EXPECT_EQ(targetAt(mTargets, {100, 160}), "Close");
}
