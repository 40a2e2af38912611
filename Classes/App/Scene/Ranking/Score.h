#pragma once

#include "App/Scene/Menu/ScoreRow.h"

namespace App::Scene::Ranking {

// Tint of the row that holds the player's own entry.
inline constexpr unsigned char MY_ROW_COLOR_R = 255;
inline constexpr unsigned char MY_ROW_COLOR_G = 250;
inline constexpr unsigned char MY_ROW_COLOR_B = 190;

// One row of the ranking list: rank, name, the value of the kind shown and
// the icon of the entry's hero, on a background tinted for the own entry.
class Score : public Menu::ScoreRow {
public:
    static Score* create();
    bool init() override;

    // The blank row: white, "-", no name, "--------", no icon.
    void clear() override;
    virtual void set(const Data::Score* pScore, int kind, bool isMine);

protected:
    Score();

private:
    void tint(bool isMine);
};

}  // namespace App::Scene::Ranking
