/*
 * Exercises the AdKit singleton: spots are registered first, then ads are placed on them by
 * alignment or point, or shown full screen. Each successful placement returns a view id that leads
 * back to the stored AdView. The singleton outlives a test, so the fixture clears it before and
 * after each one.
 */
#include <gtest/gtest.h>

#include "Engine/Platform/AdKit.h"
#include "Support/LogCapture.h"

using namespace Engine;

class AdKitTest : public ::testing::Test {
protected:
    void SetUp() override { AdKit::getInstance().clear(); }
    void TearDown() override { AdKit::getInstance().clear(); }
    AdKit& kit() { return AdKit::getInstance(); }
    TestSupport::LogCapture mLog;
};

TEST_F(AdKitTest, PlacementsNeedAnInlineSpotAndGiveNewIds) {
    EXPECT_EQ(kit().placeAd("100", AdKit::AD_TYPE_BANNER, AdKit::ALIGN_CENTER, AdKit::ALIGN_TOP),
              AdKit::INVALID_AD_VIEW_ID);
    kit().registerSpotFullScreen("1", "2", "100");
    // Registering the spot for full screen isn't enough here; an inline ad needs the inline
    // registration made below.
    EXPECT_EQ(kit().placeAdAt("100", AdKit::AD_TYPE_BANNER, 30, 310), AdKit::INVALID_AD_VIEW_ID);

    kit().registerSpotInline("1", "2", "100");
    int aligned = kit().placeAd("100", AdKit::AD_TYPE_BANNER, AdKit::ALIGN_CENTER, AdKit::ALIGN_TOP);
    int atPoint = kit().placeAdAt("100", AdKit::AD_TYPE_BANNER, 30, 310);
    AdKit::IconParams icons;
    icons.iconNumber = 4;
    int iconAd = kit().placeIconAd("100", AdKit::AD_TYPE_ICON, AdKit::ALIGN_CENTER, AdKit::ALIGN_TOP, icons);
    EXPECT_NE(aligned, AdKit::INVALID_AD_VIEW_ID);
    EXPECT_NE(aligned, atPoint);
    EXPECT_NE(atPoint, iconAd);
    ASSERT_EQ(kit().getAdViews().size(), 3u);

    const AdKit::AdView* point = kit().getAdView(atPoint);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->placement, AdKit::Placement::AT_POINT);
    EXPECT_FLOAT_EQ(point->y, 310.0f);
    EXPECT_TRUE(point->isVisible);
    EXPECT_EQ(kit().getAdView(iconAd)->icons.iconNumber, 4);
}

TEST_F(AdKitTest, VisibilityAndFullScreenShows) {
    kit().registerSpotInline("1", "2", "footer");
    int id = kit().placeAdAt("footer", AdKit::AD_TYPE_BANNER, 30, 310);
    kit().setAdViewVisibility(id, false);
    EXPECT_FALSE(kit().getAdView(id)->isVisible);
    // An id that was never given out must be ignored and leave the existing view hidden.
    kit().setAdViewVisibility(id + 100, true);
    EXPECT_FALSE(kit().getAdView(id)->isVisible);

    std::vector<std::string> shown;
    kit().setFullScreenListener([&](const std::string& spot) { shown.push_back(spot); });
    // The spot isn't registered yet, so this call reaches no listener and isn't counted; that is
    // why the count below is 1 after two calls.
    kit().showFullScreen("wall");
    EXPECT_TRUE(shown.empty());
    kit().registerSpotFullScreen("1", "2", "wall");
    kit().showFullScreen("wall");
    EXPECT_EQ(shown, std::vector<std::string>{"wall"});
    EXPECT_EQ(kit().getFullScreenShowCount(), 1);
    EXPECT_EQ(kit().getLastFullScreenSpot(), "wall");
}
