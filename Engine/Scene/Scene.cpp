#include "Engine/Scene/Scene.h"

#include "Engine/Scene/Director.h"

namespace Engine {

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::onVisibleSizeChanged(const Size& visibleSize) {
    Node::onVisibleSizeChanged(visibleSize);
    setContentSize(visibleSize);
}

}  // namespace Engine
