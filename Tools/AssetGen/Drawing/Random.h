#pragma once

#include <cstdint>

namespace AssetGen {

// A small seeded generator, so that the package comes out the same on every
// machine and standard library (the standard distributions differ between them).
class Random {
public:
    explicit Random(uint64_t seed);

    uint32_t next();
    // Uniform float in [0, 1).
    float unit();
    // Uniform float in [min, max).
    float range(float min, float max);
    // Uniform integer in [min, max].
    int rangeInt(int min, int max);

private:
    uint64_t mState;
};

}  // namespace AssetGen
