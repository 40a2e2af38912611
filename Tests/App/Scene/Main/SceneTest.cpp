/*
 * Drives the root scene through its public calls and checks the screen stack, the two overlays,
 * the popup and the scene-change effect. Screens are children of "Panel" and the last one in the
 * list is the one shown; the overlays disable that panel so that no screen button reacts.
 * TestScreen keeps a register of living screens, which tells whether a dropped one was destroyed.
 * The static shortcuts of App::Scene::Base lead to the same root scene and do nothing while there
 * is none. Only one root can exist, so tests that loop over cases tear the fixture down and set it
 * up again between them.
 */
#include <gtest/gtest.h>

#include "App/Data/Option.h"
#include "App/Scene/Logo/Scene.h"
#include "App/Scene/Main/RootSceneFixture.h"
#include "App/Scene/Main/Scene.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "Engine/Action/CallFunc.h"
#include "Engine/Action/DelayTime.h"
#include "Engine/Action/Sequence.h"
#include "Library/Advertisement/IMobile.h"

using App::Scene::Main::Scene;
using TestSupport::TestScreen;

class RootSceneTest : public TestSupport::RootSceneFixture {
protected:
    // Only the panel's own flag is read; whether a button under it reacts is tested with real
    // taps.
    bool isPanelEnabled() const { return find("Panel")->isEnabled(); }
};

TEST_F(RootSceneTest, CreationBuildsOnceAndOpensTheLogo) {
    Scene* pRoot = startRoot();
    ASSERT_NE(pRoot, nullptr);
    // While a root scene lives, a second creation gives null and leaves the first one in place.
    EXPECT_EQ(Scene::createScene(), nullptr);
    EXPECT_EQ(Scene::getInstance(), pRoot);

    EXPECT_EQ(pRoot->getContentSize().width, 1704.0f);
    EXPECT_EQ(pRoot->getContentSize().height, 960.0f);
    // The root sits at the centre of the 1704 x 960 design area: 1704 / 2 = 852 and 960 / 2 = 480.
    EXPECT_EQ(pRoot->getPosition().x, 852.0f);
    EXPECT_EQ(pRoot->getPosition().y, 480.0f);
    EXPECT_FALSE(find("Spinner")->isVisible());
    EXPECT_FALSE(find("ErrorPopUp")->isVisible());
    EXPECT_TRUE(isPanelEnabled());

    ASSERT_EQ(pRoot->getSceneList().size(), 1u);
    EXPECT_NE(dynamic_cast<App::Scene::Logo::Scene*>(pRoot->getSceneList()[0]), nullptr);
    EXPECT_EQ(pRoot->getSceneList()[0]->getParent(), find("Panel"));
    // The logo opens without the scene-change effect.
    EXPECT_EQ(mpAudio->countStarts(SE_SCENE), 0);

    // Ad set-up: the footer placed hidden, the two full-screen spots known.
    EXPECT_TRUE(Library::Advertisement::IMobile::mIsRegistedFooter);
    EXPECT_TRUE(Library::Advertisement::IMobile::mIsRegistedTextPopup);
    EXPECT_TRUE(Library::Advertisement::IMobile::mIsRegistedWall);
    // Asks the ad kit itself by the stored id, so the footer must really exist there and not only
    // be flagged as registered.
    const Engine::AdKit::AdView* pFooter =
        Engine::AdKit::getInstance().getAdView(Library::Advertisement::IMobile::mFooterId);
    ASSERT_NE(pFooter, nullptr);
    EXPECT_FALSE(pFooter->isVisible);
}

TEST_F(RootSceneTest, ChangeAfterTwoPushesLeavesOneScreenAndDestroysTheOthers) {
    TestScreen* pFirst = startWithScreen();
    TestScreen* pSecond = TestScreen::create();
    TestScreen* pThird = TestScreen::create();
    root()->pushScene(pSecond, false);
    root()->pushScene(pThird, false);
    // A push hides the screens below but keeps them in the list.
    EXPECT_FALSE(pFirst->isVisible());
    EXPECT_FALSE(pSecond->isVisible());
    EXPECT_EQ(root()->getSceneList().size(), 3u);

    TestScreen* pLast = TestScreen::create();
    root()->changeScene(pLast, false);
    // The screens were created autoreleased, so a frame has to pass before their destruction can
    // be checked.
    frame();
    // From here the three pointers may dangle. isAlive() only compares addresses, so it may still
    // be asked about them; nothing else may be done with them.
    EXPECT_FALSE(TestScreen::isAlive(pFirst));
    EXPECT_FALSE(TestScreen::isAlive(pSecond));
    EXPECT_FALSE(TestScreen::isAlive(pThird));
    ASSERT_TRUE(TestScreen::isAlive(pLast));
    ASSERT_EQ(root()->getSceneList().size(), 1u);
    EXPECT_EQ(root()->getSceneList()[0], pLast);
    // No dropped screen is left behind as a child of the panel.
    EXPECT_EQ(find("Panel")->getChildrenCount(), 1u);
}

TEST_F(RootSceneTest, PopAfterPushShowsTheOldScreenInItsState) {
    TestScreen* pFirst = startWithScreen();
    // The tap count is the state that must survive being hidden: 1 now, still 1 after the pop, 2
    // after one more tap.
    tap(pFirst->mpButton);
    ASSERT_EQ(pFirst->mTapCount, 1);
    // An action under way on the hidden screen goes on and finishes.
    bool isActionDone = false;
    // Half a second of delay against the full second advanced below, all of it while this screen
    // is hidden.
    pFirst->runAction(
        Engine::Sequence::create({Engine::DelayTime::create(0.5f),
                                  Engine::CallFunc::create([&isActionDone]() { isActionDone = true; })}));

    TestScreen* pSecond = TestScreen::create();
    root()->pushScene(pSecond, false);
    // Only the shown screen takes the tap.
    tap(pSecond->mpButton);
    EXPECT_EQ(pSecond->mTapCount, 1);
    EXPECT_EQ(pFirst->mTapCount, 1);
    advance(1.0f);
    EXPECT_TRUE(isActionDone);

    // A pop returns the screen that is shown now, not the one that was removed.
    EXPECT_EQ(root()->popScene(false), pFirst);
    frame();
    EXPECT_FALSE(TestScreen::isAlive(pSecond));
    ASSERT_TRUE(TestScreen::isAlive(pFirst));
    EXPECT_TRUE(pFirst->isVisible());
    EXPECT_EQ(pFirst->mTapCount, 1);
    tap(pFirst->mpButton);
    EXPECT_EQ(pFirst->mTapCount, 2);
}

TEST_F(RootSceneTest, PopShowsOnlyTheNewTopAndStopsAtOneScreen) {
    TestScreen* pFirst = startWithScreen();
    TestScreen* pSecond = TestScreen::create();
    TestScreen* pThird = TestScreen::create();
    root()->pushScene(pSecond, false);
    root()->pushScene(pThird, false);
    EXPECT_EQ(root()->popScene(false), pSecond);
    EXPECT_TRUE(pSecond->isVisible());
    // The pop uncovers one screen only; the first stays hidden until it is on top itself.
    EXPECT_FALSE(pFirst->isVisible());
    EXPECT_EQ(root()->popScene(false), pFirst);

    // One screen left: nothing happens, no sound.
    EXPECT_EQ(root()->popScene(true), nullptr);
    frame();
    ASSERT_TRUE(TestScreen::isAlive(pFirst));
    EXPECT_TRUE(pFirst->isVisible());
    EXPECT_EQ(root()->getSceneList().size(), 1u);
    EXPECT_EQ(mpAudio->countStarts(SE_SCENE), 0);
}

TEST_F(RootSceneTest, ChangingToAScreenAlreadyOnTheStackKeepsIt) {
    TestScreen* pFirst = startWithScreen();
    TestScreen* pSecond = TestScreen::create();
    root()->pushScene(pSecond, false);
    // The target is itself on the stack that is being cleared. It has to come through alive and
    // still be a child of the panel, while the screen below it goes.
    root()->changeScene(pSecond, false);
    frame();
    EXPECT_FALSE(TestScreen::isAlive(pFirst));
    ASSERT_TRUE(TestScreen::isAlive(pSecond));
    ASSERT_EQ(root()->getSceneList().size(), 1u);
    EXPECT_EQ(pSecond->getParent(), find("Panel"));
    // A screen that failed to build changes nothing.
    root()->changeScene(nullptr, true);
    // Null is refused by a change and by a push alike; the list keeps its one screen.
    root()->pushScene(nullptr, true);
    EXPECT_EQ(root()->getSceneList().size(), 1u);
    // Pushing the screen already shown would hide it under itself.
    root()->pushScene(pSecond, true);
    EXPECT_EQ(root()->getSceneList().size(), 1u);
    EXPECT_TRUE(pSecond->isVisible());
    // The three refused calls above all asked for the effect, and none played it.
    EXPECT_EQ(mpAudio->countStarts(SE_SCENE), 0);
}

// The scene panel is enabled only once both overlays are hidden, whatever
// the order; meanwhile no screen button reacts.
TEST_F(RootSceneTest, ScenePanelEnabledOnlyWhenSpinnerAndPopupAreBothHidden) {
    // One run: which call raises the busy overlay, and whether that overlay or the popup goes
    // first.
    struct Case {
        const char* name;
        bool isLoading;
        bool isSpinnerHiddenFirst;
    };
    // Both overlay calls times both orders give the four runs.
    const Case cases[] = {
        {"spinner, hide spinner first", false, true},
        {"spinner, hide popup first", false, false},
        {"loading, hide loading first", true, true},
        {"loading, hide popup first", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestScreen* pScreen = startWithScreen();
        // Both overlays are up from here on, the busy one below and the popup after it.
        c.isLoading ? root()->showLoading() : root()->showSpinner();
        root()->showConnectErrorPopup([]() {});
        EXPECT_FALSE(isPanelEnabled());

        if (c.isSpinnerHiddenFirst) {
            c.isLoading ? root()->hideLoading() : root()->hideSpinner();
        } else {
            root()->hidePopup();
        }
        // One overlay is gone and the other still up, so the panel must stay disabled.
        EXPECT_FALSE(isPanelEnabled());
        // Overlay panels removed from the way: the disabled panel alone
        // must keep the screen's button from reacting.
        find("Spinner")->setVisible(false);
        // setVisible() goes past the root scene, so the panel is not enabled by it. With nothing
        // left to catch the touch, a count of 0 is owed to the panel alone.
        find("ErrorPopUp")->setVisible(false);
        tap(pScreen->mpButton);
        EXPECT_EQ(pScreen->mTapCount, 0);
        if (c.isSpinnerHiddenFirst) {
            // The overlay that is still open is made visible again by hand, so that the root
            // scene's own call is what hides it.
            find("ErrorPopUp")->setVisible(true);
            root()->hidePopup();
        } else {
            find("Spinner")->setVisible(true);
            c.isLoading ? root()->hideLoading() : root()->hideSpinner();
        }
        EXPECT_TRUE(isPanelEnabled());
        tap(pScreen->mpButton);
        EXPECT_EQ(pScreen->mTapCount, 1);
        // A second root cannot be created beside the first, so each case ends with a fresh
        // fixture. The last SetUp() is matched by the TearDown() that the test framework calls.
        TearDown();
        SetUp();
    }
}

TEST_F(RootSceneTest, SpinnerAndLoadingShareOneOverlay) {
    startWithScreen();
    root()->showSpinner();
    EXPECT_TRUE(find("Spinner")->isVisible());
    // The calls are crossed on purpose: hideLoading() ends what showSpinner() began, and
    // hideSpinner() below ends showLoading(). Either hide also enables the panel again.
    root()->hideLoading();
    EXPECT_FALSE(find("Spinner")->isVisible());
    EXPECT_TRUE(isPanelEnabled());

    root()->showLoading();
    EXPECT_TRUE(find("Spinner")->isVisible());
    EXPECT_FALSE(isPanelEnabled());
    root()->hideSpinner();
    EXPECT_FALSE(find("Spinner")->isVisible());
    EXPECT_TRUE(isPanelEnabled());
}

TEST_F(RootSceneTest, PopupShowsTheLabelOfItsTypeAndOkCallsTheLatestCallback) {
    startWithScreen();
    int first = 0;
    int second = 0;
    root()->showConnectErrorPopup([&first]() { ++first; });
    EXPECT_TRUE(find("LabelError")->isVisible());
    EXPECT_FALSE(find("LabelWarning")->isVisible());
    // Shown over the open popup with no hide between: the label changes and the new callback takes
    // the place of the old.
    root()->showNgWordPopup([&second]() { ++second; });
    EXPECT_FALSE(find("LabelError")->isVisible());
    EXPECT_TRUE(find("LabelWarning")->isVisible());
    EXPECT_FALSE(find("LabelOverlap")->isVisible());
    EXPECT_TRUE(find("BtnOk")->isVisible());

    // OK leaves the popup up; each press calls the callback again.
    tap(find("BtnOk"));
    tap(find("BtnOk"));
    // The replaced callback is never called; both presses went to the second.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(find("ErrorPopUp")->isVisible());
    // A touch that is cancelled is no press.
    tap(find("BtnOk"), true);
    EXPECT_EQ(second, 2);

    // Each further type must also hide the label of the one before, as the popup is never closed
    // here.
    root()->showUserNameAlreadyRegistedPopup([]() {});
    EXPECT_TRUE(find("LabelOverlap")->isVisible());
    EXPECT_FALSE(find("LabelWarning")->isVisible());
    root()->showSaveErrorPopup([]() {});
    EXPECT_TRUE(find("LabelStorage")->isVisible());
    EXPECT_FALSE(find("LabelOverlap")->isVisible());
}

TEST_F(RootSceneTest, PopupEdgeCases) {
    startWithScreen();
    // A type outside the table shows no label but still the OK button.
    root()->showPopup(static_cast<Scene::PopupType>(7), []() {});
    EXPECT_FALSE(find("LabelError")->isVisible());
    EXPECT_FALSE(find("LabelWarning")->isVisible());
    EXPECT_FALSE(find("LabelOverlap")->isVisible());
    EXPECT_TRUE(find("BtnOk")->isVisible());

    // An empty callback: OK does nothing and the popup stays.
    root()->showConnectErrorPopup(nullptr);
    tap(find("BtnOk"));
    EXPECT_TRUE(find("ErrorPopUp")->isVisible());
    EXPECT_FALSE(isPanelEnabled());

    // A callback that hides the popup and shows another from inside OK.
    int calls = 0;
    // The running callback puts another in its own place, so the button must not lose the one it
    // is calling before that returns.
    root()->showConnectErrorPopup([this, &calls]() {
        ++calls;
        root()->hidePopup();
        root()->showNgWordPopup([this]() { root()->hidePopup(); });
    });
    tap(find("BtnOk"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(find("LabelWarning")->isVisible());
    tap(find("BtnOk"));
    // The second press reached the new callback, which only hides the popup; the count therefore
    // stays at 1.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(find("ErrorPopUp")->isVisible());
    EXPECT_TRUE(isPanelEnabled());
}

TEST_F(RootSceneTest, ScreenChangesPlayTheSceneEffectUnlessEffectsAreOff) {
    for (bool isSeOn : {true, false}) {
        SCOPED_TRACE(isSeOn ? "effects on" : "effects off");
        startWithScreen();
        // The option belongs to the running root scene, so it is set after the start and before
        // the first screen change.
        root()->getGlobalOptionData()->mIsSeOn = isSeOn;
        root()->pushScene(TestScreen::create(), true);
        root()->popScene(true);
        root()->changeScene(TestScreen::create(), true);
        root()->changeScene(TestScreen::create(), false);
        // The push, the pop and the first change ask for the effect, which makes 3; the last
        // change passes false and adds none.
        EXPECT_EQ(mpAudio->countStarts(SE_SCENE), isSeOn ? 3 : 0);
        // Counts every sound, not just the effect, so nothing else may have been started either.
        EXPECT_EQ(mpAudio->started().size(), isSeOn ? 3u : 0u);
        // The next round needs a new root scene and an empty sound record.
        TearDown();
        SetUp();
    }
}

TEST_F(RootSceneTest, ShortcutsOfTheBaseReachTheRootSceneFromAnyCallback) {
    TestScreen* pFirst = startWithScreen();
    EXPECT_EQ(pFirst->getName(), "SceneBase");
    // Lambdas that hold no screen, run later from the action clock.
    TestScreen* pSecond = TestScreen::create();
    // The screen is created autoreleased but pushed only 0.1 seconds later, so it must be held
    // until then. The release after the push leaves it to the stack.
    pSecond->retain();
    pFirst->runAction(
        Engine::Sequence::create({Engine::DelayTime::create(0.1f), Engine::CallFunc::create([pSecond]() {
                                      // Runs from an action with no root scene at hand; the static
                                      // call has to find it by itself.
                                      App::Scene::Base::pushScene(pSecond, false);
                                      pSecond->release();
                                      App::Scene::Base::showSpinner();
                                  })}));
    advance(0.2f);
    ASSERT_EQ(root()->getSceneList().size(), 2u);
    EXPECT_TRUE(find("Spinner")->isVisible());
    App::Scene::Base::hideSpinner();
    // The callback holds nothing either and closes the popup through the static call.
    App::Scene::Base::showNgWordPopup([]() { App::Scene::Base::hidePopup(); });
    tap(find("BtnOk"));
    EXPECT_FALSE(find("ErrorPopUp")->isVisible());
    App::Scene::Base::popScene(false);
    EXPECT_EQ(root()->getSceneList().size(), 1u);
    // The change drops the first screen, whose action started all this; a frame later it must be
    // gone.
    App::Scene::Base::changeScene(TestScreen::create(), false);
    frame();
    EXPECT_FALSE(TestScreen::isAlive(pFirst));
}

TEST_F(RootSceneTest, RootLayoutWithoutScenePanelFailsCreationAndKeepsNothing) {
    using Node = AssetGen::LayoutBuilder::Node;
    // This layout has a "Spinner" but neither "Panel" nor the popup.
    writeResource("Ui/Layer/Frame.csb",
                  AssetGen::LayoutBuilder(Node::node("Frame").add(Node::panel("Spinner"))).toJson());
    Engine::Scene* pScene = Scene::createScene();
    // A failed build still gives an engine scene, but an empty one, and getInstance() stays null.
    // A non-null result is therefore no proof that a root scene exists.
    ASSERT_NE(pScene, nullptr);
    EXPECT_EQ(pScene->getChildrenCount(), 0u);
    EXPECT_EQ(Scene::getInstance(), nullptr);
    // Nothing was kept: a later attempt with a good layout builds the scene.
    writeResource("Ui/Layer/Frame.csb", TestSupport::frameLayout());
    // startRoot() returns getInstance(), so this also shows that the new root was registered.
    EXPECT_NE(startRoot(), nullptr);
}

// A screen built outside the game (a tool, a test) may call the shortcuts
// before any root scene exists; they do nothing, and sound takes the
// settings of a first start.
TEST_F(RootSceneTest, ShortcutsAndSoundBeforeTheRootSceneExistDoNothing) {
    ASSERT_EQ(root(), nullptr);
    TestScreen* pScreen = TestScreen::create();
    // No stack will take the screen, so the test holds it itself until the calls are done.
    pScreen->retain();
    App::Scene::Base::changeScene(pScreen, true);
    App::Scene::Base::pushScene(pScreen, true);
    App::Scene::Base::popScene(true);
    App::Scene::Base::showSpinner();
    App::Scene::Base::showLoading();
    App::Scene::Base::hideSpinner();
    App::Scene::Base::hideLoading();
    App::Scene::Base::showConnectErrorPopup([]() {});
    App::Scene::Base::showNgWordPopup([]() {});
    App::Scene::Base::showUserNameAlreadyRegistedPopup([]() {});
    App::Scene::Base::hidePopup();
    // Neither the change nor the push attached the screen to anything, and the effect they asked
    // for was not played.
    EXPECT_EQ(pScreen->getParent(), nullptr);
    EXPECT_EQ(mpAudio->countStarts(SE_SCENE), 0);
    pScreen->release();

    // There are no option data without a root scene, and still both calls must start a sound; -1
    // would mean that none was started.
    EXPECT_NE(App::Sound::Utility::playSe(SE_SCENE, false), -1);
    EXPECT_NE(App::Sound::Utility::playBgm(BGM_TITLE, true), -1);
}
