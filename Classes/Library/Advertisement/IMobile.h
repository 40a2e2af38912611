#pragma once

#include "Engine/Base/Ref.h"

namespace Library {
namespace Advertisement {

// Ids issued by the i-mobile network. Only the footer, text-popup and wall
// spots are live; the game shows no other kind.
extern const char* const IMOBILE_PUBLISHER_ID;
extern const char* const IMOBILE_MEDIA_ID;
extern const char* const IMOBILE_SPOT_ID_HEADER;
extern const char* const IMOBILE_SPOT_ID_FOOTER;
extern const char* const IMOBILE_SPOT_ID_MIDIUM_RECTANGLE;
extern const char* const IMOBILE_SPOT_ID_ICON;
extern const char* const IMOBILE_SPOT_ID_INTERSTITIAL;
extern const char* const IMOBILE_SPOT_ID_TEXT_POPUP;
extern const char* const IMOBILE_SPOT_ID_WALL;

// Ads of the i-mobile network through its kit: banners placed hidden by the
// set-up operations and shown by their visibility operations, and
// full-screen spots. Each set-up runs once until the foreground handler
// redoes it.
class IMobile : public Engine::Ref {
public:
    static void setHeaderBanner();
    static void setFooterBanner();
    static void setMidiumCenterBanner();
    static void setMidiumFooterBanner();
    static void setIcon();
    static void setInterstitial();
    static void setTextPopup();
    static void setWall();

    static void setHeaderBannerVisible(bool isVisible);
    static void setFooterBannerVisible(bool isVisible);
    static void setMidiumCenterBannerVisible(bool isVisible);
    static void setMidiumFooterBannerVisible(bool isVisible);
    static void setIconVisible(bool isVisible);

    static void showInterstitial();
    static void showTextPopup();
    static void showWall();

    // Hides every placed banner from the kit and keeps the visibility flags.
    static void enterBackground();
    // After enterBackground: registers and places again what was set up (the
    // kit's ad views do not survive the background), then restores the
    // banners' visibility.
    static void enterForeground();

    static int mHeaderId;
    static int mFooterId;
    static int mMidiumCenterId;
    static int mMidiumFooterId;
    static int mIconId;

    static bool mIsRegistedHeader;
    static bool mIsRegistedFooter;
    static bool mIsRegistedMidiumCenter;
    static bool mIsRegistedMidiumFooter;
    static bool mIsRegistedIcon;
    static bool mIsRegistedInterstitial;
    static bool mIsRegistedTextPopup;
    static bool mIsRegistedWall;

    static bool mIsVisibleHeader;
    static bool mIsVisibleFooter;
    static bool mIsVisibleMidiumCenter;
    static bool mIsVisibleMidiumFooter;
    static bool mIsVisibleIcon;
    static bool mIsVisibleInterstitial;
    static bool mIsVisibleTextPopup;
    static bool mIsVisibleWall;

    static bool mIsBackGround;

    // Back to the state at process start (tests).
    static void resetForTesting();

private:
    IMobile() = default;
};

}  // namespace Advertisement
}  // namespace Library
