// The package's longest texts, with the longest values the game writes into
// them, lie inside their popups and panels on screens of every shape, and
// the status list's columns stay apart. Text extents are the engine's own
// measure (Text::estimateSize), which the hosts' fonts do not exceed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/Resource/FilePath.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"
#include "Package/PackageFixture.h"

namespace {

using namespace App::Resource;

// 4:3, 16:9 and 21:9 at the design height.
const Engine::Size SHAPES[] = {Engine::Size(1280, 960), Engine::Size(1707, 960), Engine::Size(2240, 960)};
// The visible rim of the window pictures.
constexpr float RIM = 16.0f;

// Turns a rectangle in the node's own coordinates into screen coordinates, so boxes taken from
// different nodes can be compared directly. Callers pass local values, such as (0, 0, width,
// height) for the whole node.
Engine::Rect onScreen(const Engine::Node* node, const Engine::Rect& local) {
    return node->getNodeToWorldTransform().applyRect(local);
}

// Where the letters of a text stand: its measured size, placed in its text
// area by its alignment (a label without an area is exactly its size).
Engine::Rect lettersOf(const Engine::Text* text) {
    // The extent depends on the current string and font size, so a test value has to be set before
    // this is called.
    const Engine::Size measured = Engine::Text::estimateSize(text->getString(), text->getFontSize());
    const Engine::Size& area = text->getContentSize();
    // Zero stands for the left and top edges, so those alignments need no branch. With an area 200
    // wide and letters 120 wide, x is 40 when centred and 80 when right-aligned. Letters wider
    // than the area give a negative offset: (100 - 120) / 2 = -10, so the overhang stays in the
    // result and the checks can see it.
    float x = 0.0f;
    float y = 0.0f;
    if (text->getTextHorizontalAlignment() == Engine::TextHAlignment::CENTER)
        x = (area.width - measured.width) / 2;
    if (text->getTextHorizontalAlignment() == Engine::TextHAlignment::RIGHT) x = area.width - measured.width;
    if (text->getTextVerticalAlignment() == Engine::TextVAlignment::CENTER)
        y = (area.height - measured.height) / 2;
    // y grows downwards within the area: BOTTOM takes the whole remaining height, while top
    // alignment keeps 0.
    if (text->getTextVerticalAlignment() == Engine::TextVAlignment::BOTTOM) y = area.height - measured.height;
    return onScreen(text, Engine::Rect(x, y, measured.width, measured.height));
}

// For failure messages only. The casts drop fractions, so a miss of less than a pixel can print
// the same numbers as the limit it broke.
std::string describe(const Engine::Rect& r) {
    return std::to_string(static_cast<int>(r.getMinX())) + ".." +
           std::to_string(static_cast<int>(r.getMaxX())) + " x " +
           std::to_string(static_cast<int>(r.getMinY())) + ".." +
           std::to_string(static_cast<int>(r.getMaxY()));
}

// Each test loads a fresh layout into the fixture's scene for every shape and value set, measures
// it and removes it again, so values written for one case do not reach the next.
class TextFitTest : public PackageTest::PackageFixture {
protected:
    // The layout loaded on a screen of the given shape.
    Library::Ui::Ui* load(const std::string& path, const Engine::Size& shape) {
        // The frame size is set before the layout is created, so the layout is built with this
        // shape in force.
        Engine::Director::getInstance()->getView()->setFrameSize(shape);
        Library::Ui::Ui* ui = Library::Ui::Ui::create(path);
        mpScene->addChild(ui);
        // One frame passes with the layout in the scene before any caller reads positions from it.
        frame();
        return ui;
    }
    // A text found under a node, given the value.
    Engine::Text* text(Engine::Node* under, const std::string& name, const std::string& value) {
        // The cast gives null both for a missing name and for a node that is not a text. The
        // EXPECT records the failure but carries on, so null is returned and callers must stop on
        // it themselves.
        auto* found = dynamic_cast<Engine::Text*>(Library::Ui::Utility::searchChildByName(under, name));
        EXPECT_NE(found, nullptr) << name;
        if (found != nullptr && !value.empty()) found->setString(value);
        return found;
    }
};

}  // namespace

// Runs eleven texts on three shapes, 33 loads in all. Each text is looked up under its panel, so
// CoinNum means one label under CharacterInfo and another under CoinBack.
TEST_F(TextFitTest, LongTextsLieInsideTheirPanelsOnEveryShape) {
    struct Case {
        const char* layout;
        const char* panel;
        const char* text;
        const char* value;  // empty: the layout's own text
    };
    const Case cases[] = {
        {FilePath::UI_MAIN_SCENE, "Back", "LabelStorage", ""},
        {FilePath::UI_MAIN_SCENE, "Back", "LabelError", ""},
        {FilePath::UI_SELECT_SCENE, "CharacterInfo", "Unit", ""},
        {FilePath::UI_SELECT_SCENE, "CharacterInfo", "CoinNum", "9999"},
        {FilePath::UI_SELECT_SCENE, "CharacterInfo", "Caption", ""},
        {FilePath::UI_STATUS_SCENE, "CoinBack", "CoinNum", "99999999"},
        {FilePath::UI_RANKING_SCENE, "MyInfo", "Rank", "現在 999999 位"},
        {FilePath::UI_RANKING_SCENE, "MyInfo", "Name", "あいうえおかきく"},
        {FilePath::UI_RANKING_SCENE, "MyInfo", "Score", "Best 撃破数"},
        {FilePath::UI_RANKING_SCENE, "MyInfo", "ScoreNum", "99999999点"},
        {FilePath::UI_LOGIN_INPUT_NAME, "Header", "HeaderText", ""},
    };
    for (const Engine::Size& shape : SHAPES) {
        for (const Case& c : cases) {
            // One loop body serves all the cases, so the trace is what tells which shape, layout
            // and text failed.
            SCOPED_TRACE(std::to_string(static_cast<int>(shape.width)) + " wide: " + c.layout + " " + c.text);
            Library::Ui::Ui* ui = load(c.layout, shape);
            Engine::Widget* panel = ui->searchChildByName(c.panel);
            // ASSERT leaves the whole test here, because the lines below dereference the panel.
            ASSERT_NE(panel, nullptr);
            Engine::Text* label = text(panel, c.text, c.value);
            ASSERT_NE(label, nullptr);
            const Engine::Rect box =
                onScreen(panel, Engine::Rect(Engine::Vec2::ZERO, panel->getContentSize()));
            // Takes the rim off all four sides: a box of 0..400 x 0..100 leaves 16..384 x 16..84
            // for the letters.
            const Engine::Rect inner(box.getMinX() + RIM, box.getMinY() + RIM, box.size.width - 2 * RIM,
                                     box.size.height - 2 * RIM);
            const Engine::Rect letters = lettersOf(label);
            // Both rectangles have upright sides, so two opposite corners inside mean that all the
            // letters are inside.
            EXPECT_TRUE(inner.containsPoint(Engine::Vec2(letters.getMinX(), letters.getMinY())) &&
                        inner.containsPoint(Engine::Vec2(letters.getMaxX(), letters.getMaxY())))
                << describe(letters) << " in " << describe(inner);
            // Removed before the next load, so that one layout at a time stands in the scene.
            ui->removeFromParent();
        }
    }
}

// The player's own entry: rank, name, caption and value never touch.
TEST_F(TextFitTest, OwnRankingEntryTextsStayApart) {
    for (const Engine::Size& shape : SHAPES) {
        SCOPED_TRACE(std::to_string(static_cast<int>(shape.width)) + " wide");
        Library::Ui::Ui* ui = load(FilePath::UI_RANKING_SCENE, shape);
        auto* mine = ui->searchChildByName("MyInfo");
        ASSERT_NE(mine, nullptr);
        const std::pair<const char*, const char*> values[] = {{"Rank", "現在 999999 位"},
                                                              {"Name", "あいうえおかきく"},
                                                              {"Score", "Best 撃破数"},
                                                              {"ScoreNum", "99999999点"}};
        // Filled in the order of values, so one index gives both the box and its name in the
        // message below.
        std::vector<Engine::Rect> boxes;
        for (const auto& v : values) {
            auto* label = dynamic_cast<Engine::Text*>(mine->getChildByName(v.first));
            ASSERT_NE(label, nullptr) << v.first;
            label->setString(v.second);
            boxes.push_back(lettersOf(label));
        }
        // Starting j after i compares each pair once, six pairs for the four texts, and never a
        // box with itself.
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(boxes[i].intersectsRect(boxes[j]))
                    << values[i].first << " " << describe(boxes[i]) << " and " << values[j].first << " "
                    << describe(boxes[j]);
            }
        }
        ui->removeFromParent();
    }
}

// A row of the status list, empty and full: the rank, the hero and the four
// columns read apart, each inside the row.
TEST_F(TextFitTest, StatusColumnsStayApart) {
    // Listed from left to right, and the checks rely on that order: box 0 is the rank, the hero
    // stands between boxes 0 and 1, and boxes 1 to 4 are the value columns.
    const char* columns[] = {"RankNum", "Score", "Distance", "Kills", "Combo"};
    // Each filling runs parallel to columns, one string per label. Dashes stand for a row without
    // a record, the digits for the widest one.
    const char* fillings[][5] = {{"-", "--------", "--------", "--------", "--------"},
                                 {"10", "99999999", "99999999", "99999999", "99999999"}};
    for (const Engine::Size& shape : SHAPES) {
        for (const auto& filling : fillings) {
            SCOPED_TRACE(std::to_string(static_cast<int>(shape.width)) + " wide, " + filling[1]);
            Library::Ui::Ui* ui = load(FilePath::UI_STATUS_SCORE, shape);
            Engine::Widget* row = ui->searchChildByName("Background");
            ASSERT_NE(row, nullptr);
            const Engine::Rect rowBox =
                onScreen(row, Engine::Rect(Engine::Vec2::ZERO, row->getContentSize()));
            Engine::Widget* hero = ui->searchChildByName("PanelChara");
            ASSERT_NE(hero, nullptr);
            std::vector<Engine::Rect> boxes;
            for (int i = 0; i < 5; ++i) {
                Engine::Text* label = text(ui->searchChildByName("StatusRow"), columns[i], filling[i]);
                ASSERT_NE(label, nullptr);
                boxes.push_back(lettersOf(label));
                // Only the left and right ends are held against the row, each kept a rim's width
                // inside it.
                EXPECT_GE(boxes.back().getMinX(), rowBox.getMinX() + RIM) << columns[i];
                EXPECT_LE(boxes.back().getMaxX(), rowBox.getMaxX() - RIM) << columns[i];
            }
            const Engine::Rect heroBox =
                onScreen(hero, Engine::Rect(Engine::Vec2::ZERO, hero->getContentSize()));
            // Touching the hero's edge is still accepted on both sides; only an overlap fails.
            EXPECT_LE(boxes[0].getMaxX(), heroBox.getMinX()) << "the rank runs into the hero";
            EXPECT_GE(boxes[1].getMinX(), heroBox.getMaxX()) << "the points run into the hero";
            // A gap of at least a fifth of the font between neighbours.
            for (int i = 1; i + 1 < 5; ++i) {
                // i runs from 1 to 3, giving the three gaps between the value columns. Rank and
                // Score are left out because the hero lies between them. A column ending at 500
                // needs its neighbour to start at 504 or later.
                EXPECT_GE(boxes[i + 1].getMinX() - boxes[i].getMaxX(), 4.0f)
                    << columns[i] << " " << describe(boxes[i]) << " and " << columns[i + 1] << " "
                    << describe(boxes[i + 1]);
            }
            ui->removeFromParent();
        }
    }
}
