/*
 * Shows the sound switches and links of the option screen and turns taps into stored settings. The
 * layout is loaded and its buttons wired first; then each on/off pair is set from the global
 * option data of the main scene, which must therefore exist before this screen is initialised. A
 * tap on a switch swaps the visible button of its pair and writes both settings to the main scene
 * and the user file. The music switch then also stops or starts the music.
 */
#include "App/Scene/Option/Scene.h"

#include "App/Data/Option.h"
#include "App/Resource/FilePath.h"
#include "App/Resource/UserFile.h"
#include "App/Scene/Main/Scene.h"
#include "App/Scene/Menu/Utility.h"
#include "App/Sound/Utility.h"
#include "Library/Advertisement/IMobile.h"
#include "Library/Social/Utility.h"
#include "Library/Ui/Ui.h"

#ifndef BRINDLEMOOR_DEVELOPER_URL
#error "the maker's page comes from the build"
#endif

namespace App {
namespace Scene {
namespace Option {

const char* const DEVELOPER_URL = BRINDLEMOOR_DEVELOPER_URL;

namespace {
// Every button of the screen acts once, when the touch ends on it.
const auto onEnded = Menu::Utility::setEndedCallback;
}  // namespace

Scene::Scene() : mpUi(nullptr) {}

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

bool Scene::init() {
    if (!Base::init()) return false;
    initUi();
    // initUi returns nothing, so a null mpUi is the sign that the layout failed to load; the
    // searches below need it.
    if (mpUi == nullptr) return false;

    const Data::Option* pOption = Main::Scene::getInstance()->getGlobalOptionData();
    showPair(mpUi->searchChildByName(UI_BGM_ON_BUTTON), mpUi->searchChildByName(UI_BGM_OFF_BUTTON),
             pOption->mIsBgmOn);
    showPair(mpUi->searchChildByName(UI_SE_ON_BUTTON), mpUi->searchChildByName(UI_SE_OFF_BUTTON),
             pOption->mIsSeOn);
    return true;
}

void Scene::initUi() {
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_OPTION_SCENE);
    if (mpUi == nullptr) return;
    addChild(mpUi);

    Engine::Widget* pBgmOn = mpUi->searchChildByName(UI_BGM_ON_BUTTON);
    Engine::Widget* pBgmOff = mpUi->searchChildByName(UI_BGM_OFF_BUTTON);
    // The visible button shows the present state, so a tap on "MusicOn" turns music off: it hides,
    // "MusicOff" appears and false is stored. The other flag is read at the tap, not captured,
    // because its own switch may have changed it since.
    onEnded(pBgmOn, [pBgmOn, pBgmOff]() {
        showPair(pBgmOn, pBgmOff, false);
        saveOption(false, Main::Scene::getInstance()->getGlobalOptionData()->mIsSeOn);
        Sound::Utility::stopBgmAll();
    });
    onEnded(pBgmOff, [pBgmOn, pBgmOff]() {
        showPair(pBgmOn, pBgmOff, true);
        saveOption(true, Main::Scene::getInstance()->getGlobalOptionData()->mIsSeOn);
        Sound::Utility::playBgm(Resource::FilePath::SOUND_BGM_TITLE, true);
    });

    Engine::Widget* pSeOn = mpUi->searchChildByName(UI_SE_ON_BUTTON);
    Engine::Widget* pSeOff = mpUi->searchChildByName(UI_SE_OFF_BUTTON);
    onEnded(pSeOn, [pSeOn, pSeOff]() {
        showPair(pSeOn, pSeOff, false);
        saveOption(Main::Scene::getInstance()->getGlobalOptionData()->mIsBgmOn, false);
    });
    onEnded(pSeOff, [pSeOn, pSeOff]() {
        showPair(pSeOn, pSeOff, true);
        saveOption(Main::Scene::getInstance()->getGlobalOptionData()->mIsBgmOn, true);
    });

    onEnded(mpUi->searchChildByName(UI_BACK_BUTTON), []() { popScene(true); });
    onEnded(mpUi->searchChildByName(UI_FEATURED_BUTTON),
            []() { Library::Advertisement::IMobile::showWall(); });
    onEnded(mpUi->searchChildByName(UI_DEVELOPER_BUTTON),
            []() { Library::Social::Utility::openBrowser(DEVELOPER_URL); });
}

void Scene::saveOption(bool isBgmOn, bool isSeOn) {
    Main::Scene* pRoot = Main::Scene::getInstance();
    // Changes a copy of the current data, so whatever else the option data holds is stored again
    // unchanged.
    Data::Option option = *pRoot->getGlobalOptionData();
    option.mIsBgmOn = isBgmOn;
    option.mIsSeOn = isSeOn;
    pRoot->setGlobalOptionData(&option);
    Resource::UserFile::setOptionData(&option);
}

void Scene::showPair(Engine::Widget* pOn, Engine::Widget* pOff, bool isOn) {
    // A button the layout lacks is skipped, and its partner still follows the setting.
    if (pOn != nullptr) pOn->setVisible(isOn);
    if (pOff != nullptr) pOff->setVisible(!isOn);
}

}  // namespace Option
}  // namespace Scene
}  // namespace App
