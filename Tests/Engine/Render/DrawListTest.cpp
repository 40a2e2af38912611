/*
 * Checks the two static text helpers of DrawList, placeText and textPixelSize, by plain arithmetic
 * on a command built in memory. Both tests start from textStep, whose corners run round the box
 * from (10, 20), so that each expected number can be worked out from the box, its local size and
 * the font size. One test covers the position of the picture, the other the size of the font in
 * pixels.
 */
#include <gtest/gtest.h>

#include "Engine/Render/DrawList.h"

using Engine::DrawCommand;
using Engine::DrawList;

namespace {

// A text step of 100 x 50 points at (10, 20), drawn at twice its size.
DrawCommand textStep(int horizontal, int vertical) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::TEXT;
    command.corners[0] = {10, 20};
    command.corners[1] = {210, 20};
    command.corners[2] = {210, 120};
    command.corners[3] = {10, 120};
    command.localSize = {100, 50};
    command.fontSize = 20;
    command.horizontalAlignment = horizontal;
    command.verticalAlignment = vertical;
    return command;
}

TEST(DrawListTextTest, ThePictureSitsInTheBoxByItsAlignment) {
    struct Case {
        int horizontal;
        int vertical;
        float left;
        float bottom;
    };
    // A picture of 40 x 30 points in the 200 x 100 box.
    const Case cases[] = {
        {0, 0, 10, 90}, {1, 0, 90, 90},  {2, 0, 170, 90}, {0, 1, 10, 55},
        {1, 1, 90, 55}, {2, 2, 170, 20}, {0, 2, 10, 20},
    };
    for (const Case& c : cases) {
        Engine::Vec2 corners[4];
        DrawList::placeText(textStep(c.horizontal, c.vertical), 40, 30, corners);
        // Corner 0 is the low corner of the picture and corner 2 the opposite one. Vertical 0
        // means the top: 120 - 30 = 90. Centred values halve the spare room: 10 + (200 - 40) / 2 =
        // 90 and 20 + (100 - 30) / 2 = 55.
        EXPECT_FLOAT_EQ(corners[0].x, c.left) << c.horizontal << "/" << c.vertical;
        EXPECT_FLOAT_EQ(corners[0].y, c.bottom) << c.horizontal << "/" << c.vertical;
        EXPECT_FLOAT_EQ(corners[2].x, c.left + 40) << c.horizontal << "/" << c.vertical;
        EXPECT_FLOAT_EQ(corners[2].y, c.bottom + 30) << c.horizontal << "/" << c.vertical;
    }
}

TEST(DrawListTextTest, TheFontFollowsTheNodesScaleAndTheScreens) {
    // Drawn at twice the size on a screen of 1.5 pixels a point.
    EXPECT_EQ(DrawList::textPixelSize(textStep(0, 0), 1.5f), 60);
    // Folding the upper corners onto the lower ones leaves a box without height, which gives size
    // 0.
    DrawCommand flat = textStep(0, 0);
    flat.corners[3] = flat.corners[0];
    flat.corners[2] = flat.corners[1];
    EXPECT_EQ(DrawList::textPixelSize(flat, 1.5f), 0);
    DrawCommand tiny = textStep(0, 0);
    tiny.fontSize = 0.1f;
    // 0.1 x 2 x 1 is 0.2 pixels, but a box that has an area gets at least 1.
    EXPECT_EQ(DrawList::textPixelSize(tiny, 1.0f), 1);
}

}  // namespace
