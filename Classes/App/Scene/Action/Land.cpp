/*
 * Lays out one stage's ground as a row of blocks and answers height queries on it. Blocks placed
 * by set are also listed in mBlockList, which getHeight and getMaxHeight read, while getBlockNum
 * and getBlock go by the children. The random draws belong to the seeded run, so changing their
 * number or order changes the land a replay meets.
 */
#include "App/Scene/Action/Land.h"

#include <algorithm>
#include <string>

#include "App/Resource/FilePath.h"
#include "App/Scene/Action/Block.h"
#include "App/Scene/Action/Constant.h"
#include "Engine/Scene/Director.h"
#include "Engine/Widget/ImageView.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

constexpr float LAND_START_X = -500.0f;
// Indexed by a draw from 0 to 2 in set; a change of size needs that range changed too.
constexpr float BLOCK_OFFSET_LIST[] = {0.0f, -100.0f, -200.0f};

}  // namespace

Land* Land::create() { return Engine::initAndAutorelease(new Land()); }

void Land::preload() {
    for (const char* dir : {Resource::FilePath::LAND_FOREST, Resource::FilePath::LAND_WILD_LAND}) {
        const std::string base = dir;
        // Created and dropped at once: only the texture cache keeps them.
        Engine::ImageView::create(base + "cross_start.png");
        Engine::ImageView::create(base + "cross_end.png");
        for (int i = 0; i < BLOCK_INDEX_NUM; ++i) {
            Engine::ImageView::create(base + "stage0" + std::to_string(i + 1) + ".png");
        }
    }
}

void Land::set(MapKind kind, MapTime time, int stage) {
    // Reaches the right edge of a screen wider than the design at the end.
    const Engine::Director* pDirector = Engine::Director::getInstance();
    const float screenWidth = std::max(pDirector->getDesignSize().width, pDirector->getVisibleSize().width);
    // The stage ends when the hero's x times DISTANCE_PER_SCROLL reaches DISTANCE_PER_STAGE; the
    // rest keeps ground under him and across the screen while the fade runs.
    const float length = screenWidth + DISTANCE_PER_STAGE / DISTANCE_PER_SCROLL +
                         (FADE_OUT_SECOND + FADE_OUT_SECOND) * SCROLL_PER_SECOND;
    const int spaceMin = static_cast<int>(LAND_SPACE_MIN);
    const int spaceMax = static_cast<int>(LAND_SPACE_MAX);
    float x = LAND_START_X;
    // Tests the left edge, so the last block may reach past length. A block 600 wide at -500 with
    // a gap of 150 puts the next at 250.
    while (x <= length) {
        Block* block = Block::create();
        addChild(block);
        block->set(kind, time);
        block->setPosition(x, BLOCK_OFFSET_LIST[Library::Utility::getRunRandom(0, 2)]);
        const float width = block->getWidth();
        // A block without pictures has no width; the gap alone still moves
        // x on, so the loop ends.
        x += width + static_cast<float>(Library::Utility::getRunRandom(spaceMin, spaceMax));
    }
}

float Land::getHeight(float x) const {
    for (const Block* block : mBlockList) {
        const float left = block->getPositionX();
        if (left <= x && x <= left + block->getWidth()) return block->getHeight();
    }
    return NO_GROUND_HEIGHT;
}

float Land::getMaxHeight() const {
    // Starting at zero makes this the answer for an empty land too.
    float height = 0.0f;
    for (const Block* block : mBlockList) height = std::max(height, block->getHeight());
    return height;
}

int Land::getBlockNum() const { return getChildrenCount(); }

void Land::addChild(Engine::Node* child, int localZOrder, const std::string& name) {
    // Read before the base call, which sets the parent; a child that already has one is not listed
    // twice.
    const bool isNew = child != nullptr && child->getParent() == nullptr && child != this;
    Engine::Layout::addChild(child, localZOrder, name);
    if (!isNew) return;
    Block* block = dynamic_cast<Block*>(child);
    if (block != nullptr) mBlockList.push_back(block);
}

void Land::removeChild(Engine::Node* child, bool cleanup) {
    if (child != nullptr && child->getParent() == this) {
        // Unlisted first, since the base call may destroy the child.
        mBlockList.erase(std::remove(mBlockList.begin(), mBlockList.end(), child), mBlockList.end());
    }
    Engine::Layout::removeChild(child, cleanup);
}

Block* Land::getBlock(int index) const {
    if (index < 0 || index >= getChildrenCount()) return nullptr;
    return dynamic_cast<Block*>(mChildren[static_cast<size_t>(index)]);
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
