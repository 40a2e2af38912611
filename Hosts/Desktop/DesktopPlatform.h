#pragma once

#include <string>

#include "Engine/Render/DrawList.h"

namespace Hosts {

// What a desktop can honour of the host application's methods: opening web
// addresses with the desktop's opener, shares that fall back to the web page,
// the device height, and short placeholders drawn over the game where a phone
// shows an interstitial or the offer wall; visible ad banners are drawn as
// labelled strips.
class DesktopPlatform {
public:
    // Registers the methods with the engine's host bridge. With
    // isOpeningAllowed false (screenshots, scripts) addresses are only logged.
    void install(bool isOpeningAllowed, float windowHeightPoints);
    void uninstall();

    // One frame of dt seconds: placeholders time out.
    void update(float dt);
    // Banners and placeholders over the game, as steps of its draw list for
    // a window of width x height pixels.
    void addOverlays(Engine::DrawList& list, int width, int height, float scale) const;

    const std::string& getLastOpenedUrl() const { return mLastUrl; }

private:
    void showPlaceholder(const std::string& text);
    bool openUrl(const std::string& url);

    bool mIsOpeningAllowed = false;
    bool mIsFooterBannerShown = false;
    float mHeightPoints = 720.0f;
    std::string mPlaceholder;
    float mPlaceholderSeconds = 0.0f;
    std::string mLastUrl;
};

}  // namespace Hosts
