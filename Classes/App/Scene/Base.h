#pragma once

#include <functional>

#include "Engine/Widget/Layout.h"

namespace App {
namespace Scene {

// Base of every screen: a widget the root scene shows in its scene panel,
// with shortcuts to the root scene's screen stack, busy overlay and popups.
class Base : public Engine::Layout {
public:
    bool init() override;

    static void changeScene(Base* pScene, bool isSound);
    static void pushScene(Base* pScene, bool isSound);
    static void popScene(bool isSound);
    static void showSpinner();
    static void hideSpinner();
    static void showLoading();
    static void hideLoading();
    static void showConnectErrorPopup(const std::function<void()>& callback);
    static void showNgWordPopup(const std::function<void()>& callback);
    static void showUserNameAlreadyRegistedPopup(const std::function<void()>& callback);
    static void hidePopup();

protected:
    Base() = default;
};

}  // namespace Scene
}  // namespace App
