#pragma once

#include "App/Scene/Action/Overlay.h"
#include "App/Scene/Action/OverlayNames.h"

namespace App {
namespace Scene {
namespace Action {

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
