#pragma once

#include <functional>
#include <vector>

#include "App/Scene/Main/GlobalData.h"
#include "App/Scene/Main/LayoutNames.h"
#include "Engine/Scene/Layer.h"

namespace Engine {
class Scene;
class Widget;
}  // namespace Engine

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {

class Base;

namespace Main {

// The design resolution in points, and the root scene's size.
inline constexpr int SCREEN_WIDTH = 1704;
inline constexpr int SCREEN_HEIGHT = 960;

// The root scene: created once at launch, it hosts every screen in its scene
// panel (the screen stack), covers them with the busy overlay or a message
// popup, and holds the global game state.
class Scene : public Engine::Layer, public GlobalData {
public:
    enum PopupType {
        POPUP_TYPE_CONNECT_ERROR = 0,
        POPUP_TYPE_NG_WORD = 1,
        POPUP_TYPE_USER_NAME_ALREADY_REGISTED = 2,
        // The save file could not be written (the device's storage is full).
        POPUP_TYPE_SAVE_ERROR = 3,
    };

    // Builds the root scene inside a new engine scene and opens the logo
    // screen; null, and nothing built, once the root scene exists.
    static Engine::Scene* createScene();
    static Scene* getInstance();
    // Tells the top screen that the player left the game.
    void onLeave();

    // Screens the stack leaves are destroyed; hidden ones keep their state.
    void changeScene(Base* pScene, bool isSound);
    void pushScene(Base* pScene, bool isSound);
    // The screen now on top, or null (and nothing done) with one screen.
    Base* popScene(bool isSound);
    const std::vector<Base*>& getSceneList() const { return mSceneList; }

    // The spinner and the loading animation share one overlay; either hide
    // ends both.
    void showSpinner();
    void hideSpinner();
    void showLoading();
    void hideLoading();

    // OK calls the callback and leaves the popup up; the callback hides it.
    void showPopup(PopupType type, const std::function<void()>& callback);
    void showConnectErrorPopup(const std::function<void()>& callback);
    void showNgWordPopup(const std::function<void()>& callback);
    void showUserNameAlreadyRegistedPopup(const std::function<void()>& callback);
    void showSaveErrorPopup(const std::function<void()>& callback);
    void hidePopup();

    bool init() override;
    // Stays centred in a resized view, so the screens' anchoring holds.
    void onVisibleSizeChanged(const Engine::Size& visibleSize) override;

    // Forgets the instance so that a test can build a new root scene after
    // the director dropped the old one.
    static void resetInstanceForTesting();

private:
    Scene();
    void addToPanel(Base* pScene);
    void updateScenePanel();
    Engine::Widget* getPanel(const char* name) const;

    static Scene* mpInstance;
    std::vector<Base*> mSceneList;
    Library::Ui::Ui* mpUi;
};

}  // namespace Main
}  // namespace Scene
}  // namespace App
