#pragma once

#include "Engine/Widget/Layout.h"

namespace App::Data {
class Score;
}  // namespace App::Data
namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Ranking {

// Tint of the row that holds the player's own entry.
inline constexpr unsigned char MY_ROW_COLOR_R = 255;
inline constexpr unsigned char MY_ROW_COLOR_G = 250;
inline constexpr unsigned char MY_ROW_COLOR_B = 190;

// One row of the ranking list: rank, name, the value of the kind shown and
// the icon of the entry's hero, on a background tinted for the own entry.
class Score : public Engine::Layout {
public:
    static Score* create();
    bool init() override;

    // The blank row: white, "-", no name, "--------", no icon.
    void clear();
    virtual void set(const Data::Score* pScore, int kind, bool isMine);

protected:
    Score();

private:
    void setText(const char* name, const std::string& text);

    Library::Ui::Ui* mpUi;
};

}  // namespace Ranking
}  // namespace Scene
}  // namespace App
