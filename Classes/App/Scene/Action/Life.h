#pragma once

namespace Engine {
class Widget;
}

namespace App {
namespace Scene {
namespace Action {

// The hearts read-out: up to five hearts "01" ... "05" of the life panel.
class Life {
public:
    void setWidget(Engine::Widget* widget);
    void set(float life);

private:
    Engine::Widget* mpWidget = nullptr;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
