#pragma once

#include <functional>
#include <string>

#include "Engine/Widget/ListView.h"

namespace Engine {

// Horizontal pages the size of the view. A drag longer than the scroll
// threshold turns to the neighbouring page; a shorter one falls back.
class PageView : public ListView {
public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float PAGE_TURN_SECONDS = 0.3f;

    static PageView* create();
    bool init() override;
    std::string getDescription() const override { return "PageView"; }

    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(int index);
    void removeAllPages() { removeAllItems(); }
    int getPageCount() const { return getItemCount(); }

    // The page nearest to the view's centre.
    int getCurrentPageIndex() const;
    void setCurrentPageIndex(int index);
    void scrollToPage(int index);
    void scrollToPage(int index, float seconds);

    // Drag distance that turns the page, in points; without a custom one it
    // is half the view's width.
    void setCustomScrollThreshold(float threshold);
    float getCustomScrollThreshold() const { return mCustomScrollThreshold; }
    void setUsingCustomScrollThreshold(bool using_) { mIsUsingCustomScrollThreshold = using_; }
    bool isUsingCustomScrollThreshold() const { return mIsUsingCustomScrollThreshold; }

    using ScrollView::addEventListener;
    // Replaces the page-turn callback (called when a turn settles).
    void addEventListener(const PageCallback& callback) { mPageCallback = callback; }

protected:
    PageView() = default;
    void onSizeChanged() override;
    void handlePressLogic(Touch* touch) override;
    void handleReleaseLogic(Touch* touch) override;
    bool onScrollStopped() override;
    void fitPagesToView();

    float mCustomScrollThreshold = 0.0f;
    bool mIsUsingCustomScrollThreshold = false;
    int mPageAtTouchStart = 0;
    float mContainerXAtTouchStart = 0.0f;
    int mTurningTo = -1;
    PageCallback mPageCallback;
};

}  // namespace Engine
