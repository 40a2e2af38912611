/*
 * Draws a node as one solid rectangle. The colour's alpha is stored as the node's opacity, so it
 * takes part in the opacity cascade, and draw receives the combined value.
 */
#include "Engine/Scene/LayerColor.h"

#include "Engine/Render/DrawList.h"
#include "Engine/Scene/Director.h"

namespace Engine {

LayerColor* LayerColor::create() { return Engine::initAndAutorelease(new LayerColor()); }

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = create();
    if (layer != nullptr) {
        layer->setColor(Color3B(color.r, color.g, color.b));
        layer->setOpacity(color.a);
    }
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = create(color);
    // Replaces the window size that init has set.
    if (layer != nullptr) layer->setContentSize(Size(width, height));
    return layer;
}

bool LayerColor::init() {
    if (!Node::init()) return false;
    // Unlike initCoveringWindow, this sets the size alone and leaves the anchor settings as they
    // are.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void LayerColor::draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) {
    // An empty or fully transparent rectangle adds no command to the list.
    if (mContentSize.width <= 0.0f || mContentSize.height <= 0.0f || opacity == 0) return;
    DrawCommand& command = list.add(DrawCommand::Kind::RECT);
    DrawList::setQuad(command, transform, Rect(Vec2::ZERO, mContentSize));
    command.color = Color4B(mDisplayedColor.r, mDisplayedColor.g, mDisplayedColor.b, opacity);
}

}  // namespace Engine
