/*
 * Plays small generated sound files through AudioEngine and checks state, position, volume and
 * finish callbacks while the fixture advances the frame clock, so no real playback is waited for.
 * The engine is static and shared by the cases, so the fixture ends it before and after each one.
 * Two cases install backends derived from NullAudioBackend that note what the engine passes down
 * while the base class still does the work. An ended, stopped or unknown sound shows as the state
 * ERROR, which the tests use to see that a sound is gone.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/NullAudioBackend.h"
#include "Engine/Platform/FileUtils.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"
#include "Support/SoundFiles.h"

using namespace Engine;
using TestSupport::SoundFiles;

class AudioEngineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Drops whatever sounds or backend settings an earlier case in the same process left in
        // the static engine.
        AudioEngine::end();
        // One folder per process: ctest runs the cases side by side.
        mRoot = ::testing::TempDir() + "audio-engine-" + std::to_string(::getpid());
        // The arguments are the sample rate and the sample count: 500 samples at 1000 Hz last 0.5
        // s, and 3 * 44100 at 44100 Hz last 3 s.
        mHalfSecond = SoundFiles::write(mRoot, "half.ogg", SoundFiles::vorbis(1000, 500));
        mThreeSeconds = SoundFiles::write(mRoot, "three.ogg", SoundFiles::vorbis(44100, 3 * 44100));
    }
    void TearDown() override {
        // The engine ends before the base fixture is torn down, the reverse of the order in SetUp.
        AudioEngine::end();
        EngineFixture::TearDown();
    }

    std::string mRoot;
    std::string mHalfSecond;
    std::string mThreeSeconds;
    TestSupport::LogCapture mLog;
};

TEST(NullAudioBackendTest, OggDurationFromFirstAndLastPage) {
    struct Case {
        const char* name;
        std::string bytes;
        float seconds;
    };
    std::string vorbis = SoundFiles::vorbis(44100, 3 * 44100);
    // Opus counts at 48000 Hz and its pre-skip is not heard: (96312 - 312) / 48000 = 2 s. A length
    // that can't be read comes back as -1, be it for a cut file, another format or no bytes at
    // all.
    const Case cases[] = {
        {"vorbis", vorbis, 3.0f},
        {"opus minus pre-skip", SoundFiles::opus(48000 * 2 + 312, 312), 2.0f},
        {"no last page", vorbis.substr(0, vorbis.size() / 2 + 10), -1.0f},
        {"not ogg", std::string("RIFF....WAVEfmt ") + std::string(64, '\0'), -1.0f},
        {"empty", std::string(), -1.0f},
    };
    for (const Case& c : cases) {
        // The reader takes the head and the tail of a file separately; these samples are small
        // enough to serve as both.
        EXPECT_NEAR(NullAudioBackend::readOggDuration(c.bytes, c.bytes), c.seconds, 1e-4f) << c.name;
    }
}

TEST(NullAudioBackendTest, LastPageOfAnotherStreamIsNotTaken) {
    std::string first = SoundFiles::vorbis(1000, 4000, 1);
    std::string other = SoundFiles::vorbis(1000, 9000, 2);
    // Only the first page of the first stream, then a foreign stream.
    std::string mixed = first.substr(0, first.size() - 28) + other;
    // Taking the foreign stream's last page would give 9000 / 1000 = 9 s; the length must stay
    // unknown instead, which is negative.
    EXPECT_LT(NullAudioBackend::readOggDuration(mixed, mixed), 0.0f);
}

TEST_F(AudioEngineTest, MissingFileGivesInvalidIdAndStaysUnknown) {
    int id = AudioEngine::play2d(mRoot + "/absent.ogg");
    EXPECT_EQ(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getDuration(id), AudioEngine::TIME_UNKNOWN);
    // Callers may pass on the id of a failed play unchecked, so stop and pause have to accept it
    // and change nothing.
    AudioEngine::stop(id);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    EXPECT_TRUE(mLog.contains("absent.ogg"));
}

TEST_F(AudioEngineTest, SoundRunsOnTheFrameClockAndEndsWithOneCallback) {
    int id = AudioEngine::play2d(mHalfSecond, false, 0.5f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(id), 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
    std::vector<std::pair<int, std::string>> finished;
    AudioEngine::setFinishCallback(
        id, [&](int audioId, const std::string& path) { finished.emplace_back(audioId, path); });

    advance(0.3f);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.3f, 0.02f);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
    // The pause lasts longer than the whole sound, so a clock that kept running would end it here
    // and call back.
    advance(2.0f);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.3f, 0.02f);
    EXPECT_TRUE(finished.empty());

    AudioEngine::resume(id);
    // 0.3 + 0.1 = 0.4 s is still short of the 0.5 s length; the next 0.2 s reaches 0.6 s and ends
    // the sound.
    advance(0.1f);
    EXPECT_TRUE(finished.empty());
    advance(0.2f);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, id);
    EXPECT_EQ(finished[0].second, mHalfSecond);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
    // More frames after the end show that the callback is not repeated.
    advance(1.0f);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AudioEngineTest, LoopingSoundWrapsAndStopGivesNoCallback) {
    int id = AudioEngine::play2d(mHalfSecond, true);
    int calls = 0;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    // 1.2 s is two full rounds of 0.5 s and 0.2 s into the third, and wrapping must not count as
    // finishing.
    advance(1.2f);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.2f, 0.02f);

    // With looping off the sound would end by itself about 0.3 s later, so the wait below would
    // catch a callback if stop had left it running.
    AudioEngine::setLoop(id, false);
    EXPECT_FALSE(AudioEngine::isLoop(id));
    AudioEngine::stop(id);
    advance(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineTest, PositionAndVolumeAreChecked) {
    int id = AudioEngine::play2d(mThreeSeconds);
    EXPECT_TRUE(AudioEngine::setCurrentTime(id, 2.5f));
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 2.5f);
    // Positions beyond the 3 s length or below zero are refused, and the old position stays.
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, 3.5f));
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, -1.0f));
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 2.5f);
    // Volume is clamped rather than refused: 4.0 becomes 1.0.
    AudioEngine::setVolume(id, 4.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
    // Starting from the position set above, 2.5 + 0.6 = 3.1 s runs past the end, so the seek
    // really moves the clock.
    advance(0.6f);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineTest, PauseAllAndResumeAll) {
    int music = AudioEngine::play2d(mThreeSeconds, true);
    int effect = AudioEngine::play2d(mThreeSeconds);
    int paused = AudioEngine::play2d(mThreeSeconds);
    AudioEngine::pause(paused);

    AudioEngine::pauseAll();
    for (int id : {music, effect, paused})
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
    advance(1.0f);
    // No frame ran between play and pause, so the position is exactly zero.
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(effect), 0.0f);

    // The sound paused on its own before pauseAll resumes as well: resumeAll does not tell the two
    // kinds of pause apart.
    AudioEngine::resumeAll();
    for (int id : {music, effect, paused})
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(AudioEngineTest, FinishCallbackMayStartTheNextSound) {
    int next = AudioEngine::INVALID_AUDIO_ID;
    int first = AudioEngine::play2d(mHalfSecond);
    // The callback calls back into the engine while it is reporting an ended sound, so the engine
    // must cope with its set of sounds growing at that point.
    AudioEngine::setFinishCallback(first,
                                   [&](int, const std::string&) { next = AudioEngine::play2d(mHalfSecond); });
    // The first sound ends at about 0.5 s, so the one started then has played only about 0.1 s and
    // is still running.
    advance(0.6f);
    ASSERT_NE(next, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(next, first);
    EXPECT_EQ(AudioEngine::getState(next), AudioEngine::AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineTest, ClockComesBackAfterADirectorReset) {
    // The sound can only reach its end after this if play2d gets the engine ticking again;
    // otherwise it would stay PLAYING.
    Director::getInstance()->reset();
    int id = AudioEngine::play2d(mHalfSecond);
    advance(0.6f);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineTest, NonOggFileLastsTheDefaultLength) {
    std::string wave = SoundFiles::write(mRoot, "plain.wav", "RIFF-not-really");
    int id = AudioEngine::play2d(wave);
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(id), NullAudioBackend::DEFAULT_DURATION);
}

namespace {
// Records what the engine asks of a host's backend.
class RecordingBackend : public NullAudioBackend {
public:
    explicit RecordingBackend(std::vector<std::string>& calls, bool isStartable)
        : mCalls(calls), mIsStartable(isStartable) {}
    // The call is noted before the answer is chosen, so a refused start is on the list too. On a
    // refusal the base class is not asked and keeps no sound.
    bool start(int audioId, const std::string& fullPath, bool loop, float volume) override {
        mCalls.push_back("start " + std::to_string(audioId) + (loop ? " loop" : ""));
        return mIsStartable && NullAudioBackend::start(audioId, fullPath, loop, volume);
    }
    void stop(int audioId) override {
        mCalls.push_back("stop " + std::to_string(audioId));
        NullAudioBackend::stop(audioId);
    }
    void pause(int audioId) override {
        mCalls.push_back("pause " + std::to_string(audioId));
        NullAudioBackend::pause(audioId);
    }

private:
    // Belongs to the test body, which is over before TearDown ends the engine, so no sound may be
    // left playing there whose stop would still be noted here.
    std::vector<std::string>& mCalls;
    bool mIsStartable;
};
}  // namespace

TEST_F(AudioEngineTest, InstalledBackendGetsTheCallsAndMayRefuse) {
    std::vector<std::string> calls;
    AudioEngine::setBackend(std::unique_ptr<AudioBackend>(new RecordingBackend(calls, true)));
    int id = AudioEngine::play2d(mThreeSeconds, true);
    AudioEngine::pause(id);
    // The second pause finds the sound already paused and must not reach the backend, hence a
    // single pause in the list.
    AudioEngine::pause(id);
    AudioEngine::stop(id);
    EXPECT_EQ(calls, (std::vector<std::string>{"start " + std::to_string(id) + " loop",
                                               "pause " + std::to_string(id), "stop " + std::to_string(id)}));

    // When the backend refuses to start, the engine must hand out no id and keep no entry for the
    // sound.
    AudioEngine::setBackend(std::unique_ptr<AudioBackend>(new RecordingBackend(calls, false)));
    EXPECT_EQ(AudioEngine::play2d(mThreeSeconds), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

namespace {
// Keeps the full path of every start.
class PathBackend : public NullAudioBackend {
public:
    explicit PathBackend(std::vector<std::string>& paths) : mPaths(paths) {}
    bool start(int audioId, const std::string& fullPath, bool loop, float volume) override {
        mPaths.push_back(fullPath);
        return NullAudioBackend::start(audioId, fullPath, loop, volume);
    }

private:
    std::vector<std::string>& mPaths;
};
}  // namespace

// Found files are remembered for speed; the memory must follow the search
// paths, a file added later and an uncached name.
TEST_F(AudioEngineTest, NamesAreFoundThroughTheCurrentSearchPaths) {
    // FileUtils is shared by the whole process, so its root and search paths are saved here and
    // put back at the end for later cases.
    FileUtils& files = FileUtils::getInstance();
    const std::string previousRoot = files.getResourceRoot();
    const std::vector<std::string> previousPaths = files.getSearchPaths();
    files.setResourceRoot(mRoot);
    files.setSearchPaths({"a"});
    const std::string inA = SoundFiles::write(mRoot, "a/se.ogg", SoundFiles::vorbis(1000, 500));
    const std::string inB = SoundFiles::write(mRoot, "b/se.ogg", SoundFiles::vorbis(1000, 500));
    std::vector<std::string> paths;
    AudioEngine::setBackend(std::unique_ptr<AudioBackend>(new PathBackend(paths)));

    EXPECT_NE(AudioEngine::play2d("se.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(AudioEngine::play2d("se.ogg"), AudioEngine::INVALID_AUDIO_ID);
    // Now b comes before a and both hold se.ogg, so the third play must give the copy in b, not
    // the path found earlier.
    files.setSearchPaths({"b", "a"});
    EXPECT_NE(AudioEngine::play2d("se.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(paths, (std::vector<std::string>{inA, inA, inB}));

    // A failed lookup must not be remembered, or the file written next would stay unfound. It
    // turns up in a, the second search path, as b has no such file.
    EXPECT_EQ(AudioEngine::play2d("late.ogg"), AudioEngine::INVALID_AUDIO_ID);
    const std::string late = SoundFiles::write(mRoot, "a/late.ogg", SoundFiles::vorbis(1000, 500));
    EXPECT_NE(AudioEngine::play2d("late.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(paths.back(), late);

    // Gone after an uncache: the name is looked up again.
    AudioEngine::uncache("late.ogg");
    // Asserted because a file still on disk would be found again and make the next check fail for
    // another reason.
    ASSERT_EQ(::unlink(late.c_str()), 0);
    EXPECT_EQ(AudioEngine::play2d("late.ogg"), AudioEngine::INVALID_AUDIO_ID);

    files.setResourceRoot(previousRoot);
    files.setSearchPaths(previousPaths);
}
