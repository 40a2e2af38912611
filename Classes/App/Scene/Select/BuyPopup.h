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
namespace Select {

// Asks whether to buy the hero at the centre; its question is part of the
// layout.
class BuyPopup : public Engine::Layout {
public:
    static BuyPopup* create();
    bool init() override;

    // Called after yes has hidden the popup.
    void setBuyCallback(const std::function<void()>& callback) { mBuyCallback = callback; }

protected:
    BuyPopup() = default;

private:
    Library::Ui::Ui* mpUi = nullptr;
    std::function<void()> mBuyCallback;
};

}  // namespace Select
}  // namespace Scene
}  // namespace App
