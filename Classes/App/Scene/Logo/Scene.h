#pragma once

#include "App/Scene/Base.h"

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Logo {

// Seconds the loading overlay shows over the ended logo before the hand-over.
inline constexpr float HAND_OVER_DELAY = 0.1f;

// The first screen: the maker's logo plays once, then the loading overlay
// covers it while the game warms up and hands over to the login screen.
class Scene : public Base {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();

private:
    void onLogoEnd();
    // The one step from the logo to the rest of the game.
    void handOver();

    Library::Ui::Ui* mpUi;
};

}  // namespace Logo
}  // namespace Scene
}  // namespace App
