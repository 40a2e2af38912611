#pragma once

#include <functional>

#include "Engine/Widget/Layout.h"

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Action {

// What the run's overlays share: one layout file as their only child,
// buttons that act on the ended touch, and the end callback the scene sets.
class Overlay : public Engine::Layout {
public:
    void setEndCallback(const std::function<void()>& callback);

protected:
    Overlay() = default;
    // The widget's own set-up, then the layout at path; false when either fails.
    bool initWithLayout(const char* path);
    // The handler runs on the ended touch only; a name not in the layout is skipped.
    void setButtonCallback(const char* name, const std::function<void()>& callback);
    // Through a copy: the scene may drop the overlay from inside the callback.
    static void call(const std::function<void()>& callback);

    Library::Ui::Ui* mpUi = nullptr;
    std::function<void()> mEndCallback;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
