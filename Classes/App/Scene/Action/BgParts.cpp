/*
 * Builds one background panel from two stacked pictures, with file names put together from map
 * kind, time of day and index. The bottom picture's size decides where the top one sits and how
 * much the panel is scaled. The content size set at the end already includes that scale, so panels
 * can be lined up by it.
 */
#include "App/Scene/Action/BgParts.h"

#include <string>

#include "App/Resource/FilePath.h"
#include "Engine/Widget/ImageView.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

constexpr float BG_PARTS_WIDTH = 800.0f;

const char* getTimeWord(MapTime time) {
    switch (time) {
        case EVENING:
            return "evening";
        case NIGHT:
            return "night";
        case MORNING:
        default:
            return "morning";
    }
}

}  // namespace

BgParts* BgParts::create() { return Engine::initAndAutorelease(new BgParts()); }

void BgParts::set(MapKind kind, MapTime time, int index) {
    // NIGHT with index 1 ends in "night02", to which "_btm.png" or ".png" is added; a kind other
    // than WILD_LAND uses the forest pictures.
    const std::string base =
        std::string(kind == WILD_LAND ? Resource::FilePath::BG_WILD_LAND : Resource::FilePath::BG_FOREST) +
        getTimeWord(time) + "0" + std::to_string(index + 1);

    Engine::ImageView* bottom = Engine::ImageView::create(base + "_btm.png");
    bottom->setAnchorPoint(Engine::Vec2(0.0f, 0.0f));
    bottom->setPosition(0.0f, 0.0f);
    addChild(bottom);
    const Engine::Size bottomSize = bottom->getContentSize();

    Engine::ImageView* top = Engine::ImageView::create(base + ".png");
    top->setAnchorPoint(Engine::Vec2(0.0f, 0.0f));
    // The offset is in unscaled units, because the panel's scale applies to both children.
    top->setPosition(0.0f, bottomSize.height);
    addChild(top);
    const Engine::Size topSize = top->getContentSize();

    // Without a bottom picture the panel keeps its natural size.
    const float k = bottomSize.width > 0.0f ? BG_PARTS_WIDTH / bottomSize.width : 1.0f;
    setScale(k);
    // A bottom picture of 400 by 200 under a top one 300 high gives k = 2 and a size of 800 by
    // 1000.
    setContentSize(Engine::Size(bottomSize.width * k, (bottomSize.height + topSize.height) * k));
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
