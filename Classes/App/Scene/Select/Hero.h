#pragma once

#include "App/Scene/Select/Unit.h"

namespace App::Data {
struct Hero;
}  // namespace App::Data

namespace App {
namespace Scene {
namespace Select {

// The tile of one hero of the roster; a hero not owned shows as a
// silhouette.
class Hero : public Unit {
public:
    static Hero* create();

    void set(const Data::Hero* pData);
    void setOpened(bool isOpened) override;
    void setInfo(Library::Ui::Ui* pUi) override;

    const Data::Hero* getData() const { return mpData; }

protected:
    Hero() = default;

private:
    const Data::Hero* mpData = nullptr;
};

}  // namespace Select
}  // namespace Scene
}  // namespace App
