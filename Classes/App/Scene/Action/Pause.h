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
namespace Action {

// The pause layout reuses two button names of the game-over layout.
constexpr const char* UI_PAUSE_RETURN_BUTTON = "BtnTwitter";
constexpr const char* UI_PAUSE_CLOSE_BUTTON = "BtnRevival";

// The pause overlay: resume the run, or drop it for a new select screen.
// Every second showing in the life of the process brings an interstitial.
class Pause : public Engine::Layout {
public:
    static Pause* create();
    bool init() override;
    void setVisible(bool visible) override;

    void setEndCallback(const std::function<void()>& callback);

    // Showings counted towards the next interstitial (process-wide).
    static int getShowCount();
    static void resetShowCountForTesting();

protected:
    Pause() = default;
    void returnToSelect();

    Library::Ui::Ui* mpUi = nullptr;
    std::function<void()> mEndCallback;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
