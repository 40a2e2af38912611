#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine {

// The last stage of a mixer: the sounds are mixed quieter than they are
// (so that their sum has room in 16 bits), raised back by the make-up gain
// here, and held under a ceiling below full scale. The gain drops at once
// when a peak would pass the ceiling and comes back over the release time,
// so a burst of sounds that start together is heard loud but never clips.
class Limiter {
public:
    Limiter(float makeUpGain, float ceiling, int sampleRate, float releaseSeconds);

    // Interleaved 16-bit frames of the given number of channels, in place.
    void process(int16_t* samples, size_t frames, int channels);
    // The gain applied to the last frame, 1 when nothing was held down.
    float getGain() const { return mGain; }

private:
    // The gain of a frame whose loudest channel is peak (full scale 1.0) after the make-up gain.
    float gainFor(float peak);

    float mMakeUpGain;
    float mCeiling;
    float mReleaseStep;
    float mGain = 1.0f;
};

}  // namespace Engine
