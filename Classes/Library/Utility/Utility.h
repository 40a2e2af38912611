#pragma once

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
    static void getDate(tm* date);
    // Decimal text of the value, with ',' every three digits when asked.
    static std::string itoa(long long value, bool isSeparator);

    // Seeds the engine with a fixed value and marks it seeded. Only the
    // headless host's --seed option and tests call this.
    static void seedForTesting(unsigned int seed);

private:
    static std::mt19937 mRandomEngine;
    static bool mIsRandomEngineInited;
};

}  // namespace Library
