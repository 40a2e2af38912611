#pragma once

#include <string>

#include "Engine/Widget/Widget.h"

namespace Engine {

class Texture;

// A bar picture shown in part: percent of its width, from the left or from
// the right edge.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& path, float percent = 0.0f);
    bool init() override;
    ~LoadingBar() override;
    std::string getDescription() const override { return "LoadingBar"; }

    void loadTexture(const std::string& path);
    Texture* getTexture() const { return mpTexture; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return mPercent; }
    void setDirection(Direction direction) { mDirection = direction; }
    Direction getDirection() const { return mDirection; }

    Size getVirtualRendererSize() const override;
    void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) override;

protected:
    LoadingBar() = default;

    Texture* mpTexture = nullptr;
    float mPercent = 100.0f;
    Direction mDirection = Direction::LEFT;
};

}  // namespace Engine
