#pragma once

namespace Library {
namespace Advertisement {

// Interstitials and the footer banner of the AdMob network, which the host
// activity shows.
class AdMob {
public:
    static void setFooterBannerVisible(bool isVisible);
    // Set-up hook of the root scene; the host prepares its interstitials by
    // itself.
    static void setInterstitial();
    static void showInterstitial();
};

}  // namespace Advertisement
}  // namespace Library
