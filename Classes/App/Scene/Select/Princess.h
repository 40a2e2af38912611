#pragma once

#include "App/Scene/Select/Unit.h"

namespace App {
namespace Scene {
namespace Select {

// The princess tile at the head of the list; a tap on it at the centre
// opens the offer wall.
class Princess : public Unit {
public:
    static Princess* create();

    void set();
    // Leaves the name and description as the last selection had them.
    void setInfo(Library::Ui::Ui* pUi) override;

protected:
    Princess() = default;
};

}  // namespace Select
}  // namespace Scene
}  // namespace App
