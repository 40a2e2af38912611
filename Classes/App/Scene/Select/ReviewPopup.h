#pragma once

#include <functional>

#include "Engine/Widget/Layout.h"

namespace Library {
namespace Ui {
class Ui;
}
}  // namespace Library

namespace App {
namespace Scene {
namespace Select {

// Asks for a store review, rewarded with coins.
class ReviewPopup : public Engine::Layout {
public:
    static ReviewPopup* create();
    bool init() override;

    // Called on yes; the popup stays up until the reward has been paid.
    void setReviewCallback(const std::function<void()>& callback) { mReviewCallback = callback; }

protected:
    ReviewPopup() = default;

private:
    Library::Ui::Ui* mpUi = nullptr;
    std::function<void()> mReviewCallback;
};

}  // namespace Select
}  // namespace Scene
}  // namespace App
