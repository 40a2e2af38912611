/*
 * Answers the host methods the game calls with what a desktop can do. The handlers registered by
 * install mostly set flags or the placeholder in this object; addOverlays later reads that state
 * and appends banners and placeholder to the frame's draw list, while update runs the
 * placeholder's time down. Opening an address is the exception and starts a process. The handlers
 * capture this object, so it must stay at its address until uninstall has run.
 */
#include "Hosts/Desktop/DesktopPlatform.h"

#include <sys/wait.h>
#include <unistd.h>

#include "Engine/Base/Log.h"
#include "Engine/Platform/AdKit.h"
#include "Engine/Platform/HostBridge.h"
#include "Hosts/Desktop/AdStrip.h"
#include "Hosts/Desktop/PixelPainter.h"

namespace Hosts {

namespace {
constexpr float PLACEHOLDER_SECONDS = 1.5f;
using Value = Engine::HostBridge::Value;
}  // namespace

void DesktopPlatform::install(bool isOpeningAllowed, float windowHeightPoints) {
    mIsOpeningAllowed = isOpeningAllowed;
    mHeightPoints = windowHeightPoints;
    Engine::HostBridge& bridge = Engine::HostBridge::getInstance();
    bridge.setUrlOpener([this](const std::string& url) { return openUrl(url); });
    bridge.registerMethod("showAdMobFooterBanner", "()V", [this](const std::vector<Value>&) {
        mIsFooterBannerShown = true;
        return Value();
    });
    bridge.registerMethod("hideAdMobFooterBanner", "()V", [this](const std::vector<Value>&) {
        mIsFooterBannerShown = false;
        return Value();
    });
    bridge.registerMethod("showAdMobInterstitial", "()V", [this](const std::vector<Value>&) {
        showPlaceholder("広告 (interstitial)");
        return Value();
    });
    bridge.registerMethod("showGameFeatJNI", "()V", [this](const std::vector<Value>&) {
        showPlaceholder("おすすめアプリ (offer wall)");
        return Value();
    });
    // Read when called, from the same height that addOverlays passes on to place a banner at a
    // point, so both work with one measure.
    bridge.registerMethod("getDeviceDpHeight", "()F",
                          [this](const std::vector<Value>&) { return Value(mHeightPoints); });
    // No social app on a desktop: the share reports failure and the game
    // falls back to the site's web page.
    for (const char* name : {"sendInviteTwitter", "sendInviteFacebook"}) {
        bridge.registerMethod(name, "(Ljava/lang/String;)Z",
                              [](const std::vector<Value>&) { return Value(false); });
    }
    Engine::AdKit::getInstance().setFullScreenListener(
        [this](const std::string& spot) { showPlaceholder("広告 (" + spot + ")"); });
}

void DesktopPlatform::uninstall() {
    Engine::HostBridge::getInstance().clear();
    Engine::AdKit::getInstance().setFullScreenListener(nullptr);
}

// There is one placeholder at a time: a new one replaces the text shown and starts the full time
// again.
void DesktopPlatform::showPlaceholder(const std::string& text) {
    mPlaceholder = text;
    mPlaceholderSeconds = PLACEHOLDER_SECONDS;
}

bool DesktopPlatform::openUrl(const std::string& url) {
    mLastUrl = url;
    Engine::Log::write(Engine::Log::Priority::INFO, Engine::Log::DEFAULT_TAG, "open address: %s",
                       url.c_str());
    // Counts as opened, so the game goes on as it would after a real opening; the address is
    // already kept in mLastUrl.
    if (!mIsOpeningAllowed) return true;
    // The address goes to the opener as one argument; no shell sees it.
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // The child forks again and exits at once, so the wait below is short and the game never
        // blocks on the opener. The orphaned opener is reaped by the system, not left as a zombie
        // of the game.
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            // Reached only when execlp fails. _exit skips the exit handlers and stdio buffers
            // copied from the game's process.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // This status is the middle process's: 0 once the second fork worked, 1 when it failed. The
    // opener's own result is not part of it.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void DesktopPlatform::update(float dt) {
    // With 1.5 s left and dt 0.5 the time goes 1.0, 0.5, 0, and the third call clears the text.
    if (mPlaceholderSeconds > 0.0f) {
        mPlaceholderSeconds -= dt;
        if (mPlaceholderSeconds <= 0.0f) mPlaceholder.clear();
    }
}

void DesktopPlatform::addOverlays(Engine::DrawList& list, int width, int height, float scale) const {
    PixelPainter painter(list, scale, height);
    auto addStrip = [&](const AdStrip::Rect& place, const std::string& label) {
        SDL_Rect strip{place.x, place.y, place.w, place.h};
        painter.fill(strip, Engine::Color4B(30, 30, 30, 220));
        painter.outline(strip, Engine::Color4B(240, 200, 60, 255));
        painter.text(strip, label, static_cast<int>(28 * scale), Engine::Color4B(255, 255, 255, 255), 1, 1);
    };
    if (mIsFooterBannerShown) addStrip(AdStrip::place(false, width, height, scale), "広告バナー (footer)");
    for (const Engine::AdKit::AdView& view : Engine::AdKit::getInstance().getAdViews()) {
        if (!view.isVisible) continue;
        // Every vertical alignment other than ALIGN_TOP lands where the footer banner goes.
        AdStrip::Rect place =
            view.placement == Engine::AdKit::Placement::AT_POINT
                ? AdStrip::placeAt(view.y, mHeightPoints, width, height, scale)
                : AdStrip::place(view.vertical == Engine::AdKit::ALIGN_TOP, width, height, scale);
        addStrip(place, "広告 " + view.spotId);
    }
    // Added after the strips, so the dimmed full-window box and its text follow them in the list.
    if (!mPlaceholder.empty()) {
        SDL_Rect all{0, 0, width, height};
        painter.fill(all, Engine::Color4B(0, 0, 0, 200));
        painter.text(all, mPlaceholder, static_cast<int>(60 * scale), Engine::Color4B(255, 255, 255, 255), 1,
                     1);
    }
}

}  // namespace Hosts
