/*
 * Checks that the option screen opens with the buttons that match the settings, that a switch acts
 * and is stored at once, and that the developer button hands its address to the host. Each test
 * changes the root's global option data or starts music before open, since the screen is judged by
 * what it finds then. Results are read from the buttons, from the sound utility and from saved,
 * which loads the settings afresh.
 */
#include <gtest/gtest.h>

#include "App/Data/Option.h"
#include "App/Resource/UserFile.h"
#include "App/Scene/Menu/MenuFixture.h"
#include "App/Scene/Option/Scene.h"
#include "App/Sound/Utility.h"
#include "Engine/Platform/HostBridge.h"

namespace {

using App::Scene::Option::Scene;

class OptionSceneTest : public TestSupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // A fatal failure here keeps the test body from running, so the tests can use root()
        // without a check.
        ASSERT_NE(startMenu(), nullptr);
    }

    Scene* open() {
        Scene* pScene = Scene::create();
        root()->changeScene(pScene, false);
        return pScene;
    }
    // The settings as the next start of the game reads them.
    App::Data::Option saved() {
        // Without the purge the read could be met from values still held in memory, and a missing
        // save would go unnoticed.
        Engine::UserDefault::purge();
        App::Data::Option option;
        App::Resource::UserFile::getOptionData(&option);
        return option;
    }
    // The name must exist in the option layout, as the result of the search is used without a null
    // check.
    bool shown(Scene* pScene, const char* name) { return findIn(pScene, name)->isVisible(); }
};

TEST_F(OptionSceneTest, OpensWithTheButtonOfEachSetting) {
    struct Case {
        bool isBgmOn;
        bool isSeOn;
    };
    // All four combinations are tried, so a screen that mixed up the two settings would fail on
    // the mixed ones.
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        App::Data::Option* pOption = root()->getGlobalOptionData();
        pOption->mIsBgmOn = c.isBgmOn;
        pOption->mIsSeOn = c.isSeOn;
        Scene* pScene = open();
        EXPECT_EQ(shown(pScene, "MusicOn"), c.isBgmOn);
        EXPECT_EQ(shown(pScene, "MusicOff"), !c.isBgmOn);
        EXPECT_EQ(shown(pScene, "SoundOn"), c.isSeOn);
        EXPECT_EQ(shown(pScene, "SoundOff"), !c.isSeOn);
    }
}

TEST_F(OptionSceneTest, MusicSwitchTakesEffectAndIsSavedAtOnce) {
    // Set to a value other than its default to prove that saving the music switch writes the whole
    // record and does not reset this field.
    root()->getGlobalOptionData()->mIsReviewed = true;
    // Music has to be playing beforehand, otherwise the check that the switch stops it would pass
    // without any effect.
    App::Sound::Utility::playBgm(BGM_TITLE, true);
    Scene* pScene = open();

    tapped(findIn(pScene, "MusicOn"));
    EXPECT_FALSE(shown(pScene, "MusicOn"));
    EXPECT_TRUE(shown(pScene, "MusicOff"));
    EXPECT_FALSE(root()->getGlobalOptionData()->mIsBgmOn);
    EXPECT_FALSE(App::Sound::Utility::isPlayingBgm(BGM_TITLE));
    App::Data::Option option = saved();
    EXPECT_FALSE(option.mIsBgmOn);
    EXPECT_TRUE(option.mIsSeOn);
    EXPECT_TRUE(option.mIsReviewed);

    // The test does not call playBgm again: turning the switch back on must itself resume the
    // title music.
    tapped(findIn(pScene, "MusicOff"));
    EXPECT_TRUE(shown(pScene, "MusicOn"));
    EXPECT_TRUE(App::Sound::Utility::isPlayingBgm(BGM_TITLE));
    EXPECT_TRUE(saved().mIsBgmOn);
}

TEST_F(OptionSceneTest, SoundSwitchIsSavedAndLeavesTheMusicAlone) {
    App::Sound::Utility::playBgm(BGM_TITLE, true);
    Scene* pScene = open();
    tapped(findIn(pScene, "SoundOn"));
    EXPECT_TRUE(shown(pScene, "SoundOff"));
    App::Data::Option option = saved();
    EXPECT_FALSE(option.mIsSeOn);
    EXPECT_TRUE(option.mIsBgmOn);
    // Nothing set this flag here, so it has to come back as false; the music test covers the
    // opposite value.
    EXPECT_FALSE(option.mIsReviewed);
    EXPECT_TRUE(App::Sound::Utility::isPlayingBgm(BGM_TITLE));

    tapped(findIn(pScene, "SoundOff"));
    EXPECT_TRUE(shown(pScene, "SoundOn"));
    EXPECT_TRUE(saved().mIsSeOn);
}

TEST_F(OptionSceneTest, DeveloperButtonOpensTheMakersPage) {
    std::string opened;
    // The opener records the address, and its true return reports the page as opened.
    Engine::HostBridge::getInstance().setUrlOpener([&opened](const std::string& url) {
        opened = url;
        return true;
    });
    Scene* pScene = open();
    tapped(findIn(pScene, "OrvaneApp"));
    EXPECT_EQ(opened, App::Scene::Option::DEVELOPER_URL);
}

}  // namespace
