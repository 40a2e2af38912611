/*
 * Keeps the registered ad spots, the placed inline views and a record of full-screen shows. The
 * three placement methods each fill an AdView and pass it to place(), which checks the spot,
 * assigns the id and stores the view. A spot therefore has to be registered, with the matching
 * kind, before it can be placed or shown. Drawing is left to whoever reads the view list or sets
 * the listener.
 */
#include "Engine/Platform/AdKit.h"

#include "Engine/Base/Log.h"

namespace Engine {

AdKit& AdKit::getInstance() {
    static AdKit instance;
    return instance;
}

void AdKit::registerSpot(const std::string& publisherId, const std::string& mediaId,
                         const std::string& spotId, bool isFullScreen) {
    // Id and kind together form the key, so one id may be registered both inline and full screen.
    // A repeat only updates the publisher and media ids.
    for (Spot& spot : mSpots) {
        if (spot.spotId == spotId && spot.isFullScreen == isFullScreen) {
            spot.publisherId = publisherId;
            spot.mediaId = mediaId;
            return;
        }
    }
    mSpots.push_back({publisherId, mediaId, spotId, isFullScreen});
}

void AdKit::registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                               const std::string& spotId) {
    registerSpot(publisherId, mediaId, spotId, false);
}

void AdKit::registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                   const std::string& spotId) {
    registerSpot(publisherId, mediaId, spotId, true);
}

bool AdKit::isSpotRegistered(const std::string& spotId, bool isFullScreen) const {
    for (const Spot& spot : mSpots) {
        if (spot.spotId == spotId && spot.isFullScreen == isFullScreen) return true;
    }
    return false;
}

int AdKit::place(AdView view) {
    // A spot registered only as full screen is refused here as well.
    if (!isSpotRegistered(view.spotId, false)) {
        Log::error("AdKit: inline spot %s is not registered", view.spotId.c_str());
        return INVALID_AD_VIEW_ID;
    }
    // Ids count up from 0, which keeps 0 a valid id and failure a separate -1.
    view.id = mNextAdViewId++;
    view.isVisible = true;
    mAdViews.push_back(view);
    return view.id;
}

int AdKit::placeAd(const std::string& spotId, int adType, int horizontal, int vertical) {
    AdView view;
    view.spotId = spotId;
    view.adType = adType;
    view.placement = Placement::ALIGNED;
    view.horizontal = horizontal;
    view.vertical = vertical;
    return place(view);
}

int AdKit::placeAdAt(const std::string& spotId, int adType, float x, float y) {
    AdView view;
    view.spotId = spotId;
    view.adType = adType;
    view.placement = Placement::AT_POINT;
    view.x = x;
    view.y = y;
    return place(view);
}

int AdKit::placeIconAd(const std::string& spotId, int adType, int horizontal, int vertical,
                       const IconParams& params) {
    AdView view;
    view.spotId = spotId;
    view.adType = adType;
    view.placement = Placement::ICONS;
    view.horizontal = horizontal;
    view.vertical = vertical;
    view.icons = params;
    return place(view);
}

// An unknown id, such as the -1 of a failed placement, changes nothing.
void AdKit::setAdViewVisibility(int adViewId, bool isVisible) {
    for (AdView& view : mAdViews) {
        if (view.id == adViewId) {
            view.isVisible = isVisible;
            return;
        }
    }
}

// The pointer refers into mAdViews, so a later placement or clear() can leave it dangling; use it
// at once.
const AdKit::AdView* AdKit::getAdView(int adViewId) const {
    for (const AdView& view : mAdViews) {
        if (view.id == adViewId) return &view;
    }
    return nullptr;
}

void AdKit::showFullScreen(const std::string& spotId) {
    if (!isSpotRegistered(spotId, true)) {
        Log::error("AdKit: full-screen spot %s is not registered", spotId.c_str());
        return;
    }
    // The show is recorded before the listener runs and even when none is set.
    ++mFullScreenShowCount;
    mLastFullScreenSpot = spotId;
    if (mFullScreenListener) {
        // Call a copy, since the listener may replace itself or call clear(), which would destroy
        // the function while it runs.
        FullScreenListener listener = mFullScreenListener;
        listener(spotId);
    }
}

void AdKit::setFullScreenListener(const FullScreenListener& listener) { mFullScreenListener = listener; }

void AdKit::clear() {
    mSpots.clear();
    mAdViews.clear();
    // Numbering restarts, so an id kept from before clear() may later name a different view.
    mNextAdViewId = 0;
    mFullScreenListener = nullptr;
    mFullScreenShowCount = 0;
    mLastFullScreenSpot.clear();
}

}  // namespace Engine
