/*
 * Makes the demo's scene as a plain engine scene.
 */
#include "Hosts/Script/DemoScene.h"

#include "Engine/Scene/Scene.h"

namespace Hosts {

Engine::Scene* DemoScene::create() { return Engine::Scene::create(); }

}  // namespace Hosts
