/*
 * Fills one row of best runs on top of ScoreRow, which receives the layout path, the widget names
 * and the texts for empty places from the constructor.
 */
#include "App/Scene/Status/Score.h"

#include "App/Data/Score.h"
#include "App/Resource/FilePath.h"
#include "App/Resource/String.h"
#include "App/Scene/Status/Scene.h"
#include "Library/Utility/Utility.h"

namespace App::Scene::Status {

Score::Score()
    : ScoreRow({Resource::FilePath::UI_STATUS_SCORE,
                UI_ORDER_TEXT,
                {UI_SCORE_TEXT, UI_DISTANCE_TEXT, UI_KILL_TEXT, UI_COMBO_TEXT},
                UI_HERO_PANEL,
                Resource::String::STATUS_EMPTY_RANK,
                Resource::String::STATUS_EMPTY_VALUE}) {}

Score* Score::create() { return Engine::initAndAutorelease(new Score()); }

bool Score::init() {
    if (!ScoreRow::init()) return false;
    // A new row starts blank, so rows beyond the number of runs look right even before the first
    // set.
    clear();
    return true;
}

void Score::set(const Data::Score* pScore) {
    if (pScore == nullptr) {
        clear();
        return;
    }
    // The four numbered scores are, in order, points, distance, kills and combo; the order must
    // match the texts.
    setText(UI_SCORE_TEXT, Library::Utility::itoa(pScore->mScore1, false));
    setText(UI_DISTANCE_TEXT, Library::Utility::itoa(pScore->mScore2, false));
    setText(UI_KILL_TEXT, Library::Utility::itoa(pScore->mScore3, false));
    setText(UI_COMBO_TEXT, Library::Utility::itoa(pScore->mScore4, false));
    showRankAndHero(*pScore);
}

}  // namespace App::Scene::Status
