#pragma once

namespace Engine {
class LoadingBar;
class Text;
class Widget;
}  // namespace Engine

namespace App {
namespace Scene {
namespace Action {

// The metres read-out: the whole distance of the run as text and the
// progress through the current stage as a bar. Drives two children of the
// header panel; does not own them.
class Distance {
public:
    void setWidget(Engine::Widget* widget);
    // Metres run in the current stage.
    void set(float distance);
    void add(float distance);
    float get() const;
    // Metres of the stages before.
    void setOffset(float offset);
    float getOffset() const;
    void updateUi();

private:
    Engine::Widget* mpWidget = nullptr;
    float mDistance = 0.0f;
    float mOffset = 0.0f;
    // The two children, looked up once; and the metres last written, so the
    // text is rebuilt only when it changes.
    Engine::Text* mpNumText = nullptr;
    Engine::LoadingBar* mpBar = nullptr;
    long long mShownMetre = -1;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
