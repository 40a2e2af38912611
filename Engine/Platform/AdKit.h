#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

// Stand-in for the native module of the ad network's kit: spots are
// registered with the ids the network issued, inline ads are placed on the
// screen as ad views (hidden or shown later by id), full-screen spots are
// shown on request. Nothing is fetched; the kit keeps what a host needs to
// draw the visible ad views and to show a full-screen placeholder.
class AdKit {
public:
    // Ad types, as the kit numbers them.
    static constexpr int AD_TYPE_ICON = 0;
    static constexpr int AD_TYPE_BANNER = 1;
    static constexpr int AD_TYPE_BIG_BANNER = 2;
    static constexpr int AD_TYPE_MEDIUM_RECTANGLE = 3;
    // Alignments of an aligned placement.
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTER = 1;
    static constexpr int ALIGN_RIGHT = 2;
    static constexpr int ALIGN_BOTTOM = 0;
    static constexpr int ALIGN_MIDDLE = 1;
    static constexpr int ALIGN_TOP = 2;
    static constexpr int INVALID_AD_VIEW_ID = -1;

    // Look of an icon ad; a negative number leaves the choice to the kit.
    struct IconParams {
        int iconNumber = -1;
        int iconViewLayoutWidth = -1;
        int iconSize = -1;
        bool iconTitleEnable = true;
        int iconTitleFontSize = -1;
        std::string iconTitleFontColor = "#FFFFFF";
        int iconTitleOffset = -1;
        bool iconTitleShadowEnable = true;
        std::string iconTitleShadowColor = "#000000";
        int iconTitleShadowDx = -1;
        int iconTitleShadowDy = -1;
    };

    enum class Placement { ALIGNED, AT_POINT, ICONS };

    // A placed inline ad. An AT_POINT view stands at (x, y) in device
    // independent points from the top left of the screen.
    struct AdView {
        int id = INVALID_AD_VIEW_ID;
        std::string spotId;
        int adType = AD_TYPE_BANNER;
        Placement placement = Placement::ALIGNED;
        int horizontal = ALIGN_CENTER;
        int vertical = ALIGN_BOTTOM;
        float x = 0.0f;
        float y = 0.0f;
        IconParams icons;
        bool isVisible = true;
    };

    using FullScreenListener = std::function<void(const std::string& spotId)>;

    static AdKit& getInstance();

    void registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                            const std::string& spotId);
    void registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                const std::string& spotId);
    bool isSpotRegistered(const std::string& spotId, bool isFullScreen) const;

    // Each placement makes a new, shown ad view and returns its id, or
    // INVALID_AD_VIEW_ID when the spot is not registered as inline.
    int placeAd(const std::string& spotId, int adType, int horizontal, int vertical);
    int placeAdAt(const std::string& spotId, int adType, float x, float y);
    int placeIconAd(const std::string& spotId, int adType, int horizontal, int vertical,
                    const IconParams& params);
    void setAdViewVisibility(int adViewId, bool isVisible);

    // Shows a registered full-screen spot: the listener (the host) is told.
    void showFullScreen(const std::string& spotId);
    void setFullScreenListener(const FullScreenListener& listener);
    int getFullScreenShowCount() const { return mFullScreenShowCount; }
    const std::string& getLastFullScreenSpot() const { return mLastFullScreenSpot; }

    const std::vector<AdView>& getAdViews() const { return mAdViews; }
    const AdView* getAdView(int adViewId) const;
    // Drops every spot, ad view and the listener (host exit, between tests).
    void clear();

private:
    AdKit() = default;
    struct Spot {
        std::string publisherId;
        std::string mediaId;
        std::string spotId;
        bool isFullScreen;
    };
    void registerSpot(const std::string& publisherId, const std::string& mediaId, const std::string& spotId,
                      bool isFullScreen);
    int place(AdView view);

    std::vector<Spot> mSpots;
    std::vector<AdView> mAdViews;
    int mNextAdViewId = 0;
    FullScreenListener mFullScreenListener;
    int mFullScreenShowCount = 0;
    std::string mLastFullScreenSpot;
};

}  // namespace Engine
