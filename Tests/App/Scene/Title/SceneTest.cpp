/*
 * Puts the title scene into a running root scene and checks its banner, its music and the way out
 * of it by touch. Each test calls showTitle() after SetUp() has started the root scene, then reads
 * the outcome from the scene list and the recorded audio starts. The banner is looked up through
 * static members of IMobile and the ad kit's shared instance, not through the scene.
 */
#include <gtest/gtest.h>

#include "App/Scene/Main/RootSceneFixture.h"
#include "App/Scene/Select/Scene.h"
#include "App/Scene/Title/Scene.h"
#include "Engine/Platform/AdKit.h"
#include "Library/Advertisement/IMobile.h"

using App::Scene::Title::Scene;
using Library::Advertisement::IMobile;

class TitleSceneTest : public TestSupport::RootSceneFixture {
protected:
    void SetUp() override {
        RootSceneFixture::SetUp();
        ASSERT_NE(startWithScreen(), nullptr);
    }
    Scene* showTitle() {
        Scene* pTitle = Scene::create();
        root()->changeScene(pTitle, false);
        return pTitle;
    }
};

TEST_F(TitleSceneTest, ShowsTheFooterBannerOnceAndPlaysTheTitleMusicWithoutRestart) {
    Scene* pTitle = showTitle();
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(pTitle->getName(), "SceneBase");
    ASSERT_NE(Library::Ui::Utility::searchChildByName(pTitle, App::Scene::Title::UI_BG_PANEL), nullptr);
    EXPECT_TRUE(IMobile::mIsVisibleFooter);
    const Engine::AdKit::AdView* pFooter = Engine::AdKit::getInstance().getAdView(IMobile::mFooterId);
    ASSERT_NE(pFooter, nullptr);
    EXPECT_TRUE(pFooter->isVisible);
    EXPECT_EQ(mpAudio->countStarts(BGM_TITLE), 1);

    // A second title (back from the login again) places nothing new and
    // lets the music run on.
    showTitle();
    EXPECT_EQ(Engine::AdKit::getInstance().getAdViews().size(), 1u);
    EXPECT_EQ(mpAudio->countStarts(BGM_TITLE), 1);
}

TEST_F(TitleSceneTest, MusicOffLeavesTheTitleSilentButComplete) {
    // Must be set before showTitle(), because showing the title is what asks for the music.
    root()->getGlobalOptionData()->mIsBgmOn = false;
    Scene* pTitle = showTitle();
    ASSERT_NE(pTitle, nullptr);
    EXPECT_TRUE(mpAudio->started().empty());
    EXPECT_NE(Library::Ui::Utility::searchChildByName(pTitle, App::Scene::Title::UI_BG_PANEL), nullptr);
    EXPECT_TRUE(IMobile::mIsVisibleFooter);
}

TEST_F(TitleSceneTest, OnlyAnEndedTouchLeavesForTheSelectScreen) {
    Scene* pTitle = showTitle();
    Engine::Widget* pPanel = Library::Ui::Utility::searchChildByName(pTitle, App::Scene::Title::UI_BG_PANEL);
    tap(pPanel, true);
    // One more frame lets a scene change that was only put off show itself before the list is
    // checked.
    frame();
    ASSERT_EQ(root()->getSceneList().size(), 1u);
    EXPECT_EQ(root()->getSceneList()[0], pTitle);
    EXPECT_EQ(mpAudio->countStarts(SE_SCENE), 0);

    // This tap replaces the title in the list, so neither pTitle nor pPanel is read after it.
    tap(pPanel);
    ASSERT_EQ(root()->getSceneList().size(), 1u);
    EXPECT_NE(dynamic_cast<App::Scene::Select::Scene*>(root()->getSceneList()[0]), nullptr);
    EXPECT_EQ(mpAudio->countStarts(SE_SCENE), 1);
    // The title music goes on into the select screen.
    EXPECT_EQ(mpAudio->countStarts(BGM_TITLE), 1);
    EXPECT_TRUE(App::Sound::Utility::isPlayingBgm(BGM_TITLE));
}
