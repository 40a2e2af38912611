/*
 * Fills the background with a row of panels, each placed by the width it reports.
 */
#include "App/Scene/Action/Bg.h"

#include "App/Scene/Action/BgParts.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

constexpr int BG_PARTS_NUM = 4;

}  // namespace

Bg* Bg::create() { return Engine::initAndAutorelease(new Bg()); }

void Bg::set(MapKind kind, MapTime time) {
    for (int i = 0; i < BG_PARTS_NUM; ++i) {
        BgParts* parts = BgParts::create();
        addChild(parts);
        // set must run before the placing, as it gives the panel its width: 800 each puts them at
        // 0, 800, 1600 and 2400.
        parts->set(kind, time, i % 2);
        parts->setPosition(parts->getContentSize().width * static_cast<float>(i), 0.0f);
    }
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
