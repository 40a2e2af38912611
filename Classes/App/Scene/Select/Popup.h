#pragma once

#include "Engine/Widget/Layout.h"

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Select {

// A yes/no question of the select screen, built from its layout file: no
// hides it, yes is the question's own.
class Popup : public Engine::Layout {
protected:
    Popup() = default;

    // Builds the layout and its two buttons; false if either step fails.
    bool initPopup(const char* path);
    virtual void onYes() = 0;

    Library::Ui::Ui* mpUi = nullptr;
};

}  // namespace Select
}  // namespace Scene
}  // namespace App
