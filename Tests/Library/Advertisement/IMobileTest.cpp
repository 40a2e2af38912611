/*
 * Runs the footer, wall and AdMob calls of the ad wrappers and reads the outcome back from AdKit's
 * views and from HostBridge handlers that the tests register. IMobile keeps its state in static
 * members, and AdKit and HostBridge are singletons, so the fixture clears all three before and
 * after each test. A footer is set up first and shown afterwards; going to the background hides
 * it, and the return to the foreground places a new one.
 */
#include <gtest/gtest.h>

#include "Engine/Platform/AdKit.h"
#include "Engine/Platform/HostBridge.h"
#include "Library/Advertisement/AdMob.h"
#include "Library/Advertisement/IMobile.h"

using Engine::AdKit;
using Engine::HostBridge;
using Library::Advertisement::IMobile;

class IMobileTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Clears the three together: with IMobile's statics left over, mIsRegistedFooter could stay
    // true and mFooterId name a view that AdKit no longer has.
    static void reset() {
        HostBridge::getInstance().clear();
        AdKit::getInstance().clear();
        IMobile::resetForTesting();
    }
    // "()F" is the JNI form for no arguments and a float result. The height is captured by value
    // because the handler outlives this call.
    static void registerDpHeight(float height) {
        HostBridge::getInstance().registerMethod(
            "getDeviceDpHeight", "()F",
            [height](const std::vector<HostBridge::Value>&) { return HostBridge::Value(height); });
    }
};

TEST_F(IMobileTest, FooterBannerIsPlacedOnceHiddenAboveTheBottom) {
    registerDpHeight(400.0f);
    IMobile::setFooterBanner();
    IMobile::setFooterBanner();
    ASSERT_EQ(AdKit::getInstance().getAdViews().size(), 1u);
    const AdKit::AdView* pView = AdKit::getInstance().getAdView(IMobile::mFooterId);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->spotId, Library::Advertisement::IMOBILE_SPOT_ID_FOOTER);
    EXPECT_EQ(pView->adType, AdKit::AD_TYPE_BANNER);
    EXPECT_EQ(pView->placement, AdKit::Placement::AT_POINT);
    EXPECT_FLOAT_EQ(pView->x, 30.0f);
    // The screen height of 400 less 50.
    EXPECT_FLOAT_EQ(pView->y, 350.0f);
    EXPECT_FALSE(pView->isVisible);
    EXPECT_TRUE(IMobile::mIsRegistedFooter);

    IMobile::setFooterBannerVisible(true);
    EXPECT_TRUE(AdKit::getInstance().getAdView(IMobile::mFooterId)->isVisible);
    EXPECT_TRUE(IMobile::mIsVisibleFooter);
}

TEST_F(IMobileTest, FooterWithoutTheScreenHeightStandsAtTheBottom) {
    // No height handler is registered in this test, so there is no number to compute a point from
    // and the view is aligned instead.
    IMobile::setFooterBanner();
    const AdKit::AdView* pView = AdKit::getInstance().getAdView(IMobile::mFooterId);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->placement, AdKit::Placement::ALIGNED);
    EXPECT_EQ(pView->vertical, AdKit::ALIGN_BOTTOM);
}

TEST_F(IMobileTest, ForegroundRedoesTheSetUpOnlyAfterABackground) {
    registerDpHeight(400.0f);
    IMobile::setFooterBanner();
    IMobile::setTextPopup();
    IMobile::setWall();
    IMobile::setFooterBannerVisible(true);
    int footerId = IMobile::mFooterId;

    // No background came before, so the footer keeps its id and no view is added.
    IMobile::enterForeground();
    EXPECT_EQ(IMobile::mFooterId, footerId);
    EXPECT_EQ(AdKit::getInstance().getAdViews().size(), 1u);

    IMobile::enterBackground();
    EXPECT_FALSE(AdKit::getInstance().getAdView(footerId)->isVisible);
    // The wish to show the footer outlives the hiding; it is what makes the new view visible on
    // return.
    EXPECT_TRUE(IMobile::mIsVisibleFooter);
    IMobile::enterForeground();
    EXPECT_NE(IMobile::mFooterId, footerId);
    EXPECT_TRUE(AdKit::getInstance().getAdView(IMobile::mFooterId)->isVisible);
    // The old view stays in AdKit, hidden, which makes two views in the count below.
    EXPECT_FALSE(AdKit::getInstance().getAdView(footerId)->isVisible);
    EXPECT_FALSE(IMobile::mIsBackGround);
    // Only the kinds that were set up come back.
    EXPECT_FALSE(IMobile::mIsRegistedHeader);
    EXPECT_EQ(AdKit::getInstance().getAdViews().size(), 2u);
}

TEST_F(IMobileTest, FullScreenSpotsAndAdMobGoThroughTheirChannels) {
    IMobile::setWall();
    IMobile::showWall();
    EXPECT_EQ(AdKit::getInstance().getFullScreenShowCount(), 1);
    EXPECT_EQ(AdKit::getInstance().getLastFullScreenSpot(), Library::Advertisement::IMOBILE_SPOT_ID_WALL);

    std::vector<std::string> calls;
    for (const char* name : {"showAdMobInterstitial", "showAdMobFooterBanner", "hideAdMobFooterBanner"}) {
        HostBridge::getInstance().registerMethod(name, "()V",
                                                 [&calls, name](const std::vector<HostBridge::Value>&) {
                                                     calls.push_back(name);
                                                     return HostBridge::Value();
                                                 });
    }
    // Four calls leave three names in the list: setInterstitial() adds none, and the flag of
    // setFooterBannerVisible() picks the show or the hide method.
    Library::Advertisement::AdMob::setInterstitial();
    Library::Advertisement::AdMob::showInterstitial();
    Library::Advertisement::AdMob::setFooterBannerVisible(true);
    Library::Advertisement::AdMob::setFooterBannerVisible(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"showAdMobInterstitial", "showAdMobFooterBanner",
                                               "hideAdMobFooterBanner"}));
}
