#pragma once

#include <functional>

#include "App/Scene/Select/Popup.h"

namespace App {
namespace Scene {
namespace Select {

// Asks for a store review, rewarded with coins.
class ReviewPopup : public Popup {
public:
    static ReviewPopup* create();
    bool init() override;

    // Called on yes; the popup stays up until the reward has been paid.
    void setReviewCallback(const std::function<void()>& callback) { mReviewCallback = callback; }

protected:
    ReviewPopup() = default;
    void onYes() override;

private:
    std::function<void()> mReviewCallback;
};

}  // namespace Select
}  // namespace Scene
}  // namespace App
