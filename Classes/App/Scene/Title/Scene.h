#pragma once

#include "App/Scene/Base.h"

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Title {

// The title layout's panel that takes the touch.
inline constexpr const char* UI_BG_PANEL = "Animation";

// The title: looping animation, title music and the footer banner; a touch
// anywhere leads to the select screen.
class Scene : public Base {
public:
    static Scene* create();
    bool init() override;
    // Builds the title layout and its touch.
    void initUi();

protected:
    Scene();

private:
    void onTouch();

    Library::Ui::Ui* mpUi;
};

}  // namespace Title
}  // namespace Scene
}  // namespace App
