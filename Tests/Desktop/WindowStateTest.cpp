/*
 * Feeds lists of SDL window events to a WindowState one at a time and compares the change returned
 * for each with an expected list. The state carries over between events, so the same event can
 * answer differently depending on what came before.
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
    // Only the first sign of vanishing reports BACKGROUND: after a minimise, the hidden event
    // answers NONE, and one shown event then ends the background for both. Focus lost while hidden
    // answers NONE too.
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
        WindowState state;
        std::vector<Change> changes;
        for (Uint8 event : c.events) changes.push_back(state.onWindowEvent(event));
        EXPECT_EQ(changes, c.changes) << c.what;
        // Each list ends with the window visible, so no background may be left over.
        EXPECT_FALSE(state.isBackground()) << c.what;
    }
}
