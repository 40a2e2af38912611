#pragma once

#include <functional>

#include "Engine/Widget/Layout.h"

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Result {

// Buttons of the best-score popup.
inline constexpr const char* UI_BEST_SCORE_YES_BUTTON = "BtnYes";
inline constexpr const char* UI_BEST_SCORE_NO_BUTTON = "BtnNo";

// Offers to enter a new best run in the online ranking. "Yes" calls the
// register callback and the popup stays until its owner hides it; "No"
// hides it.
class BestScorePopup : public Engine::Layout {
public:
    static BestScorePopup* create();
    bool init() override;

    void setRegistCallback(const std::function<void()>& callback);

protected:
    BestScorePopup();

private:
    Library::Ui::Ui* mpUi;
    std::function<void()> mRegistCallback;
};

}  // namespace Result
}  // namespace Scene
}  // namespace App
