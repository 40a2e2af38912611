#pragma once

#include <SDL.h>

#include <string>

namespace Hosts {

class FontLibrary;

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
    // Draws banners and placeholders over the game.
    void drawOverlays(SDL_Renderer* renderer, FontLibrary& fonts, int width, int height, float scale);

    const std::string& getLastOpenedUrl() const { return mLastUrl; }

private:
    void showPlaceholder(const std::string& text);
    bool openUrl(const std::string& url);
    static void drawLabel(SDL_Renderer* renderer, FontLibrary& fonts, const std::string& text,
                          const SDL_Rect& box, int pixelSize);

    bool mIsOpeningAllowed = false;
    bool mIsFooterBannerShown = false;
    float mHeightPoints = 720.0f;
    std::string mPlaceholder;
    float mPlaceholderSeconds = 0.0f;
    std::string mLastUrl;
};

}  // namespace Hosts
