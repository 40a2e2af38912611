#pragma once

#include <functional>

#include "App/Scene/Result/LayoutNames.h"
#include "Engine/Widget/Layout.h"

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Result {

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
