/*
 * Sends touches through the dispatcher to a widget whose touch listener takes it out of the scene,
 * then checks what still happens on its behalf. Each scenario runs twice, once with an extra
 * reference held by the test and once without, so the rest of the touch meets both a detached
 * widget and one the test does not keep. Without that reference the test does not use the widget
 * pointer once the touch is over.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Event/EventDispatcher.h"
#include "Engine/Scene/Director.h"
#include "Engine/Widget/EditBox.h"
#include "Engine/Widget/Scale9Sprite.h"
#include "Engine/Widget/ScrollView.h"
#include "Support/EngineFixture.h"

using namespace Engine;

namespace {

// Widgets whose own touch callback takes them off the screen (a button that
// closes its popup, a list that opens another screen): the rest of the touch
// must neither touch freed memory nor act for a widget no longer shown.
class RemovedByOwnTouchTest : public EngineFixture {
protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // Began, four moves of 40 up, then ended (or cancelled).
    void drag(const Vec2& from, bool isCancelled) {
        dispatcher()->dispatchTouchBegan(from);
        Vec2 at = from;
        // From y 200 the moves go to 240, 280, 320 and 360, so the touch ends 160 above its start.
        for (int i = 0; i < 4; ++i) {
            at.y += 40.0f;
            dispatcher()->dispatchTouchMoved(at);
            frame();
        }
        if (isCancelled) {
            dispatcher()->dispatchTouchCancelled();
        } else {
            dispatcher()->dispatchTouchEnded(at);
        }
        advance(1.0f);
    }
};

// A CANCELED phase has to be paired with isCancelled, because drag() sends either an end or a
// cancel, not both.
struct RemovalCase {
    const char* name;
    Widget::TouchEventType phase;
    bool isCancelled;
};

TEST_F(RemovedByOwnTouchTest, ScrollViewStopsScrollingOnceItsCallbackRemovesIt) {
    const RemovalCase cases[] = {
        {"began", Widget::TouchEventType::BEGAN, false},
        {"moved", Widget::TouchEventType::MOVED, false},
        {"ended", Widget::TouchEventType::ENDED, false},
        {"cancelled", Widget::TouchEventType::CANCELED, true},
    };
    for (const RemovalCase& c : cases) {
        // Kept by the test: still alive, but off the screen.
        for (bool isKept : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (isKept ? ", kept" : ", destroyed"));
            ScrollView* view = ScrollView::create();
            view->setDirection(ScrollView::Direction::VERTICAL);
            view->setContentSize(Size(400, 400));
            // 2000 inside 400 leaves 1600 to scroll, so the 160 of the drag has room to move the
            // content.
            view->setInnerContainerSize(Size(400, 2000));
            view->setPosition(Vec2(100, 100));
            view->setTouchEnabled(true);
            bool isRemoved = false;
            int eventsAfterRemoval = 0;
            view->addTouchEventListener([&](Ref*, Widget::TouchEventType type) {
                // Moves arrive several times per drag; the flag keeps a later call from using view
                // again after its removal.
                if (type != c.phase || isRemoved) return;
                isRemoved = true;
                view->removeFromParent();
            });
            view->addEventListener([&](Ref*, ScrollView::EventType) {
                if (isRemoved) ++eventsAfterRemoval;
            });
            // Taken before the scene gets the view, so removal cannot drop the last reference;
            // release() below balances it.
            if (isKept) view->retain();
            mpScene->addChild(view);
            frame();

            drag(Vec2(300, 200), c.isCancelled);
            // Without this check a callback that was not reached would let the case pass with
            // nothing removed.
            EXPECT_TRUE(isRemoved);
            EXPECT_EQ(eventsAfterRemoval, 0);
            EXPECT_EQ(mpScene->getChildrenCount(), 0);
            if (isKept) view->release();
        }
    }
}

TEST_F(RemovedByOwnTouchTest, EditBoxClosedByItsTapIsNotEdited) {
    for (bool isKept : {true, false}) {
        SCOPED_TRACE(isKept ? "kept" : "destroyed");
        EditBox* box = EditBox::create(Size(300, 80), Scale9Sprite::create());
        ASSERT_NE(box, nullptr);
        box->setPosition(Vec2(400, 400));
        box->addTouchEventListener([box](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) box->removeFromParent();
        });
        if (isKept) box->retain();
        mpScene->addChild(box);
        frame();

        // The middle of the 300 by 80 box, worked out before the touch because the box may be gone
        // afterwards.
        const Vec2 centre = box->convertToWorldSpace(Vec2(150, 40));
        dispatcher()->dispatchTouchBegan(centre);
        dispatcher()->dispatchTouchEnded(centre);
        // A static query, so it works in both runs; isEditing() needs the box itself and is asked
        // just when it is kept.
        EXPECT_EQ(EditBox::getEditingBox(), nullptr);
        if (isKept) {
            EXPECT_FALSE(box->isEditing());
            box->release();
        }
        frame();
    }
}

}  // namespace
