/*
 * Starts a scene spanning the window; on a visible-size change the base runs first, so the full
 * size wins.
 */
#include "Engine/Scene/Scene.h"

#include "Engine/Scene/Director.h"

namespace Engine {

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

bool Scene::init() { return initCoveringWindow(); }

void Scene::onVisibleSizeChanged(const Size& visibleSize) {
    Node::onVisibleSizeChanged(visibleSize);
    setContentSize(visibleSize);
}

}  // namespace Engine
