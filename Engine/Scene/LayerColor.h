#pragma once

#include "Engine/Scene/Node.h"

namespace Engine {

// A solid rectangle in the node's colour and opacity.
class LayerColor : public Node {
public:
    // Sized to the visible design area.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    std::string getDescription() const override { return "LayerColor"; }

    void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) override;

protected:
    LayerColor() = default;
};

}  // namespace Engine
