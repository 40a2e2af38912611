#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Scene/Director.h"
#include "Engine/Widget/ListView.h"
#include "Support/EngineFixture.h"

using namespace Engine;

namespace {

// A horizontal list 1000 wide showing five items of 200, ten items in all,
// snapping the nearest item to the centre, as a hero list does.
class ListViewTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mpList = ListView::create();
        mpList->setDirection(ScrollView::Direction::HORIZONTAL);
        mpList->setContentSize(Size(1000, 200));
        mpList->setPosition(Vec2(100, 100));
        mpList->setMagneticType(ListView::MagneticType::CENTER);
        for (int i = 0; i < 10; ++i) {
            Layout* item = Layout::create();
            item->setContentSize(Size(200, 200));
            item->setTouchEnabled(true);
            mpList->pushBackCustomItem(item);
        }
        mpList->addEventListener([this](Ref*, ScrollView::EventType type) {
            if (type == ScrollView::EventType::CONTAINER_MOVED) ++mMoves;
        });
        mpScene->addChild(mpList);
        frame();
    }

    // A slow drag (no flick) from the list's middle, in steps of one frame.
    void drag(float dx) {
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        Vec2 at(600, 200);
        dispatcher->dispatchTouchBegan(at);
        const int steps = 20;
        for (int i = 0; i < steps; ++i) {
            at.x += dx / steps;
            dispatcher->dispatchTouchMoved(at);
            frame();
        }
        advance(0.3f);
        dispatcher->dispatchTouchEnded(at);
    }

    // Distance of the centre item's middle from the list's middle.
    float centreOffset() const {
        Widget* item = mpList->getCenterItemInCurrentView();
        const float middle = item->getPosition().x + mpList->getInnerContainerPosition().x +
                             (0.5f - item->getAnchorPoint().x) * item->getContentSize().width;
        return middle - 500.0f;
    }

    ListView* mpList = nullptr;
    int mMoves = 0;
};

}  // namespace

TEST_F(ListViewTest, ItemsStandSideBySideWithEqualSpacing) {
    mpList->setItemsMargin(10);
    mpList->doLayout();
    for (int i = 1; i < 10; ++i) {
        EXPECT_FLOAT_EQ(mpList->getItem(i)->getBoundingBox().getMinX() -
                            mpList->getItem(i - 1)->getBoundingBox().getMaxX(),
                        10.0f);
    }
}

TEST_F(ListViewTest, DraggingMovesTheContainerAndTheNearestItemSnapsToTheCentre) {
    mpList->jumpToItem(4, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    frame();
    EXPECT_EQ(mpList->getCurrentCenterItemIndex(), 4);
    mMoves = 0;

    drag(-290.0f);  // a little under one and a half items to the left
    EXPECT_GT(mMoves, 10);
    advance(1.0f);
    EXPECT_EQ(mpList->getCurrentCenterItemIndex(), 5);
    EXPECT_NEAR(centreOffset(), 0.0f, 0.5f);
}

TEST_F(ListViewTest, SnappingMayNotPassTheEndsWhenNotAllowed) {
    mpList->setMagneticAllowedOutOfBoundary(false);
    mpList->jumpToLeft();
    frame();
    drag(150.0f);  // pull past the left end
    advance(1.5f);
    EXPECT_NEAR(mpList->getInnerContainerPosition().x, 0.0f, 0.5f);
    EXPECT_EQ(mpList->getCurrentCenterItemIndex(), 2);
}
