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
namespace Status {

// One row of the status screen's best runs: rank, points, distance, kills,
// best combo and the icon of the run's hero.
class Score : public Engine::Layout {
public:
    static Score* create();
    bool init() override;

    // The blank row: "-" and "--------", no icon.
    void clear();
    // A score whose hero id names no hero shows no icon.
    void set(const Data::Score* pScore);

protected:
    Score();

private:
    void setText(const char* name, const std::string& text);

    Library::Ui::Ui* mpUi;
};

}  // namespace Status
}  // namespace Scene
}  // namespace App
