#pragma once

#include "App/Scene/Base.h"

namespace Engine {
class Widget;
}
namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Option {

// Buttons of the option layout. Each switch is a pair: the "on" button is
// shown while the setting is on, the "off" button while it is off.
inline constexpr const char* UI_BGM_ON_BUTTON = "MusicOn";
inline constexpr const char* UI_BGM_OFF_BUTTON = "MusicOff";
inline constexpr const char* UI_SE_ON_BUTTON = "SoundOn";
inline constexpr const char* UI_SE_OFF_BUTTON = "SoundOff";
inline constexpr const char* UI_FEATURED_BUTTON = "Featured";
inline constexpr const char* UI_DEVELOPER_BUTTON = "OrvaneApp";
inline constexpr const char* UI_BACK_BUTTON = "BtnBack";

// The maker's page of apps in the Android store (build setting
// BRINDLEMOOR_DEVELOPER_URL).
extern const char* const DEVELOPER_URL;

// The sound switches, the offer wall, the maker's apps and back. A switch
// takes effect and is saved at once.
class Scene : public Base {
public:
    static Scene* create();
    bool init() override;
    virtual void initUi();

protected:
    Scene();

private:
    // Stores the changed settings as the global ones and saves them.
    static void saveOption(bool isBgmOn, bool isSeOn);
    static void showPair(Engine::Widget* pOn, Engine::Widget* pOff, bool isOn);

    Library::Ui::Ui* mpUi;
};

}  // namespace Option
}  // namespace Scene
}  // namespace App
