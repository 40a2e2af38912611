#pragma once

#include <functional>
#include <string>

namespace Library {
namespace Social {

// Web pages opened when the host cannot share by itself.
extern const char* const TWITTER_URL;
extern const char* const FACEBOOK_URL;

// Web addresses, shares on Twitter and Facebook through the host activity,
// the GameFeat offer list and the device name.
class Utility {
public:
    // Opens the address outside the game.
    static void openBrowser(const std::string& url);
    // Hands the text to the host's share; when the host cannot share, opens
    // the site's page instead. The callback follows either way, but not when
    // the host has no share method at all.
    static void openTwitter(const std::string& text, const std::function<void()>& callback);
    static void openFacebook(const std::string& text, const std::function<void()>& callback);
    static void showGameFeat();
    // Always empty on this platform.
    static std::string getDeviceName();
};

}  // namespace Social
}  // namespace Library
