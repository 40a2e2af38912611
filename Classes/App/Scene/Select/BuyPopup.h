#pragma once

#include <functional>

#include "App/Scene/Select/Popup.h"

namespace App {
namespace Scene {
namespace Select {

// Asks whether to buy the hero at the centre; its question is part of the
// layout.
class BuyPopup : public Popup {
public:
    static BuyPopup* create();
    bool init() override;

    // Called after yes has hidden the popup.
    void setBuyCallback(const std::function<void()>& callback) { mBuyCallback = callback; }

protected:
    BuyPopup() = default;
    void onYes() override;

private:
    std::function<void()> mBuyCallback;
};

}  // namespace Select
}  // namespace Scene
}  // namespace App
