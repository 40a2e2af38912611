#pragma once

#include "App/Scene/Menu/ScoreRow.h"

namespace App::Scene::Status {

// One row of the status screen's best runs: rank, points, distance, kills,
// best combo and the icon of the run's hero.
class Score : public Menu::ScoreRow {
public:
    static Score* create();
    bool init() override;

    // A score whose hero id names no hero shows no icon; null blanks the row.
    void set(const Data::Score* pScore);

protected:
    Score();
};

}  // namespace App::Scene::Status
