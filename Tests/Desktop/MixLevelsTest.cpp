// The game's sounds as the desktop mixes them, recorded through SDL's disk
// driver: no sample reaches full scale, whether music plays alone, the
// loudest effects start together, or both, or a burst of every effect at
// once over the music (a scripted run starts them faster than real time).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Hosts/Desktop/SdlAudioBackend.h"

namespace {

const std::string SOUNDS = std::string(BRINDLEMOOR_RESOURCES_DIR) + "/Sounds/ogg/";
constexpr int BYTES_PER_SECOND = 44100 * 2 * 2;

const char* const MUSIC[] = {"bgm_main.ogg", "bgm_play.ogg"};
const char* const EFFECTS[] = {"se_attack.ogg", "se_boost.ogg",     "se_coin.ogg",
                               "se_damage.ogg", "se_jump.ogg",      "se_land.ogg",
                               "se_scene.ogg",  "se_speeddown.ogg", "se_speedup.ogg"};

struct Levels {
    int peak = 0;
    long fullScale = 0;
};

Levels measure(const int16_t* samples, size_t count) {
    Levels levels;
    for (size_t i = 0; i < count; ++i) {
        int s = samples[i];
        levels.peak = std::max(levels.peak, std::abs(s));
        if (s >= 32767 || s <= -32767) ++levels.fullScale;
    }
    return levels;
}

long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

class MixLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mFile = ::testing::TempDir() + "mix-" + std::to_string(::getpid()) + ".raw";
        ::unlink(mFile.c_str());
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", mFile.c_str(), 1);
        // As fast as the mixer goes, not in real time.
        ::setenv("SDL_DISKAUDIODELAY", "0", 1);
        std::string error;
        mBackend.reset(Hosts::SdlAudioBackend::open(error));
        if (!mBackend) GTEST_SKIP() << "no disk audio: " << error;
    }
    void TearDown() override {
        mBackend.reset();
        ::unlink(mFile.c_str());
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
    }

    // Starts the sounds in the same mixer pass, as many effects in one frame.
    void startTogether(const std::vector<std::string>& files, bool loop) {
        SDL_LockAudio();
        for (const std::string& file : files) mBackend->start(++mNextId, SOUNDS + file, loop, 1.0f);
        SDL_UnlockAudio();
    }
    void waitFor(long bytes) {
        for (int i = 0; i < 20000 && fileSize(mFile) < bytes; ++i) ::usleep(500);
    }

    // Music (if any) from the start, the effects in bursts every interval of
    // the recording; what the output held over the given seconds.
    Levels record(const std::vector<std::string>& music, const std::vector<std::string>& effects, int bursts,
                  double seconds) {
        const long start = fileSize(mFile);
        startTogether(music, true);
        const long length = static_cast<long>(seconds * BYTES_PER_SECOND);
        for (int b = 0; b < bursts; ++b) {
            waitFor(start + length * b / bursts);
            startTogether(effects, false);
        }
        waitFor(start + length);
        mBackend.reset();
        std::ifstream in(mFile, std::ios::binary);
        in.seekg(start);
        std::vector<int16_t> samples(static_cast<size_t>(length / 2));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        samples.resize(static_cast<size_t>(in.gcount() / 2));
        EXPECT_GE(samples.size() * 2, static_cast<size_t>(length * 9 / 10)) << "the recording fell short";
        return measure(samples.data(), samples.size());
    }

    std::string mFile;
    std::unique_ptr<Hosts::SdlAudioBackend> mBackend;
    int mNextId = 0;
};

std::vector<std::string> repeat(const std::vector<std::string>& files, int times) {
    std::vector<std::string> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), files.begin(), files.end());
    return all;
}

}  // namespace

// Each file of the package keeps to its share of the output: music and the
// loudest effect together stay below full scale however they fall.
TEST_F(MixLevelsTest, EachSoundKeepsToItsShareOfTheOutput) {
    int loudestMusic = 0;
    int loudestEffect = 0;
    for (const char* name : MUSIC) {
        Mix_Chunk* chunk = Mix_LoadWAV((SOUNDS + name).c_str());
        ASSERT_NE(chunk, nullptr) << name;
        Levels levels = measure(reinterpret_cast<const int16_t*>(chunk->abuf), chunk->alen / 2);
        std::cout << name << ": peak " << levels.peak << std::endl;
        EXPECT_LE(levels.peak, 32767 * 40 / 100) << name;
        loudestMusic = std::max(loudestMusic, levels.peak);
        Mix_FreeChunk(chunk);
    }
    for (const char* name : EFFECTS) {
        Mix_Chunk* chunk = Mix_LoadWAV((SOUNDS + name).c_str());
        ASSERT_NE(chunk, nullptr) << name;
        Levels levels = measure(reinterpret_cast<const int16_t*>(chunk->abuf), chunk->alen / 2);
        std::cout << name << ": peak " << levels.peak << std::endl;
        EXPECT_LE(levels.peak, 32767 * 55 / 100) << name;
        loudestEffect = std::max(loudestEffect, levels.peak);
        Mix_FreeChunk(chunk);
    }
    EXPECT_LT(loudestMusic + loudestEffect, 32767 * 95 / 100);
}

TEST_F(MixLevelsTest, NoSampleReachesFullScale) {
    const std::vector<std::string> loudest = {"se_attack.ogg", "se_damage.ogg", "se_boost.ogg"};
    const std::vector<std::string> every(std::begin(EFFECTS), std::end(EFFECTS));
    struct Case {
        const char* what;
        std::vector<std::string> music;
        std::vector<std::string> effects;
        int bursts;
        double seconds;
    };
    // The pieces loop in under 35 seconds.
    const Case cases[] = {
        {"title music alone", {"bgm_main.ogg"}, {}, 0, 36.0},
        {"run music alone", {"bgm_play.ogg"}, {}, 0, 27.0},
        {"the loudest effects together", {}, loudest, 4, 2.0},
        {"run music and the loudest effects", {"bgm_play.ogg"}, loudest, 50, 27.0},
        {"every effect three times in one frame over the music",
         {"bgm_play.ogg"},
         repeat(every, 3),
         20,
         10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!mBackend) {
            std::string error;
            mBackend.reset(Hosts::SdlAudioBackend::open(error));
            ASSERT_TRUE(mBackend) << error;
        }
        Levels levels = record(c.music, c.effects, c.bursts, c.seconds);
        std::cout << c.what << ": peak " << levels.peak << ", full-scale samples " << levels.fullScale
                  << std::endl;
        EXPECT_EQ(levels.fullScale, 0);
        EXPECT_GT(levels.peak, 1000) << "nothing was heard";
    }
}
