/*
 * Passes each banner or interstitial request to a static method of the host, without keeping any
 * state here.
 */
#include "Library/Advertisement/AdMob.h"

#include "Engine/Platform/HostBridge.h"

namespace Library {
namespace Advertisement {

namespace {
void callHost(const char* methodName) {
    Engine::HostBridge& bridge = Engine::HostBridge::getInstance();
    Engine::HostBridge::MethodInfo info;
    // "()V" means no arguments and no result. If the host lacks the method, the request is dropped
    // silently.
    if (!bridge.getStaticMethodInfo(info, methodName, "()V")) return;
    bridge.callStaticVoidMethod(info);
}
}  // namespace

void AdMob::setFooterBannerVisible(bool isVisible) {
    callHost(isVisible ? "showAdMobFooterBanner" : "hideAdMobFooterBanner");
}

void AdMob::setInterstitial() {}

void AdMob::showInterstitial() { callHost("showAdMobInterstitial"); }

}  // namespace Advertisement
}  // namespace Library
