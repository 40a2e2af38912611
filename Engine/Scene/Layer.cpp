#include "Engine/Scene/Layer.h"

#include "Engine/Scene/Director.h"

namespace Engine {

Layer* Layer::create() { return Engine::initAndAutorelease(new Layer()); }

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace Engine
