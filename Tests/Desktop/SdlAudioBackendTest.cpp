#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Hosts/Desktop/SdlAudioBackend.h"

namespace {

void putLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A silent 16-bit stereo wave of the given number of frames.
std::string writeWave(const std::string& path, uint32_t frames) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    uint32_t bytes = frames * 4;
    out << "RIFF";
    putLe(out, 36 + bytes, 4);
    out << "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, 2, 2);
    putLe(out, 44100, 4);
    putLe(out, 44100 * 4, 4);
    putLe(out, 4, 2);
    putLe(out, 16, 2);
    out << "data";
    putLe(out, bytes, 4);
    for (uint32_t i = 0; i < bytes; ++i) out.put(0);
    return path;
}

}  // namespace

// A sound that ends between two frames frees its channel; when the next
// sound takes that channel before the frame, the ended one must still be
// reported, or the engine keeps it as playing for ever.
TEST(SdlAudioBackendTest, SoundEndedBeforeItsChannelIsTakenAgainIsReported) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<Hosts::SdlAudioBackend> backend(Hosts::SdlAudioBackend::open(error));
    if (!backend) GTEST_SKIP() << "no audio device: " << error;
    const std::string wave =
        writeWave(::testing::TempDir() + "sdl-audio-" + std::to_string(::getpid()) + ".wav", 441);
    float duration = 0.0f;
    ASSERT_TRUE(backend->load(wave, duration));

    ASSERT_TRUE(backend->start(1, wave, false, 1.0f));
    for (int i = 0; i < 500 && Mix_Playing(-1) > 0; ++i) ::usleep(10000);
    ASSERT_EQ(Mix_Playing(-1), 0);
    ASSERT_TRUE(backend->start(2, wave, false, 1.0f));

    std::vector<int> finished;
    backend->update(0.0f, finished);
    EXPECT_EQ(finished, std::vector<int>{1});
    ::unlink(wave.c_str());
}

TEST(SdlAudioBackendTest, EndedSoundsAreReportedOnceStoppedAndPausedOnesNot) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<Hosts::SdlAudioBackend> backend(Hosts::SdlAudioBackend::open(error));
    if (!backend) GTEST_SKIP() << "no audio device: " << error;
    const std::string base = ::testing::TempDir() + "sdl-audio-" + std::to_string(::getpid());
    const std::string shortWave = writeWave(base + "-short.wav", 441);
    const std::string longWave = writeWave(base + "-long.wav", 44100 * 5);

    ASSERT_TRUE(backend->start(1, longWave, false, 1.0f));
    ASSERT_TRUE(backend->start(2, longWave, false, 1.0f));
    ASSERT_TRUE(backend->start(3, shortWave, false, 1.0f));
    backend->pause(1);
    backend->stop(2);
    std::vector<int> finished;
    for (int i = 0; i < 500 && finished.empty(); ++i) {
        ::usleep(10000);
        backend->update(0.01f, finished);
    }
    EXPECT_EQ(finished, std::vector<int>{3});
    finished.clear();
    backend->update(0.01f, finished);
    EXPECT_TRUE(finished.empty());
    backend->stop(1);
    ::unlink(shortWave.c_str());
    ::unlink(longWave.c_str());
}

// Without a request every real driver is tried in SDL's order, never the
// ones that play into nothing or into a file; a request is tried alone.
TEST(SdlAudioBackendTest, DriversAreTriedInTurnOrTheRequestedOneAlone) {
    const std::vector<std::string> available = {"pipewire", "pulseaudio", "alsa", "dsp", "disk", "dummy"};
    struct Case {
        const char* requested;
        std::vector<std::string> tried;
    };
    const Case cases[] = {
        {"", {"pipewire", "pulseaudio", "alsa", "dsp"}},
        {"alsa", {"alsa"}},
        {"dummy", {"dummy"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hosts::SdlAudioBackend::driversToTry(c.requested, available), c.tried) << c.requested;
    }
    EXPECT_TRUE(Hosts::SdlAudioBackend::driversToTry("", {"disk", "dummy"}).empty());
}

// The driver in use is named; a driver that does not exist ends in no sound
// with its name and SDL's reason, and the next open still works.
TEST(SdlAudioBackendTest, OpenNamesTheDriverItUsesOrWhatEachOneSaid) {
    std::string error;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(Hosts::SdlAudioBackend::open(error), nullptr);
    EXPECT_NE(error.find("no-such-driver: "), std::string::npos) << error;

    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<Hosts::SdlAudioBackend> backend(Hosts::SdlAudioBackend::open(error));
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(backend->getDriverName(), "dummy");
}
