/*
 * Pins down when music and effects start, are refused or count as playing. App's playBgm() returns
 * an id of 0 or more for a start and -1 otherwise, and keeps its own record of the current piece.
 * Library's isPlaying() tells whether an id still sounds, so the two can differ. The tests compare
 * both with the event log of mpAudio.
 */
#include <gtest/gtest.h>

#include "App/Scene/Main/RootSceneFixture.h"
#include "App/Sound/Utility.h"
#include "Library/Sound/Utility.h"

using App::Sound::Utility;

class SoundUtilityTest : public TestSupport::RootSceneFixture {
protected:
    void SetUp() override {
        RootSceneFixture::SetUp();
        ASSERT_NE(startWithScreen(), nullptr);
    }
    App::Data::Option* option() { return root()->getGlobalOptionData(); }
};

TEST_F(SoundUtilityTest, MusicOffPlaysAndRecordsNothingUntilSwitchedOn) {
    option()->mIsBgmOn = false;
    // A refusal by the option leaves no record; with one, the same call after switching on would
    // be refused as a repeat.
    EXPECT_EQ(Utility::playBgm(BGM_TITLE, true), -1);
    EXPECT_TRUE(mpAudio->started().empty());
    EXPECT_TRUE(Utility::getBgmPlayingDataList().empty());
    EXPECT_FALSE(Utility::isPlayingBgm(BGM_TITLE));

    option()->mIsBgmOn = true;
    int id = Utility::playBgm(BGM_TITLE, true);
    EXPECT_GE(id, 0);
    EXPECT_EQ(mpAudio->countStarts(BGM_TITLE), 1);
    EXPECT_TRUE(Library::Sound::Utility::isPlaying(id));
}

TEST_F(SoundUtilityTest, SameMusicIsNotRestartedAndAnotherReplacesIt) {
    int title = Utility::playBgm(BGM_TITLE, true);
    ASSERT_GE(title, 0);
    EXPECT_EQ(Utility::playBgm(BGM_TITLE, true), -1);
    EXPECT_EQ(mpAudio->countStarts(BGM_TITLE), 1);
    EXPECT_TRUE(Library::Sound::Utility::isPlaying(title));

    int action = Utility::playBgm(BGM_ACTION, true);
    ASSERT_GE(action, 0);
    // The old piece stops before the new one starts.
    ASSERT_EQ(mpAudio->events().size(), 3u);
    // Event 0 is the title's first start and the refused repeat adds none, so the stop is event 1
    // and the new start event 2.
    EXPECT_FALSE(mpAudio->events()[1].isStart);
    EXPECT_EQ(mpAudio->events()[1].path, BGM_TITLE);
    EXPECT_TRUE(mpAudio->events()[2].isStart);
    EXPECT_EQ(mpAudio->events()[2].path, BGM_ACTION);
    EXPECT_FALSE(Library::Sound::Utility::isPlaying(title));
    ASSERT_EQ(Utility::getBgmPlayingDataList().size(), 1u);
    EXPECT_EQ(Utility::getBgmPlayingDataList()[0].mFilePath, BGM_ACTION);
    EXPECT_EQ(Utility::getBgmPlayingDataList()[0].mAudioId, action);

    Utility::stopBgmAll();
    EXPECT_TRUE(Utility::getBgmPlayingDataList().empty());
    EXPECT_FALSE(Library::Sound::Utility::isPlaying(action));
}

TEST_F(SoundUtilityTest, MusicCountsAsStartedUntilStoppedEvenWhenEndedOrUnplayable) {
    // Ten seconds of music, not looped, run out.
    int id = Utility::playBgm(BGM_TITLE, false);
    advance(11.0f);
    EXPECT_FALSE(Library::Sound::Utility::isPlaying(id));
    EXPECT_TRUE(Utility::isPlayingBgm(BGM_TITLE));
    EXPECT_EQ(Utility::playBgm(BGM_TITLE, false), -1);
    EXPECT_EQ(mpAudio->countStarts(BGM_TITLE), 1);

    // A file that cannot be played is recorded too and not retried.
    EXPECT_EQ(Utility::playBgm("Sounds/ogg/none.ogg", true), -1);
    EXPECT_TRUE(Utility::isPlayingBgm("Sounds/ogg/none.ogg"));
    // Even a failed start displaces the piece recorded before it.
    EXPECT_FALSE(Utility::isPlayingBgm(BGM_TITLE));
    Utility::stopBgmAll();
    EXPECT_GE(Utility::playBgm(BGM_TITLE, false), 0);
}

TEST_F(SoundUtilityTest, EffectsOffSilencesEffectsOnly) {
    EXPECT_GE(Utility::playSe(SE_SCENE, false), 0);
    option()->mIsSeOn = false;
    EXPECT_EQ(Utility::playSe(SE_SCENE, false), -1);
    // Still the one start from before the switch: the refused call never reached the audio.
    EXPECT_EQ(mpAudio->countStarts(SE_SCENE), 1);
    EXPECT_GE(Utility::playBgm(BGM_TITLE, true), 0);
}
