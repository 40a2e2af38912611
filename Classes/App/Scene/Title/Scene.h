#pragma once

#include "App/Scene/Base.h"
#include "App/Scene/Title/LayoutNames.h"

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Title {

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
