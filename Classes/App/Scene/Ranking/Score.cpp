#include "App/Scene/Ranking/Score.h"

#include <cstdlib>

#include "App/Data/Hero.h"
#include "App/Data/HeroList.h"
#include "App/Data/Score.h"
#include "App/Resource/FilePath.h"
#include "App/Resource/String.h"
#include "App/Scene/Ranking/Scene.h"
#include "Engine/Widget/ImageView.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Ranking {

namespace {
const Engine::Color3B WHITE(255, 255, 255);

// The hero id kept as text in a score: its leading decimal digits, 0 when
// there are none (or too many to be an id).
int readHeroId(const std::string& text) {
    long value = std::strtol(text.c_str(), nullptr, 10);
    return value > 0 && value < 1000000 ? static_cast<int>(value) : 0;
}
}  // namespace

Score::Score() : mpUi(nullptr) {}

Score* Score::create() {
    Score* pScore = new Score();
    if (pScore->init()) {
        pScore->autorelease();
        return pScore;
    }
    delete pScore;
    return nullptr;
}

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
        case 0: setText(UI_SCORE_TEXT, Library::Utility::itoa(pScore->mScore1, false)); break;
        case 1: setText(UI_SCORE_TEXT, Library::Utility::itoa(pScore->mScore2, false)); break;
        case 2: setText(UI_SCORE_TEXT, Library::Utility::itoa(pScore->mScore3, false)); break;
        case 3: setText(UI_SCORE_TEXT, Library::Utility::itoa(pScore->mScore4, false)); break;
        case 4: setText(UI_SCORE_TEXT, pScore->mScore5); break;
        default: break;
    }

    Engine::Widget* pHeroPanel = mpUi->searchChildByName(UI_HERO_PANEL);
    if (pHeroPanel == nullptr) return;
    pHeroPanel->removeAllChildren();
    const Data::Hero* pHero = Data::HeroList::get(readHeroId(pScore->mScore5));
    if (pHero == nullptr) return;
    Engine::ImageView* pIcon = pHero->createIcon();
    if (pIcon == nullptr) return;
    pIcon->setScale(0.5f);
    pIcon->setAnchorPoint(Engine::Vec2(0.5f, 0.0f));
    pIcon->setPosition(Engine::Vec2(pHeroPanel->getContentSize().width / 2.0f, 0.0f));
    pHeroPanel->addChild(pIcon);
}

void Score::setText(const char* name, const std::string& text) {
    if (auto* pText = dynamic_cast<Engine::Text*>(mpUi->searchChildByName(name))) pText->setString(text);
}

}  // namespace Ranking
}  // namespace Scene
}  // namespace App
