/*
 * Drives AppMain through launch, background and foreground, and reads the results from the shared
 * Director, the static surface attributes and the sound utility. The fixture's root() gives the
 * root scene, or null when none was built. The Director outlives a single AppMain, so the launch
 * test clears what it checks before it starts.
 */
#include <gtest/gtest.h>

#include "App/Scene/Main/RootSceneFixture.h"
#include "App/Sound/Utility.h"
#include "AppMain.h"
#include "Engine/Platform/View.h"
#include "Library/Sound/Utility.h"

class AppMainTest : public TestSupport::RootSceneFixture {};

TEST_F(AppMainTest, LaunchSetsUpTheViewAndRunsTheRootScene) {
    Engine::Director* pDirector = Engine::Director::getInstance();
    // View and attributes are emptied first, so the values checked below can come only from this
    // launch.
    pDirector->setView(nullptr);
    Engine::View::setSurfaceAttributes(Engine::SurfaceAttributes{0, 0, 0, 0, 0, 0});

    AppMain app;
    app.initGLContextAttrs();
    const Engine::SurfaceAttributes& surface = Engine::View::getSurfaceAttributes();
    // Only the sum of the four channels is fixed at 32 bits, not how they are split.
    EXPECT_EQ(surface.red + surface.green + surface.blue + surface.alpha, 32);
    EXPECT_EQ(surface.depth, 24);
    EXPECT_EQ(surface.stencil, 8);

    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(pDirector->getView(), nullptr);
    EXPECT_EQ(pDirector->getView()->getName(), "App");
    EXPECT_EQ(pDirector->getView()->getResolutionPolicy(), Engine::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(pDirector->getView()->getDesignResolutionSize().height, 960.0f);
    EXPECT_DOUBLE_EQ(pDirector->getAnimationInterval(), 1.0 / 30.0);
    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(root()->getParent(), pDirector->getRunningScene());

    // A second launch in the same process builds no second root scene.
    App::Scene::Main::Scene* pRoot = root();
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(root(), pRoot);
}

TEST_F(AppMainTest, BackgroundStopsTheFrameLoopAndPausesSound) {
    AppMain app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The id identifies this one playback, so the checks below show the same sound pausing and
    // resuming, not a new one starting.
    int id = App::Sound::Utility::playBgm(BGM_TITLE, true);
    ASSERT_TRUE(Library::Sound::Utility::isPlaying(id));

    app.applicationDidEnterBackground();
    EXPECT_FALSE(Engine::Director::getInstance()->isAnimating());
    EXPECT_FALSE(Library::Sound::Utility::isPlaying(id));
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Engine::Director::getInstance()->isAnimating());
    EXPECT_TRUE(Library::Sound::Utility::isPlaying(id));
}

TEST_F(AppMainTest, LaunchReportsARootSceneThatCannotBeBuilt) {
    // The unreadable layout has to be in place before launch, which then returns false and leaves
    // no root scene behind.
    writeResource("Ui/Layer/Frame.csb", "not a layout");
    AppMain app;
    EXPECT_FALSE(app.applicationDidFinishLaunching());
    EXPECT_EQ(root(), nullptr);
}
