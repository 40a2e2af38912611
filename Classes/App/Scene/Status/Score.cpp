#include "App/Scene/Status/Score.h"

#include "App/Data/Score.h"
#include "App/Resource/FilePath.h"
#include "App/Resource/String.h"
#include "App/Scene/Menu/Utility.h"
#include "App/Scene/Status/Scene.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Status {

Score::Score() : mpUi(nullptr) {}

Score* Score::create() { return Engine::initAndAutorelease(new Score()); }

bool Score::init() {
    if (!Engine::Layout::init()) return false;
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_STATUS_SCORE);
    if (mpUi == nullptr) return false;
    addChild(mpUi);
    clear();
    return true;
}

void Score::clear() {
    setText(UI_ORDER_TEXT, Resource::String::STATUS_EMPTY_RANK);
    setText(UI_SCORE_TEXT, Resource::String::STATUS_EMPTY_VALUE);
    setText(UI_DISTANCE_TEXT, Resource::String::STATUS_EMPTY_VALUE);
    setText(UI_KILL_TEXT, Resource::String::STATUS_EMPTY_VALUE);
    setText(UI_COMBO_TEXT, Resource::String::STATUS_EMPTY_VALUE);
    if (Engine::Widget* pHeroPanel = mpUi->searchChildByName(UI_HERO_PANEL)) pHeroPanel->removeAllChildren();
}

void Score::set(const Data::Score* pScore) {
    if (pScore == nullptr) {
        clear();
        return;
    }
    setText(UI_ORDER_TEXT, Library::Utility::itoa(pScore->mRank, false));
    setText(UI_SCORE_TEXT, Library::Utility::itoa(pScore->mScore1, false));
    setText(UI_DISTANCE_TEXT, Library::Utility::itoa(pScore->mScore2, false));
    setText(UI_KILL_TEXT, Library::Utility::itoa(pScore->mScore3, false));
    setText(UI_COMBO_TEXT, Library::Utility::itoa(pScore->mScore4, false));

    Menu::Utility::setHeroIcon(mpUi->searchChildByName(UI_HERO_PANEL), pScore->mScore5);
}

void Score::setText(const char* name, const std::string& text) {
    if (auto* pText = dynamic_cast<Engine::Text*>(mpUi->searchChildByName(name))) pText->setString(text);
}

}  // namespace Status
}  // namespace Scene
}  // namespace App
