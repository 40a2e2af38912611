#include <gtest/gtest.h>

#include "App/Scene/Login/Scene.h"
#include "App/Scene/Logo/Scene.h"
#include "App/Scene/Main/RootSceneFixture.h"

class LogoSceneTest : public TestSupport::RootSceneFixture {};

// The test logo lasts one second; the loading overlay then covers the
// screen and stays through the hand-over 0.1 seconds later.
TEST_F(LogoSceneTest, LoadingCoversTheScreenOnlyAfterTheLogoHasPlayed) {
    ASSERT_NE(startRoot(), nullptr);
    App::Scene::Base* pLogo = root()->getSceneList().at(0);
    EXPECT_EQ(pLogo->getName(), "SceneBase");
    pLogo->retain();

    advance(0.9f);
    EXPECT_FALSE(find("Spinner")->isVisible());
    EXPECT_TRUE(find("Panel")->isEnabled());

    advance(0.15f);
    EXPECT_TRUE(find("Spinner")->isVisible());
    EXPECT_FALSE(find("Panel")->isEnabled());
    // A button put on the screen now does not react.
    TestSupport::TestScreen* pScreen = TestSupport::TestScreen::create();
    root()->pushScene(pScreen, false);
    tap(pScreen->mpButton);
    EXPECT_EQ(pScreen->mTapCount, 0);
    root()->popScene(false);

    // The hand-over: the run's scene was built and dropped, the login
    // screen replaced the logo and is now fetching the word list for a new
    // player (which this test's unreachable server refuses).
    advance(0.1f);
    ASSERT_EQ(root()->getSceneList().size(), 1u);
    EXPECT_NE(dynamic_cast<App::Scene::Login::Scene*>(root()->getSceneList()[0]), nullptr);
    EXPECT_EQ(pLogo->getParent(), nullptr);
    pLogo->release();
    EXPECT_EQ(find("Panel")->getChildrenCount(), 1u);
    waitForAnswers();
    EXPECT_TRUE(find("ErrorPopUp")->isVisible());
}

TEST_F(LogoSceneTest, LogoWithoutTimelineGoesOnAtOnce) {
    writeResource("Ui/Layer/Orvane.csb", "{}");
    ASSERT_NE(startRoot(), nullptr);
    frame();
    EXPECT_TRUE(find("Spinner")->isVisible());
    // The hand-over still follows once the logo screen is on the stage.
    advance(0.15f);
    ASSERT_EQ(root()->getSceneList().size(), 1u);
    EXPECT_NE(dynamic_cast<App::Scene::Login::Scene*>(root()->getSceneList()[0]), nullptr);
}
