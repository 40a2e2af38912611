/*
 * Provides a node that covers the window, leaving size and placement to initCoveringWindow.
 */
#include "Engine/Scene/Layer.h"

namespace Engine {

Layer* Layer::create() { return Engine::initAndAutorelease(new Layer()); }

bool Layer::init() { return initCoveringWindow(); }

}  // namespace Engine
