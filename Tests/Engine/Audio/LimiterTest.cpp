#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Engine/Audio/Limiter.h"

namespace {

// A stereo square wave of the given amplitude.
std::vector<int16_t> square(int amplitude, size_t frames) {
    std::vector<int16_t> samples;
    for (size_t f = 0; f < frames; ++f) {
        int16_t value = static_cast<int16_t>((f / 50) % 2 == 0 ? amplitude : -amplitude);
        samples.push_back(value);
        samples.push_back(value);
    }
    return samples;
}

int peakOf(const std::vector<int16_t>& samples, size_t from) {
    int peak = 0;
    for (size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

}  // namespace

// A mix at a quarter of its level comes back at its level while it is
// quiet enough, and is held at the ceiling when it would pass it.
TEST(LimiterTest, RaisesQuietMixesAndHoldsLoudOnesUnderTheCeiling) {
    struct Case {
        int amplitude;
        int expectedPeak;
    };
    const Case cases[] = {
        {0, 0}, {2000, 8000}, {7000, 28000}, {8000, 29164}, {32767, 29164},
    };
    for (const Case& c : cases) {
        Engine::Limiter limiter(4.0f, 0.89f, 44100, 0.2f);
        std::vector<int16_t> samples = square(c.amplitude, 4410);
        limiter.process(samples.data(), samples.size() / 2, 2);
        EXPECT_NEAR(peakOf(samples, 0), c.expectedPeak, 2) << c.amplitude;
    }
}

// After a loud burst the gain comes back over the release time, not at once.
TEST(LimiterTest, GainComesBackAfterABurst) {
    Engine::Limiter limiter(4.0f, 0.89f, 44100, 0.2f);
    std::vector<int16_t> loud = square(32767, 441);
    limiter.process(loud.data(), loud.size() / 2, 2);
    EXPECT_LT(limiter.getGain(), 0.25f);

    std::vector<int16_t> quiet = square(2000, 441);
    limiter.process(quiet.data(), quiet.size() / 2, 2);
    EXPECT_LT(limiter.getGain(), 0.5f) << "10 ms after the burst";
    std::vector<int16_t> later = square(2000, 44100);
    limiter.process(later.data(), later.size() / 2, 2);
    EXPECT_GT(limiter.getGain(), 0.99f) << "a second after the burst";
    EXPECT_NEAR(peakOf(later, later.size() - 200), 8000, 80);
}
