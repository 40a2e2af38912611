#pragma once

namespace Engine {
class Button;
class LoadingBar;
class Widget;
}  // namespace Engine

namespace App {
namespace Scene {
namespace Action {

// The boost gauge: one step per defeated monster; full at BOOST_COUNT, it
// lights the boost button. Drives three children of the footer panel and
// the layout animation around it; owns none of them.
class Boost {
public:
    void setWidget(Engine::Widget* pWidget);
    // At most BOOST_COUNT; no display change.
    void set(int count);
    // Ignored while boosting.
    void add();
    void boost();
    void update(float dt);
    bool isBoost() const;
    // The boost button takes a touch (the gauge is full and no boost runs).
    bool isReady() const;
    void updateUi();

    int getCount() const { return static_cast<int>(mCount); }
    float getBoostSecond() const { return mBoostSecond; }

private:
    Engine::Widget* mpWidget = nullptr;
    float mCount = 0.0f;
    float mBoostSecond = 0.0f;
    // Looked up once in setWidget, so that the frame step searches nothing.
    Engine::LoadingBar* mpBar = nullptr;
    Engine::Widget* mpButton = nullptr;
    Engine::Widget* mpAnimation = nullptr;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
