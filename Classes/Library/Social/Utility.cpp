/*
 * Asks the host activity, through the engine's bridge, to share text, show the offer list or open
 * a web page. Both share calls run through one helper and differ only in the host method and the
 * fallback page.
 */
#include "Library/Social/Utility.h"

#include "Engine/Platform/HostBridge.h"

#if !defined(BRINDLEMOOR_TWITTER_URL) || !defined(BRINDLEMOOR_FACEBOOK_URL)
#error "the share fallback pages come from the build"
#endif

namespace Library {
namespace Social {

const char* const TWITTER_URL = BRINDLEMOOR_TWITTER_URL;
const char* const FACEBOOK_URL = BRINDLEMOOR_FACEBOOK_URL;

namespace {
void share(const char* methodName, const std::string& text, const char* fallbackUrl,
           const std::function<void()>& callback) {
    Engine::HostBridge& bridge = Engine::HostBridge::getInstance();
    Engine::HostBridge::MethodInfo info;
    // The signature means one String argument and a boolean result.
    if (!bridge.getStaticMethodInfo(info, methodName, "(Ljava/lang/String;)Z")) return;
    // False from the host means it could not share.
    if (!bridge.callStaticBooleanMethod(info, {text})) Utility::openBrowser(fallbackUrl);
    // Runs before share returns, and is not told whether the host or the fallback page was used.
    if (callback) callback();
}
}  // namespace

void Utility::openBrowser(const std::string& url) { Engine::HostBridge::getInstance().openURL(url); }

void Utility::openTwitter(const std::string& text, const std::function<void()>& callback) {
    share("sendInviteTwitter", text, TWITTER_URL, callback);
}

void Utility::openFacebook(const std::string& text, const std::function<void()>& callback) {
    share("sendInviteFacebook", text, FACEBOOK_URL, callback);
}

void Utility::showGameFeat() {
    Engine::HostBridge& bridge = Engine::HostBridge::getInstance();
    Engine::HostBridge::MethodInfo info;
    // A host without this method makes the call do nothing.
    if (!bridge.getStaticMethodInfo(info, "showGameFeatJNI", "()V")) return;
    bridge.callStaticVoidMethod(info);
}

std::string Utility::getDeviceName() { return std::string(); }

}  // namespace Social
}  // namespace Library
