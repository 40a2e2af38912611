#pragma once

#include <cstdint>
#include <vector>

namespace AssetGen {

// How one note sounds.
struct Voice {
    enum Wave { SINE, SQUARE, TRIANGLE, SAW };
    Wave wave = SQUARE;
    float volume = 0.3f;
    float attack = 0.005f;  // seconds of the linear rise
    float decay = 0.0f;     // exponential fall per second after the rise (0 = held)
    float release = 0.02f;  // seconds of the linear fade at the end
    float duty = 0.5f;      // square waves only
    float vibrato = 0.0f;   // depth in semitones
    float cutoff = 0.0f;    // one-pole low-pass in Hz (0 = none)
};

// A mono sample buffer that notes, sweeps and noise are mixed into. A looping
// buffer wraps what sounds past its end onto its start, so the piece loops
// without a seam.
class Synth {
public:
    Synth(int sampleRate, float seconds, bool isLoop);

    int getSampleRate() const { return mSampleRate; }
    float getSeconds() const;

    // A tone gliding from freq0 to freq1 (Hz) over its duration.
    void tone(float start, float duration, float freq0, float freq1, const Voice& voice);
    void note(float start, float duration, int midi, const Voice& voice);
    // Filtered noise; brightness 0..1 sets the low-pass, seed fixes the noise.
    void noise(float start, float duration, float volume, float brightness, float decay, uint32_t seed);
    void kick(float start, float volume);
    void snare(float start, float volume, uint32_t seed);
    void hat(float start, float volume, uint32_t seed);

    // Scales the whole buffer so that its loudest sample is the given peak.
    void normalize(float peak);
    const std::vector<float>& getSamples() const { return mSamples; }

    static float midiToHz(float midi);

private:
    void add(long index, float value);

    int mSampleRate;
    bool mIsLoop;
    std::vector<float> mSamples;
};

}  // namespace AssetGen
