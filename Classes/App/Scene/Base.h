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
    // For what a player must not lose (a new account, a purchase, coins):
    // runs next once every save is on storage. While the save file cannot
    // be written, the storage popup is shown (spinner hidden) and its OK
    // writes it again; the game goes on only when that holds.
    static void continueWhenSaved(const std::function<void()>& next);

    // The player left the game (the app in the background, or its window out
    // of focus) while this is the top screen. Nothing by default.
    virtual void onLeave() {}

protected:
    Base() = default;
};

}  // namespace Scene
}  // namespace App
