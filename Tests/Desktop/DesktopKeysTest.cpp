// The desktop's keys on the game's own screens: each presses the on-screen
// control a finger would, so a covered or hidden control does not react.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "App/Data/HeroList.h"
#include "App/Scene/Action/Pause.h"
#include "App/Scene/Action/Scene.h"
#include "App/Scene/Main/RootSceneFixture.h"
#include "App/Scene/Option/Scene.h"
#include "Engine/Platform/FileUtils.h"
#include "Hosts/Desktop/DesktopKeys.h"

namespace {

// Feeds made-up SDL key presses to the desktop key handler and checks how the game's scenes
// respond. The fixture brings the game up on one screen, and its helpers open the option menu,
// start a run or press a key, letting frames pass so the next step meets a settled screen. The
// first test runs a table in which each row arranges a screen, presses one key and checks the
// outcome. The second needs no scene, since it asks only which action a key maps to.
SDL_Keysym keyOf(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym key{};
    key.sym = sym;
    key.mod = mod;
    return key;
}

class DesktopKeysTest : public TestSupport::RootSceneFixture {
protected:
    void SetUp() override {
        RootSceneFixture::SetUp();
        Engine::FileUtils::getInstance().setResourceRoot(BRINDLEMOOR_RESOURCES_DIR);
        // A fatal failure in SetUp keeps the test body from running, so the cases can count on a
        // started game.
        ASSERT_NE(startWithScreen(), nullptr);
    }
    App::Scene::Base* top() const { return root()->getSceneList().back(); }
    // Pushes rather than changes the scene, so the screen beneath stays: the list then holds two,
    // and one after leaving.
    void openOption() {
        root()->pushScene(App::Scene::Option::Scene::create(), false);
        frame();
    }
    App::Scene::Action::Scene* startRun() {
        App::Scene::Action::Scene* pAction = App::Scene::Action::Scene::create();
        pAction->setHero(App::Data::HeroList::at(0));
        root()->changeScene(pAction, false);
        advance(1.0f);
        // The how-to pages come first for a new player.
        if (Engine::Widget* pClose = find("BtnClose"); pClose != nullptr && pClose->isVisible()) tap(pClose);
        advance(1.0f);
        return pAction;
    }
    // Drops the returned action, so it suits arranging; the table's loop calls the handler itself
    // because it checks that action.
    void press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        Hosts::DesktopKeys::press(keyOf(sym, mod));
        frame();
    }
};

// Key, screen, what happens.
TEST_F(DesktopKeysTest, KeysActThroughTheControlsOfTheScreenShown) {
    // The rows' lambdas hold this by reference, so it must outlive the table and go back to 0 for
    // each row.
    int okCount = 0;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        SDL_Keycode sym;
        Uint16 mod;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Escape on the option menu leaves it as its back button does", [&] { openOption(); }, SDLK_ESCAPE,
         KMOD_NONE, [&] { EXPECT_EQ(root()->getSceneList().size(), 1u); }},
        {"Enter on a popup presses its OK", [&] { root()->showConnectErrorPopup([&] { ++okCount; }); },
         SDLK_RETURN, KMOD_NONE, [&] { EXPECT_EQ(okCount, 1); }},
        {"keypad Enter too", [&] { root()->showConnectErrorPopup([&] { ++okCount; }); }, SDLK_KP_ENTER,
         KMOD_NONE, [&] { EXPECT_EQ(okCount, 1); }},
        {"Escape on a menu under a popup does nothing",
         [&] {
             openOption();
             root()->showConnectErrorPopup(nullptr);
         },
         SDLK_ESCAPE, KMOD_NONE, [&] { EXPECT_EQ(root()->getSceneList().size(), 2u); }},
        {"Alt+Enter on a popup is the window's, not OK",
         [&] { root()->showConnectErrorPopup([&] { ++okCount; }); }, SDLK_RETURN, KMOD_LALT,
         [&] { EXPECT_EQ(okCount, 0); }},
        {"Enter with no popup shown does nothing", [&] { openOption(); }, SDLK_RETURN, KMOD_NONE,
         [&] { EXPECT_EQ(root()->getSceneList().size(), 2u); }},
        {"Escape in a run pauses it", [&] { startRun(); }, SDLK_ESCAPE, KMOD_NONE,
         [&] {
             auto* pAction = dynamic_cast<App::Scene::Action::Scene*>(top());
             ASSERT_NE(pAction, nullptr);
             EXPECT_TRUE(pAction->getPause() != nullptr && pAction->getPause()->isVisible());
         }},
        {"Escape on the pause overlay resumes the run",
         [&] {
             startRun();
             press(SDLK_ESCAPE);
             advance(0.5f);
         },
         SDLK_ESCAPE, KMOD_NONE,
         [&] {
             auto* pAction = dynamic_cast<App::Scene::Action::Scene*>(top());
             ASSERT_NE(pAction, nullptr);
             // No overlay and a hidden overlay both count as resumed.
             EXPECT_TRUE(pAction->getPause() == nullptr || !pAction->getPause()->isVisible());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        okCount = 0;
        // All rows share one fixture, so a popup the key did not close, as in the Alt+Enter row,
        // would still cover the next row's screen.
        root()->hidePopup();
        root()->changeScene(TestSupport::TestScreen::create(), false);
        frame();
        c.arrange();
        frame();
        Hosts::DesktopKeys::Action action = Hosts::DesktopKeys::press(keyOf(c.sym, c.mod));
        // Holds because the only Alt row here is Alt+Enter. Alt+Escape maps to CONTROL, so a row
        // for it would need another expectation.
        EXPECT_EQ(action == Hosts::DesktopKeys::Action::TOGGLE_FULLSCREEN, (c.mod & KMOD_ALT) != 0);
        advance(0.5f);
        c.check();
    }
}

TEST(DesktopKeysActionTest, F11AndAltEnterToggleFullscreen) {
    using Action = Hosts::DesktopKeys::Action;
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        Action action;
    };
    // Alt counts only together with Enter, and either Alt key will do; F11 needs no modifier.
    const Case cases[] = {
        {SDLK_F11, KMOD_NONE, Action::TOGGLE_FULLSCREEN},
        {SDLK_RETURN, KMOD_LALT, Action::TOGGLE_FULLSCREEN},
        {SDLK_RETURN, KMOD_RALT, Action::TOGGLE_FULLSCREEN},
        {SDLK_RETURN, KMOD_NONE, Action::CONTROL},
        {SDLK_ESCAPE, KMOD_LALT, Action::CONTROL},
        {SDLK_SPACE, KMOD_NONE, Action::CONTROL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hosts::DesktopKeys::actionFor(keyOf(c.sym, c.mod)), c.action) << SDL_GetKeyName(c.sym);
    }
}

}  // namespace
