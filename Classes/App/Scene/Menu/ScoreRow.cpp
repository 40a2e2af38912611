/*
 * Builds a row from the layout its Shape names, then writes texts and a hero icon into nodes found
 * by name. A successful init must come first, as the other methods use mpUi unchecked.
 */
#include "App/Scene/Menu/ScoreRow.h"

#include "App/Data/Score.h"
#include "App/Scene/Menu/Utility.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App::Scene::Menu {

bool ScoreRow::init() {
    if (!Engine::Layout::init()) return false;
    mpUi = Library::Ui::Ui::create(mShape.layoutPath);
    if (mpUi == nullptr) return false;
    addChild(mpUi);
    return true;
}

void ScoreRow::clear() {
    setText(mShape.rankText, mShape.emptyRank);
    for (const char* name : mShape.valueTexts) setText(name, mShape.emptyValue);
    if (Engine::Widget* pHeroPanel = mpUi->searchChildByName(mShape.heroPanel))
        pHeroPanel->removeAllChildren();
}

void ScoreRow::showRankAndHero(const Data::Score& score) {
    setText(mShape.rankText, Library::Utility::itoa(score.mRank, false));
    // mScore5 holds the hero's id as text. The panel is emptied first, so a reused row drops the
    // previous run's icon.
    Utility::setHeroIcon(mpUi->searchChildByName(mShape.heroPanel), score.mScore5);
}

void ScoreRow::setText(const char* name, const std::string& text) {
    // A missing node, or one that is not a text, is skipped.
    if (auto* pText = dynamic_cast<Engine::Text*>(mpUi->searchChildByName(name))) pText->setString(text);
}

}  // namespace App::Scene::Menu
