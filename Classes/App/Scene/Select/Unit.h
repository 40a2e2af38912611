#pragma once

#include "Engine/Widget/Layout.h"

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Select {

// A tile of the select list: a character that stands still until it is at
// the list's centre, and fills the information panel when it gets there.
class Unit : public Engine::Layout {
public:
    bool init() override;

    virtual void run();
    virtual void wait();
    virtual void setOpened(bool isOpened);
    virtual bool isOpened() const;
    virtual void setInfo(Library::Ui::Ui* pUi);

    Library::Ui::Ui* getAnimation() const { return mpAnimation; }

protected:
    Unit() = default;
    // Adds the animation, standing at the tile's foot and a little larger,
    // with its timeline looping but paused.
    void setAnimation(Library::Ui::Ui* pAnimation, const char* bodyName);
    // The node of the animation that shows the character: the first of the
    // name in pre-order, whatever its kind (a picture need not be a widget).
    Engine::Node* getBody(const char* bodyName) const;
    // The information panel shown, with the instruction line.
    static Engine::Node* showInfoPanel(Library::Ui::Ui* pUi, const char* title);

    Library::Ui::Ui* mpAnimation = nullptr;
    bool mIsOpened = true;
};

}  // namespace Select
}  // namespace Scene
}  // namespace App
