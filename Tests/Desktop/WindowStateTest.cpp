/*
 * Drives WindowState with plain event codes and sizes, without opening a window, and compares what
 * it answers. The first test feeds whole event sequences to one state object and checks the change
 * returned after each event. The second calls the static shape arithmetic, which needs no state.
 * Both are tables, so a new case is one more row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Hosts/Desktop/WindowState.h"

using Hosts::WindowState;
using Change = WindowState::Change;

// Sequences of window events as a desktop sends them, and what the game is
// told after each.
TEST(WindowStateTest, HiddenOrMinimisedIsTheBackgroundAndFocusLostOnlyAPause) {
    struct Case {
        const char* what;
        std::vector<Uint8> events;
        std::vector<Change> changes;
    };
    const Case cases[] = {
        {"minimised and restored",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {Change::FOCUS_LOST, Change::BACKGROUND, Change::FOREGROUND, Change::NONE}},
        {"hidden and shown",
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_SHOWN},
         {Change::BACKGROUND, Change::NONE, Change::FOREGROUND}},
        {"behind another window, still seen",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_FOCUS_GAINED},
         {Change::FOCUS_LOST, Change::NONE, Change::NONE}},
        {"restored from maximised while seen",
         {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED},
         {Change::NONE, Change::NONE}},
        {"minimised twice, shown once",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED},
         {Change::BACKGROUND, Change::NONE, Change::FOREGROUND, Change::NONE}},
    };
    for (const Case& c : cases) {
        // Each row gets a new state, or a window left hidden by one sequence would change the
        // answers of the next.
        WindowState state;
        std::vector<Change> changes;
        // One answer is kept per event, NONE included, so a second hide must add a NONE and not a
        // second BACKGROUND.
        for (Uint8 event : c.events) changes.push_back(state.onWindowEvent(event));
        EXPECT_EQ(changes, c.changes) << c.what;
        EXPECT_FALSE(state.isBackground()) << c.what;
    }
}

TEST(WindowStateTest, AWindowNarrowerThanFourToThreeIsHeldAtFourToThree) {
    struct Case {
        int width, height, heldWidth, heldHeight;
    };
    const Case cases[] = {
        {1280, 720, 1280, 720},    // wider: as it is
        {960, 720, 960, 720},      // 4:3 exactly
        {700, 1000, 700, 525},     // taller than wide
        {1000, 800, 1000, 750},    // a little narrower than 4:3
        {2560, 1080, 2560, 1080},  // 21:9
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        // The width is kept and the height cut: 700x1000 becomes 700x525, as 700 * 3 / 4 = 525.
        // The outputs start at 0, so a result left unwritten fails.
        Hosts::WindowState::holdShape(c.width, c.height, width, height);
        EXPECT_EQ(width, c.heldWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.heldHeight) << c.width << "x" << c.height;
    }
}
