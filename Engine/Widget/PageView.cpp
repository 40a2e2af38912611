/*
 * Makes a horizontal list view turn page by page, with items sized to the view. A press notes the
 * centred page and the container's x; the release compares the distance moved since then with a
 * threshold and scrolls to that page or a neighbour. scrollToPage marks its target in mTurningTo,
 * which onScrollStopped clears as it reports the turn.
 */
#include "Engine/Widget/PageView.h"

#include <algorithm>
#include <cmath>

namespace Engine {

PageView* PageView::create() { return Engine::initAndAutorelease(new PageView()); }

bool PageView::init() {
    if (!ListView::init()) return false;
    ListView::setDirection(Direction::HORIZONTAL);
    mIsInertiaEnabled = false;
    mIsScrollBarEnabled = false;
    return true;
}

void PageView::addPage(Widget* page) { insertPage(page, getPageCount()); }

void PageView::insertPage(Widget* page, int index) {
    if (page == nullptr) return;
    page->setContentSize(mContentSize);
    insertCustomItem(page, index);
}

void PageView::removePage(Widget* page) { removePageAtIndex(getIndex(page)); }

void PageView::removePageAtIndex(int index) { removeItem(index); }

int PageView::getCurrentPageIndex() const { return getCurrentCenterItemIndex(); }

void PageView::setCurrentPageIndex(int index) { jumpToItem(index, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)); }

void PageView::scrollToPage(int index) { scrollToPage(index, PAGE_TURN_SECONDS); }

void PageView::scrollToPage(int index, float seconds) {
    // A turn past the last of 3 pages asks for index 3 and gets 2, so the view falls back.
    index = std::max(0, std::min(index, getPageCount() - 1));
    mTurningTo = index;
    scrollToItem(index, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), seconds);
}

void PageView::setCustomScrollThreshold(float threshold) {
    mCustomScrollThreshold = threshold;
    mIsUsingCustomScrollThreshold = true;
}

void PageView::fitPagesToView() {
    syncItems();
    for (Widget* page : mItems) page->setContentSize(mContentSize);
    mIsLayoutDirty = true;
}

void PageView::onSizeChanged() {
    // The container is null until ScrollView::init creates it.
    if (mpInnerContainer != nullptr) fitPagesToView();
    ListView::onSizeChanged();
}

void PageView::handlePressLogic(Touch* touch) {
    ListView::handlePressLogic(touch);
    mPageAtTouchStart = std::max(0, getCurrentPageIndex());
    mContainerXAtTouchStart = getInnerContainerPosition().x;
}

void PageView::handleReleaseLogic(Touch* touch) {
    if (!mIsTouching) return;
    mIsTouching = false;
    if (getPageCount() == 0) {
        finishScrolling();
        return;
    }
    float threshold = mIsUsingCustomScrollThreshold ? mCustomScrollThreshold : mContentSize.width / 2.0f;
    float dragged = getInnerContainerPosition().x - mContainerXAtTouchStart;
    int page = mPageAtTouchStart;
    // In a view 400 wide the default threshold is 200: a move of -250 turns forward, 250 turns
    // back, and exactly 200 stays.
    if (std::fabs(dragged) > threshold) page += dragged < 0.0f ? 1 : -1;
    scrollToPage(page);
}

bool PageView::onScrollStopped() {
    if (mTurningTo >= 0) {
        // Cleared before the callback runs, so a scrollToPage made inside it keeps its new target.
        mTurningTo = -1;
        if (mPageCallback) mPageCallback(this, EventType::TURNING);
    }
    return false;
}

}  // namespace Engine
