#pragma once

#include "App/Scene/Action/Overlay.h"

namespace App {
namespace Scene {
namespace Action {

// The pause layout reuses two button names of the game-over layout.
constexpr const char* UI_PAUSE_RETURN_BUTTON = "BtnTwitter";
constexpr const char* UI_PAUSE_CLOSE_BUTTON = "BtnRevival";

// The pause overlay: resume the run, or drop it for a new select screen.
// Every second showing in the life of the process brings an interstitial.
class Pause : public Overlay {
public:
    static Pause* create();
    bool init() override;
    void setVisible(bool visible) override;

    // Showings counted towards the next interstitial (process-wide).
    static int getShowCount();

protected:
    Pause() = default;
    void returnToSelect();
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
