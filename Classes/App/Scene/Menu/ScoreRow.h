#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Engine/Widget/Layout.h"

namespace App::Data {
class Score;
}  // namespace App::Data
namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App::Scene::Menu {

// One row of a list of runs (the ranking's, the status screen's best runs):
// a layout with the rank, the texts of the values shown and a panel for the
// icon of the run's hero. The screens say which layout and texts; the row
// fills and blanks them.
class ScoreRow : public Engine::Layout {
public:
    struct Shape {
        const char* layoutPath;
        const char* rankText;
        // The texts blanked with emptyValue; the screen fills them.
        std::vector<const char*> valueTexts;
        const char* heroPanel;
        const char* emptyRank;
        const char* emptyValue;
    };

    bool init() override;

    // The blank row: the empty rank and values, no icon.
    virtual void clear();

protected:
    explicit ScoreRow(Shape shape) : mShape(std::move(shape)) {}

    // The rank and the icon of the score's hero (none for an id of no hero).
    void showRankAndHero(const Data::Score& score);
    void setText(const char* name, const std::string& text);

    Library::Ui::Ui* mpUi = nullptr;

private:
    Shape mShape;
};

}  // namespace App::Scene::Menu
