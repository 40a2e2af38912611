// What the run needs of the package's pictures and layouts beyond names: the
// drawn ground lies where units walk, the background panels join, characters
// stand on their feet, and every hero's thrown attack can hit every kind of
// monster.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "App/Resource/FilePath.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Render/Texture.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Scene/Sprite.h"
#include "Library/Ui/Ui.h"
#include "Package/PackageFixture.h"

namespace fs = std::filesystem;
using namespace App::Resource;

namespace {

using PackageTest::PACKAGE;

// The game's drawing rules of a run's land and background.
const float BLOCK_END_DRAWN_HEIGHT = 960.0f;
const float BLOCK_SURFACE = 520.0f;
const float BG_PARTS_DRAWN_WIDTH = 800.0f;
const float UNIT_ANIMATION_SCALE = 1.35f;

class GameplayPackageTest : public PackageTest::PackageFixture {
protected:
    static Engine::Texture* picture(const std::string& path) {
        Engine::Texture* texture = Engine::TextureCache::getInstance().addImage(path);
        EXPECT_NE(texture, nullptr) << path;
        return texture;
    }

    static int alphaAt(const Engine::Texture* texture, int x, int y) {
        return texture->getPixels()[(static_cast<size_t>(y) * texture->getPixelsWide() + x) * 4 + 3];
    }
};

// A block is scaled so that its end piece is 960 high and units walk 520
// above its foot: the picture's ground must start right there, in every piece
// (just above it only grass, stones and bushes stand; just below is solid ground).
TEST_F(GameplayPackageTest, BlockPiecesShowTheirGroundWhereUnitsWalk) {
    for (const char* dir : {FilePath::LAND_FOREST, FilePath::LAND_WILD_LAND}) {
        Engine::Texture* end = picture(std::string(dir) + "cross_end.png");
        ASSERT_NE(end, nullptr);
        const float scale = BLOCK_END_DRAWN_HEIGHT / end->getPixelsHigh();
        const int surfaceRow = end->getPixelsHigh() - static_cast<int>(BLOCK_SURFACE / scale);
        const int margin = std::max(2, static_cast<int>(16.0f / scale));  // 16 world units
        for (const char* piece : {"cross_start", "stage01", "stage02", "stage03", "cross_end"}) {
            SCOPED_TRACE(std::string(dir) + piece);
            Engine::Texture* texture = picture(std::string(dir) + piece + ".png");
            ASSERT_NE(texture, nullptr);
            ASSERT_EQ(texture->getPixelsHigh(), end->getPixelsHigh())
                << "pieces of one block share one scale";
            const int width = texture->getPixelsWide();
            // The rounded ends of a platform leave the outer columns open.
            const int from = std::string(piece) == "cross_start" ? width / 2 : 0;
            const int to = std::string(piece) == "cross_end" ? width / 2 : width;
            int solidBelow = 0;
            int openAbove = 0;
            for (int x = from; x < to; ++x) {
                solidBelow += alphaAt(texture, x, surfaceRow + margin) == 255 ? 1 : 0;
                openAbove += alphaAt(texture, x, surfaceRow - margin) < 128 ? 1 : 0;
            }
            EXPECT_EQ(solidBelow, to - from) << "ground missing just below the walking surface";
            EXPECT_GT(openAbove, (to - from) / 2) << "the ground reaches above the walking surface";
        }
    }
}

// Four panels stand side by side, 800 apart, alternating pictures 01 and 02:
// all must be drawn 800 wide with their two pictures of one width, and high
// enough for the view with the camera raised by a double jump (the screen's
// top shows 1080 above the panel's foot at rest, about 800 more at the top
// of a double jump).
TEST_F(GameplayPackageTest, BackgroundPanelsJoinAndCoverTheRaisedView) {
    for (const char* dir : {FilePath::BG_FOREST, FilePath::BG_WILD_LAND}) {
        for (const char* time : {"morning", "evening", "night"}) {
            for (const char* number : {"01", "02"}) {
                const std::string base = std::string(dir) + time + number;
                SCOPED_TRACE(base);
                Engine::Texture* bottom = picture(base + "_btm.png");
                Engine::Texture* top = picture(base + ".png");
                ASSERT_TRUE(bottom != nullptr && top != nullptr);
                EXPECT_EQ(top->getPixelsWide(), bottom->getPixelsWide());
                const float scale = BG_PARTS_DRAWN_WIDTH / bottom->getPixelsWide();
                EXPECT_GE((bottom->getPixelsHigh() + top->getPixelsHigh()) * scale, 1880.0f);
                // Opaque everywhere: nothing behind the background shows through.
                for (Engine::Texture* texture : {bottom, top}) {
                    for (int y = 0; y < texture->getPixelsHigh(); y += 7) {
                        for (int x = 0; x < texture->getPixelsWide(); x += 7) {
                            ASSERT_EQ(alphaAt(texture, x, y), 255) << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

// The game centres a body on the unit's feet by the width of the first child
// of the layout's content and stands it on the unit's y. So the picture's
// feet (its lowest opaque pixels) must sit at the middle of that width and at
// its bottom, in every hero and monster body; otherwise the figure floats,
// sinks or stands off its hit rectangle.
TEST_F(GameplayPackageTest, EveryCharacterStandsOnItsFeet) {
    std::vector<std::string> paths;
    for (int i = 1; i <= 9; ++i) {
        const std::string folder = "0" + std::to_string(i);
        paths.push_back(FilePath::UI_HERO_ANIMATION_0 + folder + FilePath::UI_HERO_ANIMATION_1);
        paths.push_back(FilePath::UI_MONSTER_ANIMATION_0 + folder + FilePath::UI_MONSTER_ANIMATION_1);
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Library::Ui::Ui* pUi = Library::Ui::Ui::create(path);
        ASSERT_NE(pUi, nullptr);
        mpScene->addChild(pUi);
        pUi->setFrame(0);
        Engine::Node* pBody = pUi->getChildren().front()->getChildren().front();
        ASSERT_FALSE(pBody->getChildren().empty());
        auto* pPicture = dynamic_cast<Engine::Sprite*>(pBody->getChildren().front());
        ASSERT_NE(pPicture, nullptr);
        ASSERT_NE(pPicture->getTexture(), nullptr);
        const Engine::Texture* texture = pPicture->getTexture();
        const int width = texture->getPixelsWide();
        const int height = texture->getPixelsHigh();
        // Feet in the body's space, from the picture's placement.
        const float anchorX = pPicture->getAnchorPoint().x * width;
        const float anchorRow = (1.0f - pPicture->getAnchorPoint().y) * height;
        EXPECT_NEAR(pPicture->getPosition().x - pPicture->getAnchorPoint().x * width + anchorX,
                    pBody->getContentSize().width / 2, 0.5f);
        EXPECT_NEAR(pPicture->getPosition().y, 0.0f, 0.5f);
        int lowestRow = -1;
        for (int y = height - 1; y >= 0 && lowestRow < 0; --y) {
            for (int x = 0; x < width; ++x) {
                if (alphaAt(texture, x, y) >= 128) {
                    lowestRow = y;
                    break;
                }
            }
        }
        ASSERT_GE(lowestRow, 0);
        // The fly (monster 08) hovers: its rectangles start 70 above its feet.
        const float hover =
            path == std::string(FilePath::UI_MONSTER_ANIMATION_0) + "08" + FilePath::UI_MONSTER_ANIMATION_1
                ? 50.0f
                : 0.0f;
        EXPECT_LE(lowestRow + 1, anchorRow + 6.0f) << "the figure sinks below its feet";
        EXPECT_GE(lowestRow + 1, anchorRow - 6.0f - hover) << "the figure floats above its feet";
        // The opaque pixels of the lowest 30 rows (the feet) lie around the anchor.
        int left = width;
        int right = -1;
        for (int y = std::max(0, lowestRow - 30); y <= lowestRow; ++y) {
            for (int x = 0; x < width; ++x) {
                if (alphaAt(texture, x, y) >= 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_LT(left, anchorX) << "both feet are right of the unit's position";
        EXPECT_GT(right, anchorX) << "both feet are left of the unit's position";
    }
}

// The attack hurts what the bounds of its moving picture (the first child of
// the first child of the layout's content), grown by 20, meet. Every
// monster's rectangle lies between these heights above its feet (lowest
// bottom 20, highest 80; lowest top 190, highest 420), so over the whole
// flight the attack's bottom must stay below 190 and its top above 80 for
// each hero to be able to kill each monster on level ground.
TEST_F(GameplayPackageTest, EveryHeroAttackFliesAtMonsterHeight) {
    const float lowestMonsterTop = 190.0f;
    const float highestMonsterBottom = 80.0f;
    for (int i = 1; i <= 9; ++i) {
        const std::string path = std::string(FilePath::UI_HERO_EFFECT_ANIMATION_0) + "0" + std::to_string(i) +
                                 FilePath::UI_HERO_EFFECT_ANIMATION_1;
        SCOPED_TRACE(path);
        Library::Ui::Ui* pUi = Library::Ui::Ui::create(path);
        ASSERT_NE(pUi, nullptr);
        mpScene->addChild(pUi);
        ASSERT_FALSE(pUi->getChildren().empty());
        Engine::Node* pContent = pUi->getChildren().front();
        ASSERT_FALSE(pContent->getChildren().empty());
        Engine::Node* pHolder = pContent->getChildren().front();
        ASSERT_FALSE(pHolder->getChildren().empty());
        Engine::Node* pPicture = pHolder->getChildren().front();
        ASSERT_GT(pPicture->getContentSize().width, 0.0f);
        ASSERT_GT(pPicture->getContentSize().height, 0.0f);
        ASSERT_GT(pUi->getDuration(), 0);
        for (int frame = 0; frame <= pUi->getDuration(); ++frame) {
            pUi->setFrame(frame);
            const Engine::Size size = pPicture->getContentSize();
            const float bottom = (pPicture->getPosition().y - pPicture->getAnchorPoint().y * size.height) *
                                     UNIT_ANIMATION_SCALE -
                                 20.0f;
            const float top = bottom + size.height * UNIT_ANIMATION_SCALE + 40.0f;
            EXPECT_LT(bottom, lowestMonsterTop) << "frame " << frame;
            EXPECT_GT(top, highestMonsterBottom) << "frame " << frame;
        }
    }
}

}  // namespace
