/*
 * Fills and blanks one reusable row of the ranking list. The base row is given the layout and node
 * names and handles the parts common to score rows, while this class adds the name, the choice of
 * value by kind and the background tint. A row starts blank after init and may then be set or
 * cleared any number of times.
 */
#include "App/Scene/Ranking/Score.h"

#include "App/Data/Score.h"
#include "App/Resource/FilePath.h"
#include "App/Resource/String.h"
#include "App/Scene/Ranking/Scene.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App::Scene::Ranking {

Score::Score()
    : ScoreRow({Resource::FilePath::UI_RANKING_SCORE,
                UI_ORDER_TEXT,
                {UI_SCORE_TEXT},
                UI_HERO_PANEL,
                Resource::String::RANKING_EMPTY_RANK,
                Resource::String::RANKING_EMPTY_VALUE}) {}

Score* Score::create() { return Engine::initAndAutorelease(new Score()); }

bool Score::init() {
    // The base init has to succeed first, since the lines below use mpUi.
    if (!ScoreRow::init()) return false;
    // The own row's tint stays on the background, off the texts.
    if (Engine::Widget* pImage = mpUi->searchChildByName(UI_IMAGE)) pImage->setCascadeColorEnabled(false);
    clear();
    return true;
}

void Score::clear() {
    // The row may have shown the player's own entry on the page before, so the tint is taken off
    // as well.
    tint(false);
    ScoreRow::clear();
    setText(UI_NAME_TEXT, "");
}

void Score::set(const Data::Score* pScore, int kind, bool isMine) {
    if (pScore == nullptr) {
        clear();
        return;
    }
    tint(isMine);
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
        // An unknown kind leaves the value text as it was, while name, tint, rank and hero still
        // change.
        default:
            break;
    }
    showRankAndHero(*pScore);
}

void Score::tint(bool isMine) {
    if (Engine::Widget* pImage = mpUi->searchChildByName(UI_IMAGE)) {
        pImage->setColor(isMine ? Engine::Color3B(MY_ROW_COLOR_R, MY_ROW_COLOR_G, MY_ROW_COLOR_B)
                                : Engine::Color3B(255, 255, 255));
    }
}

}  // namespace App::Scene::Ranking
