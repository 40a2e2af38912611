#pragma once

#include <cstdint>
#include <ctime>
#include <random>
#include <string>

namespace Library {

// Random numbers, the local date and number formatting used all over the game.
class Utility {
public:
    // Uniform integer in [min, max]; the engine is seeded from the random
    // device on the first call.
    static int getRandom(int min, int max);
    // Uniform integer in [min, max] (min <= max) from the engine, drawn the
    // same way on every platform.
    static int drawUniform(std::mt19937& engine, int min, int max);

    // The draws of one run come from an engine of their own, seeded once
    // when the run starts: nothing else the game draws moves them, so the
    // run's seed alone gives its stages again.
    static uint32_t drawRunSeed();
    // Uniform integer in [min, max] from the run's engine: the one a
    // RunEngineScope lends, else a shared one that seedForTesting seeds.
    static int getRunRandom(int min, int max);

    // While it lives, the run draws come from the given engine.
    class RunEngineScope {
    public:
        explicit RunEngineScope(std::mt19937& engine);
        ~RunEngineScope();
        RunEngineScope(const RunEngineScope&) = delete;
        RunEngineScope& operator=(const RunEngineScope&) = delete;

    private:
        std::mt19937* mpSaved;
    };
    static void getDate(tm* date);
    // Decimal text of the value, with ',' every three digits when asked.
    static std::string itoa(long long value, bool isSeparator);

    // Seeds the engine with a fixed value and marks it seeded; the next run
    // takes the same value as its seed (and the run's engine is seeded with
    // it at once, for tests that build stages without a run). Only the
    // hosts' --seed option and tests call this.
    static void seedForTesting(unsigned int seed);

private:
    static std::mt19937 mRandomEngine;
    static bool mIsRandomEngineInited;
    static std::mt19937 mRunEngine;
    static std::mt19937* mpRunEngine;
    static bool mHasPinnedRunSeed;
    static uint32_t mPinnedRunSeed;
};

}  // namespace Library
