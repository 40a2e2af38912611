/*
 * Finds the loudest channel of each frame and scales all its channels by one gain, keeping their
 * balance; that gain carries over between calls, so blocks must come in order.
 */
#include "Engine/Audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Limiter::Limiter(float makeUpGain, float ceiling, int sampleRate, float releaseSeconds)
    : mMakeUpGain(makeUpGain),
      mCeiling(ceiling),
      // About two thirds of the way back to full gain per release time.
      mReleaseStep(1.0f -
                   std::exp(-1.0f / (std::max(releaseSeconds, 0.001f) * static_cast<float>(sampleRate)))) {}

float Limiter::gainFor(float peak) {
    float gain = mGain + (1.0f - mGain) * mReleaseStep;
    // With a ceiling of 0.9, a peak of 1.5 at gain 1 gives 0.6; silence fails the test, so zero
    // never divides.
    if (peak * gain > mCeiling) gain = mCeiling / peak;
    mGain = gain;
    // The peak already includes the make-up gain, but the caller scales raw samples, so it is
    // multiplied in here.
    return gain * mMakeUpGain;
}

void Limiter::process(int16_t* samples, size_t frames, int channels) {
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * static_cast<size_t>(channels);
        int loudest = 0;
        for (int c = 0; c < channels; ++c) loudest = std::max(loudest, std::abs(static_cast<int>(frame[c])));
        const float gain = gainFor(static_cast<float>(loudest) * mMakeUpGain / 32768.0f);
        for (int c = 0; c < channels; ++c) {
            const long value = std::lround(static_cast<float>(frame[c]) * gain);
            frame[c] = static_cast<int16_t>(std::clamp(value, -32767L, 32767L));
        }
    }
}

}  // namespace Engine
