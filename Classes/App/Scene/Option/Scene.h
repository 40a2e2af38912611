#pragma once

#include "App/Scene/Base.h"
#include "App/Scene/Option/LayoutNames.h"

namespace Engine {
class Widget;
}
namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Option {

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
