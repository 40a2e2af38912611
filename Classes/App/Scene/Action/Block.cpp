#include "App/Scene/Action/Block.h"

#include <string>

#include "App/Resource/FilePath.h"
#include "App/Scene/Action/Constant.h"
#include "Engine/Widget/ImageView.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

constexpr float BLOCK_END_PICTURE_HEIGHT = 960.0f;

// Adds a piece with its left edge at x and returns its width.
float addPiece(Engine::Node* block, const std::string& path, float x) {
    Engine::ImageView* piece = Engine::ImageView::create(path);
    piece->setAnchorPoint(Engine::Vec2(0.0f, 0.0f));
    piece->setPosition(x, 0.0f);
    block->addChild(piece);
    return piece->getContentSize().width;
}

}  // namespace

Block* Block::create() { return Engine::initAndAutorelease(new Block()); }

void Block::set(MapKind kind, MapTime time) {
    const std::string dir =
        kind == WILD_LAND ? Resource::FilePath::LAND_WILD_LAND : Resource::FilePath::LAND_FOREST;
    float w = 0.0f;
    w += addPiece(this, dir + "cross_start.png", w);
    const int pieceNum = Library::Utility::getRunRandom(3, 5);
    for (int i = 0; i < pieceNum; ++i) {
        const int r = Library::Utility::getRunRandom(0, BLOCK_INDEX_NUM - 1);
        w += addPiece(this, dir + "stage0" + std::to_string(r + 1) + ".png", w);
    }
    w += addPiece(this, dir + "cross_end.png", w);

    // A missing end picture would divide by zero; the block then stays
    // unscaled so that the land can still be measured.
    const float endHeight = mChildren.back()->getContentSize().height;
    const float s = endHeight > 0.0f ? BLOCK_END_PICTURE_HEIGHT / endHeight : 1.0f;
    setScale(s);
    setContentSize(Engine::Size(w * s, BLOCK_HEIGHT));
}

float Block::getWidth() const { return mContentSize.width; }

float Block::getHeight() const { return mPosition.y + mContentSize.height; }

}  // namespace Action
}  // namespace Scene
}  // namespace App
