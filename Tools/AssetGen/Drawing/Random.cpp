/*
 * Turns a 64-bit seed into a repeatable stream of numbers; the float and integer helpers draw
 * through next(), so the order of calls decides each result.
 */
#include "AssetGen/Drawing/Random.h"

namespace AssetGen {

Random::Random(uint64_t seed) : mState(seed ^ 0x9E3779B97F4A7C15ull) {}

uint32_t Random::next() {
    // splitmix64
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// The top 24 bits over 2^24 fit a float exactly, so the largest result stays below 1.
float Random::unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }

float Random::range(float min, float max) { return min + (max - min) * unit(); }

int Random::rangeInt(int min, int max) {
    if (max <= min) {
        // An empty or reversed range draws nothing.
        return min;
    }
    return min + static_cast<int>(next() % static_cast<uint32_t>(max - min + 1));
}

}  // namespace AssetGen
