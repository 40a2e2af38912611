/*
 * Plays a generated sound file through the sound Utility and follows its playing state through
 * pause, resume, a natural end and stopAll. The id returned by play ties the calls together, and
 * time is moved on with advance. Ids and files that do not exist are tried as well.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Platform/FileUtils.h"
#include "Library/Sound/Utility.h"
#include "Support/EngineFixture.h"
#include "Support/FileUtilsGuard.h"
#include "Support/SoundFiles.h"
#include "Support/StoreFolder.h"

using Library::Sound::Utility;

class LibrarySoundUtilityTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mFiles.emplace();
        Engine::FileUtils::getInstance().setResourceRoot(mFolder.path());
        // 44100 samples at 44100 per second make one second of sound, the length that getDuration
        // is checked against.
        TestSupport::SoundFiles::write(mFolder.path(), "se.ogg",
                                       TestSupport::SoundFiles::vorbis(44100, 44100));
        Engine::AudioEngine::setBackend(nullptr);
    }
    void TearDown() override {
        Engine::AudioEngine::end();
        mFiles.reset();
        EngineFixture::TearDown();
    }

    TestSupport::StoreFolder mFolder;
    std::optional<TestSupport::FileUtilsGuard> mFiles;
};

TEST_F(LibrarySoundUtilityTest, PlayingStateFollowsPauseResumeAndEnd) {
    int id = Utility::play("se.ogg", false);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(Utility::isPlaying(id));
    EXPECT_FLOAT_EQ(Utility::getDuration(id), 1.0f);

    Utility::pause(id);
    EXPECT_FALSE(Utility::isPlaying(id));
    Utility::resume(id);
    EXPECT_TRUE(Utility::isPlaying(id));

    Utility::pauseAll();
    EXPECT_FALSE(Utility::isPlaying(id));
    Utility::resumeAll();
    EXPECT_TRUE(Utility::isPlaying(id));

    std::vector<std::string> ended;
    Utility::setEndCallback(id, [&ended](int, const std::string& path) { ended.push_back(path); });
    // 1.2 seconds takes the one-second sound past its end, and the callback gets the path as it
    // was given to play.
    advance(1.2f);
    EXPECT_FALSE(Utility::isPlaying(id));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "se.ogg");
}

TEST_F(LibrarySoundUtilityTest, InvalidIdsAndMissingFilesAreHarmless) {
    EXPECT_EQ(Utility::play("missing.ogg", false), -1);
    EXPECT_FALSE(Utility::isPlaying(-1));
    // -1 is what a failed play returns, so a caller may pass it on without checking.
    Utility::stop(-1);
    Utility::pause(-1);
    Utility::setVolume(-1, 0.5f);
    Utility::setCurrent(-1, 1.0f);
    Utility::setLoop(-1, true);
    Utility::preload("missing.ogg");

    // Looping, so the sound cannot have ended by itself before stopAll.
    int id = Utility::play("se.ogg", true);
    Utility::stopAll();
    EXPECT_FALSE(Utility::isPlaying(id));
}
