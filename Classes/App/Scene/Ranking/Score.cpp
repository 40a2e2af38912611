#include "App/Scene/Ranking/Score.h"

#include "App/Data/Score.h"
#include "App/Resource/FilePath.h"
#include "App/Resource/String.h"
#include "App/Scene/Menu/Utility.h"
#include "App/Scene/Ranking/Scene.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Ranking {

namespace {
const Engine::Color3B WHITE(255, 255, 255);
}  // namespace

Score::Score() : mpUi(nullptr) {}

Score* Score::create() { return Engine::initAndAutorelease(new Score()); }

bool Score::init() {
    if (!Engine::Layout::init()) return false;
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_RANKING_SCORE);
    if (mpUi == nullptr) return false;
    addChild(mpUi);
    // The own row's tint stays on the background, off the texts.
    if (Engine::Widget* pImage = mpUi->searchChildByName(UI_IMAGE)) pImage->setCascadeColorEnabled(false);
    clear();
    return true;
}

void Score::clear() {
    if (Engine::Widget* pImage = mpUi->searchChildByName(UI_IMAGE)) pImage->setColor(WHITE);
    setText(UI_ORDER_TEXT, Resource::String::RANKING_EMPTY_RANK);
    setText(UI_NAME_TEXT, "");
    setText(UI_SCORE_TEXT, Resource::String::RANKING_EMPTY_VALUE);
    if (Engine::Widget* pHeroPanel = mpUi->searchChildByName(UI_HERO_PANEL)) pHeroPanel->removeAllChildren();
}

void Score::set(const Data::Score* pScore, int kind, bool isMine) {
    if (pScore == nullptr) {
        clear();
        return;
    }
    if (Engine::Widget* pImage = mpUi->searchChildByName(UI_IMAGE)) {
        pImage->setColor(isMine ? Engine::Color3B(MY_ROW_COLOR_R, MY_ROW_COLOR_G, MY_ROW_COLOR_B) : WHITE);
    }
    setText(UI_ORDER_TEXT, Library::Utility::itoa(pScore->mRank, false));
    setText(UI_NAME_TEXT, pScore->mName);
    switch (kind) {
        case 0:
            setText(UI_SCORE_TEXT, Library::Utility::itoa(pScore->mScore1, false));
            break;
        case 1:
            setText(UI_SCORE_TEXT, Library::Utility::itoa(pScore->mScore2, false));
            break;
        case 2:
            setText(UI_SCORE_TEXT, Library::Utility::itoa(pScore->mScore3, false));
            break;
        case 3:
            setText(UI_SCORE_TEXT, Library::Utility::itoa(pScore->mScore4, false));
            break;
        case 4:
            setText(UI_SCORE_TEXT, pScore->mScore5);
            break;
        default:
            break;
    }

    Menu::Utility::setHeroIcon(mpUi->searchChildByName(UI_HERO_PANEL), pScore->mScore5);
}

void Score::setText(const char* name, const std::string& text) {
    if (auto* pText = dynamic_cast<Engine::Text*>(mpUi->searchChildByName(name))) pText->setString(text);
}

}  // namespace Ranking
}  // namespace Scene
}  // namespace App
