#include "Hosts/Headless/HeadlessPlatform.h"

#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Platform/HostBridge.h"

namespace Hosts {

namespace {
using Value = Engine::HostBridge::Value;
constexpr float DEVICE_HEIGHT_POINTS = 960.0f;
}  // namespace

void HeadlessPlatform::install() {
    Engine::HostBridge& bridge = Engine::HostBridge::getInstance();
    // The opener writes to this object, so uninstall() has to come before its end. It reports
    // success although nothing is opened.
    bridge.setUrlOpener([this](const std::string& url) {
        mLastUrl = url;
        Engine::Log::write(Engine::Log::Priority::INFO, Engine::Log::DEFAULT_TAG, "open address: %s",
                           url.c_str());
        return true;
    });
    // The signatures are in JNI form: no arguments and no result here, hence the empty value.
    for (const char* name :
         {"showAdMobFooterBanner", "hideAdMobFooterBanner", "showAdMobInterstitial", "showGameFeatJNI"}) {
        bridge.registerMethod(name, "()V", [](const std::vector<Value>&) { return Value(); });
    }
    bridge.registerMethod("getDeviceDpHeight", "()F",
                          [](const std::vector<Value>&) { return Value(DEVICE_HEIGHT_POINTS); });
    // One string in, a boolean out.
    for (const char* name : {"sendInviteTwitter", "sendInviteFacebook"}) {
        bridge.registerMethod(name, "(Ljava/lang/String;)Z",
                              [](const std::vector<Value>&) { return Value(false); });
    }
}

void HeadlessPlatform::uninstall() { Engine::HostBridge::getInstance().clear(); }

}  // namespace Hosts
