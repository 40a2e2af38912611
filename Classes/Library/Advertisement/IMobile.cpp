/*
 * Registers ad spots with the kit, places the banner kinds and tracks their visibility in static
 * members shared by the whole process. A set-up call registers and places a banner hidden; a
 * visibility call then shows it through the stored view id. Going to the background hides the
 * views but keeps the wanted visibility. Coming back places new views and applies that visibility
 * to them. A banner must be set up before it is shown, because set-up resets its visibility to
 * hidden.
 */
#include "Library/Advertisement/IMobile.h"

#include "Engine/Platform/AdKit.h"
#include "Engine/Platform/HostBridge.h"

#if !defined(BRINDLEMOOR_IMOBILE_PUBLISHER_ID) || !defined(BRINDLEMOOR_IMOBILE_SPOT_ID_WALL)
#error "the i-mobile ids come from the build"
#endif

namespace Library {
namespace Advertisement {

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be local to this translation unit.
const char* const IMOBILE_PUBLISHER_ID = BRINDLEMOOR_IMOBILE_PUBLISHER_ID;
const char* const IMOBILE_MEDIA_ID = BRINDLEMOOR_IMOBILE_MEDIA_ID;
const char* const IMOBILE_SPOT_ID_HEADER = BRINDLEMOOR_IMOBILE_SPOT_ID_HEADER;
const char* const IMOBILE_SPOT_ID_FOOTER = BRINDLEMOOR_IMOBILE_SPOT_ID_FOOTER;
const char* const IMOBILE_SPOT_ID_MIDIUM_RECTANGLE = BRINDLEMOOR_IMOBILE_SPOT_ID_MIDIUM_RECTANGLE;
const char* const IMOBILE_SPOT_ID_ICON = BRINDLEMOOR_IMOBILE_SPOT_ID_ICON;
const char* const IMOBILE_SPOT_ID_INTERSTITIAL = BRINDLEMOOR_IMOBILE_SPOT_ID_INTERSTITIAL;
const char* const IMOBILE_SPOT_ID_TEXT_POPUP = BRINDLEMOOR_IMOBILE_SPOT_ID_TEXT_POPUP;
const char* const IMOBILE_SPOT_ID_WALL = BRINDLEMOOR_IMOBILE_SPOT_ID_WALL;

// View ids returned by the kit when it places an ad. The 0 is only a starting value: the matching
// registered flag tells whether an id may be used.
int IMobile::mHeaderId = 0;
int IMobile::mFooterId = 0;
int IMobile::mMidiumCenterId = 0;
int IMobile::mMidiumFooterId = 0;
int IMobile::mIconId = 0;

// Set once a kind has been set up, which makes further set-up calls return at once. For placed
// kinds the flag also allows visibility calls to reach the kit.
bool IMobile::mIsRegistedHeader = false;
bool IMobile::mIsRegistedFooter = false;
bool IMobile::mIsRegistedMidiumCenter = false;
bool IMobile::mIsRegistedMidiumFooter = false;
bool IMobile::mIsRegistedIcon = false;
bool IMobile::mIsRegistedInterstitial = false;
bool IMobile::mIsRegistedTextPopup = false;
bool IMobile::mIsRegistedWall = false;

// For the placed kinds, the visibility last asked for, even if no view existed then. It can differ
// from the screen while the application is in the background.
bool IMobile::mIsVisibleHeader = false;
bool IMobile::mIsVisibleFooter = false;
bool IMobile::mIsVisibleMidiumCenter = false;
bool IMobile::mIsVisibleMidiumFooter = false;
bool IMobile::mIsVisibleIcon = false;
bool IMobile::mIsVisibleInterstitial = false;
bool IMobile::mIsVisibleTextPopup = false;
bool IMobile::mIsVisibleWall = false;

// True between enterBackground and the end of the next enterForeground.
bool IMobile::mIsBackGround = false;

namespace {

using Engine::AdKit;

// The footer stands this far from the left and from the bottom, in device
// independent points.
constexpr float FOOTER_X = 30.0f;
constexpr float FOOTER_BOTTOM = 50.0f;

AdKit& kit() { return AdKit::getInstance(); }

// Registration alone shows nothing. An inline spot still has to be placed, and placing it yields
// the id that visibility calls need.
void registerInline(const char* spotId) {
    kit().registerSpotInline(IMOBILE_PUBLISHER_ID, IMOBILE_MEDIA_ID, spotId);
}

void registerFullScreen(const char* spotId) {
    kit().registerSpotFullScreen(IMOBILE_PUBLISHER_ID, IMOBILE_MEDIA_ID, spotId);
}

// Asks the host for the screen height. "()F" means no arguments and a float result; when the
// method is missing, height is left untouched and false is returned.
bool getDeviceDpHeight(float& height) {
    Engine::HostBridge& bridge = Engine::HostBridge::getInstance();
    Engine::HostBridge::MethodInfo info;
    if (!bridge.getStaticMethodInfo(info, "getDeviceDpHeight", "()F")) return false;
    height = bridge.callStaticFloatMethod(info);
    return true;
}

// The kit is only told about ad views that were placed: an id of a kind never
// set up is not a view of that kind.
void setVisibility(bool isRegisted, int adViewId, bool isVisible) {
    if (isRegisted) kit().setAdViewVisibility(adViewId, isVisible);
}

}  // namespace

// The pattern of the placed kinds: register, place, store the id, set the flag, hide. The flag
// must be set before hiding, or setVisibility would not pass the call on and the new view would
// keep the state the kit gave it.
void IMobile::setHeaderBanner() {
    if (mIsRegistedHeader) return;
    registerInline(IMOBILE_SPOT_ID_HEADER);
    mHeaderId =
        kit().placeAd(IMOBILE_SPOT_ID_HEADER, AdKit::AD_TYPE_BANNER, AdKit::ALIGN_CENTER, AdKit::ALIGN_TOP);
    mIsRegistedHeader = true;
    setHeaderBannerVisible(false);
}

void IMobile::setFooterBanner() {
    if (mIsRegistedFooter) return;
    float height = 0.0f;
    bool hasHeight = getDeviceDpHeight(height);
    registerInline(IMOBILE_SPOT_ID_FOOTER);
    if (hasHeight) {
        // The kit takes the position from the top, so the distance from the bottom is subtracted:
        // a screen 640 points high gives y = 640 - 50 = 590, at x = 30.
        mFooterId =
            kit().placeAdAt(IMOBILE_SPOT_ID_FOOTER, AdKit::AD_TYPE_BANNER, FOOTER_X, height - FOOTER_BOTTOM);
    } else {
        // Without the screen height the kit's own bottom alignment is the
        // nearest place.
        mFooterId = kit().placeAd(IMOBILE_SPOT_ID_FOOTER, AdKit::AD_TYPE_BANNER, AdKit::ALIGN_CENTER,
                                  AdKit::ALIGN_BOTTOM);
    }
    mIsRegistedFooter = true;
    setFooterBannerVisible(false);
}

void IMobile::setMidiumCenterBanner() {
    if (mIsRegistedMidiumCenter) return;
    registerInline(IMOBILE_SPOT_ID_MIDIUM_RECTANGLE);
    mMidiumCenterId = kit().placeAd(IMOBILE_SPOT_ID_MIDIUM_RECTANGLE, AdKit::AD_TYPE_MEDIUM_RECTANGLE,
                                    AdKit::ALIGN_CENTER, AdKit::ALIGN_MIDDLE);
    mIsRegistedMidiumCenter = true;
    setMidiumCenterBannerVisible(false);
}

// Shares its spot id with the centre rectangle but has its own view id and flags, so the two can
// be placed and shown independently. If both are set up, the spot is registered twice.
void IMobile::setMidiumFooterBanner() {
    if (mIsRegistedMidiumFooter) return;
    registerInline(IMOBILE_SPOT_ID_MIDIUM_RECTANGLE);
    mMidiumFooterId = kit().placeAd(IMOBILE_SPOT_ID_MIDIUM_RECTANGLE, AdKit::AD_TYPE_MEDIUM_RECTANGLE,
                                    AdKit::ALIGN_CENTER, AdKit::ALIGN_BOTTOM);
    mIsRegistedMidiumFooter = true;
    setMidiumFooterBannerVisible(false);
}

void IMobile::setIcon() {
    if (mIsRegistedIcon) return;
    registerInline(IMOBILE_SPOT_ID_ICON);
    AdKit::IconParams params;
    // One placed view holds four icons, so a single id shows or hides them together.
    params.iconNumber = 4;
    mIconId = kit().placeIconAd(IMOBILE_SPOT_ID_ICON, AdKit::AD_TYPE_ICON, AdKit::ALIGN_CENTER,
                                AdKit::ALIGN_TOP, params);
    mIsRegistedIcon = true;
    setIconVisible(false);
}

// Full-screen kinds are only registered. They have no view id and nothing to hide, and appear when
// their show method is called.
void IMobile::setInterstitial() {
    if (mIsRegistedInterstitial) return;
    registerFullScreen(IMOBILE_SPOT_ID_INTERSTITIAL);
    mIsRegistedInterstitial = true;
}

void IMobile::setTextPopup() {
    if (mIsRegistedTextPopup) return;
    registerFullScreen(IMOBILE_SPOT_ID_TEXT_POPUP);
    mIsRegistedTextPopup = true;
}

void IMobile::setWall() {
    if (mIsRegistedWall) return;
    registerFullScreen(IMOBILE_SPOT_ID_WALL);
    mIsRegistedWall = true;
}

// The kit is told only if the banner is registered, but the flag is stored either way. The other
// visibility setters work alike.
void IMobile::setHeaderBannerVisible(bool isVisible) {
    setVisibility(mIsRegistedHeader, mHeaderId, isVisible);
    mIsVisibleHeader = isVisible;
}

void IMobile::setFooterBannerVisible(bool isVisible) {
    setVisibility(mIsRegistedFooter, mFooterId, isVisible);
    mIsVisibleFooter = isVisible;
}

void IMobile::setMidiumCenterBannerVisible(bool isVisible) {
    setVisibility(mIsRegistedMidiumCenter, mMidiumCenterId, isVisible);
    mIsVisibleMidiumCenter = isVisible;
}

void IMobile::setMidiumFooterBannerVisible(bool isVisible) {
    setVisibility(mIsRegistedMidiumFooter, mMidiumFooterId, isVisible);
    mIsVisibleMidiumFooter = isVisible;
}

void IMobile::setIconVisible(bool isVisible) {
    setVisibility(mIsRegistedIcon, mIconId, isVisible);
    mIsVisibleIcon = isVisible;
}

void IMobile::showInterstitial() { kit().showFullScreen(IMOBILE_SPOT_ID_INTERSTITIAL); }

void IMobile::showTextPopup() { kit().showFullScreen(IMOBILE_SPOT_ID_TEXT_POPUP); }

void IMobile::showWall() { kit().showFullScreen(IMOBILE_SPOT_ID_WALL); }

// Calls setVisibility directly and not the public setters, which would overwrite the wanted
// visibility with false and leave enterForeground nothing to restore. A second call in a row
// changes nothing more.
void IMobile::enterBackground() {
    setVisibility(mIsRegistedHeader, mHeaderId, false);
    setVisibility(mIsRegistedFooter, mFooterId, false);
    setVisibility(mIsRegistedMidiumCenter, mMidiumCenterId, false);
    setVisibility(mIsRegistedMidiumFooter, mMidiumFooterId, false);
    setVisibility(mIsRegistedIcon, mIconId, false);
    mIsBackGround = true;
}

void IMobile::enterForeground() {
    // Without a background before it, this call would place second views while the first ones
    // could still be showing, with their ids lost.
    if (!mIsBackGround) return;
    // Copied first because each set-up below ends by setting its visibility flag to false. A
    // footer that was showing would otherwise come back hidden.
    bool isVisibleHeader = mIsVisibleHeader;
    bool isVisibleFooter = mIsVisibleFooter;
    bool isVisibleMidiumCenter = mIsVisibleMidiumCenter;
    bool isVisibleMidiumFooter = mIsVisibleMidiumFooter;
    bool isVisibleIcon = mIsVisibleIcon;

    // The old ad views stay hidden in the kit; their ids are replaced.
    if (mIsRegistedHeader) {
        // Clearing the flag gets past the early return in the set-up, which then registers the
        // spot, stores a fresh id and sets the flag again. Kinds that were never set up are left
        // out.
        mIsRegistedHeader = false;
        setHeaderBanner();
    }
    if (mIsRegistedFooter) {
        mIsRegistedFooter = false;
        setFooterBanner();
    }
    if (mIsRegistedMidiumCenter) {
        mIsRegistedMidiumCenter = false;
        setMidiumCenterBanner();
    }
    if (mIsRegistedMidiumFooter) {
        mIsRegistedMidiumFooter = false;
        setMidiumFooterBanner();
    }
    if (mIsRegistedIcon) {
        mIsRegistedIcon = false;
        setIcon();
    }
    if (mIsRegistedInterstitial) {
        mIsRegistedInterstitial = false;
        setInterstitial();
    }
    if (mIsRegistedTextPopup) {
        mIsRegistedTextPopup = false;
        setTextPopup();
    }

    // Runs after the set-ups, so the calls go to the new ids. For a kind that is not registered,
    // only the flag is written back.
    setHeaderBannerVisible(isVisibleHeader);
    setFooterBannerVisible(isVisibleFooter);
    setMidiumCenterBannerVisible(isVisibleMidiumCenter);
    setMidiumFooterBannerVisible(isVisibleMidiumFooter);
    setIconVisible(isVisibleIcon);
    mIsBackGround = false;
}

// Resets the members here only; views already placed in the kit are neither hidden nor removed.
void IMobile::resetForTesting() {
    mHeaderId = mFooterId = mMidiumCenterId = mMidiumFooterId = mIconId = 0;
    mIsRegistedHeader = mIsRegistedFooter = mIsRegistedMidiumCenter = mIsRegistedMidiumFooter = false;
    mIsRegistedIcon = mIsRegistedInterstitial = mIsRegistedTextPopup = mIsRegistedWall = false;
    mIsVisibleHeader = mIsVisibleFooter = mIsVisibleMidiumCenter = mIsVisibleMidiumFooter = false;
    mIsVisibleIcon = mIsVisibleInterstitial = mIsVisibleTextPopup = mIsVisibleWall = false;
    mIsBackGround = false;
}

}  // namespace Advertisement
}  // namespace Library
