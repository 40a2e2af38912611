#pragma once

#include <functional>
#include <string>

#include "Engine/Widget/Layout.h"

namespace Engine {
class Timeline;
class Widget;
}  // namespace Engine

namespace Library {
namespace Ui {

// A node that loads one layout document, keeps its tree as its only child
// and drives the document's timeline on that tree.
class Ui : public Engine::Layout {
public:
    // Null when the base layout cannot be set up.
    [[nodiscard]] static Ui* create(const std::string& path);

    void pause() override;
    void resume() override;

    // Clears the old content first, so a Ui may be loaded again.
    virtual bool init(const std::string& path);
    virtual void clear();
    // First match in pre-order under the content node, or null.
    virtual Engine::Widget* searchChildByName(const std::string& name);
    virtual void play(bool isLoop);
    virtual void play(int frame, bool isLoop);
    virtual void play(const std::string& name, bool isLoop);
    // The frame counts from the start of the named range.
    virtual void play(const std::string& name, int frame, bool isLoop);
    // Called each time the timeline reaches its last frame.
    virtual void setActionEndCallback(const std::function<void()>& callback);

    void stop();
    // Relative to the start of the range being played.
    void setFrame(int frame);
    int getFrame() const;
    int getDuration() const;
    void setSpeed(float speed);
    float getSpeed() const;

    Engine::Widget* getContent() const { return mpContent; }
    Engine::Timeline* getTimeline() const { return mpTimeline; }

protected:
    Ui() = default;
    using Engine::Layout::init;

    Engine::Widget* mpContent = nullptr;
    Engine::Timeline* mpTimeline = nullptr;
};

}  // namespace Ui
}  // namespace Library
