/*
 * Builds sounds by adding samples into one mono buffer. tone and noise each make a wave or random
 * value, filter it, shape it with an envelope and pass it to add, which places it in the buffer;
 * note, kick, snare and hat are settings of these two. Sounds mix by plain addition with no limit
 * on the sum, so normalize belongs after the last of them.
 */
#include "AssetGen/Sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace AssetGen {

namespace {

const float PI = 3.14159265358979f;

float oscillate(Voice::Wave wave, float phase, float duty) {
    float p = phase - std::floor(phase);
    switch (wave) {
        case Voice::SINE:
            return std::sin(2.0f * PI * p);
        case Voice::SQUARE:
            return p < duty ? 1.0f : -1.0f;
        case Voice::TRIANGLE:
            return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case Voice::SAW:
            return 2.0f * p - 1.0f;
    }
    return 0.0f;
}

uint32_t xorshift(uint32_t* state) {
    uint32_t x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    return x;
}

}  // namespace

Synth::Synth(int sampleRate, float seconds, bool isLoop)
    : mSampleRate(sampleRate),
      mIsLoop(isLoop),
      mSamples(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0f) {}

float Synth::getSeconds() const { return static_cast<float>(mSamples.size()) / mSampleRate; }

float Synth::midiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

void Synth::add(long index, float value) {
    long size = static_cast<long>(mSamples.size());
    if (mIsLoop) {
        // In C++ the remainder of a negative index is negative or zero, hence the second step:
        // with size 100, index -1 gives 99 and 103 gives 3.
        index = ((index % size) + size) % size;
    } else if (index < 0 || index >= size) {
        return;
    }
    mSamples[static_cast<size_t>(index)] += value;
}

void Synth::tone(float start, float duration, float freq0, float freq1, const Voice& voice) {
    long first = std::lround(start * mSampleRate);
    long count = std::lround(duration * mSampleRate);
    float phase = 0.0f;
    float filtered = 0.0f;
    float alpha = 1.0f;
    if (voice.cutoff > 0.0f) {
        float rc = 1.0f / (2.0f * PI * voice.cutoff);
        float dt = 1.0f / mSampleRate;
        // The share of the gap to the input that the filter closes per sample: a 3500 Hz cutoff at
        // 44100 Hz gives about 0.33. Left at 1, the filter passes the wave unchanged.
        alpha = dt / (rc + dt);
    }
    for (long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / mSampleRate;
        float k = duration > 0.0f ? t / duration : 0.0f;
        // Equal times cover equal musical intervals: a glide from 150 to 45 Hz passes about 82 Hz
        // halfway. Both frequencies must be above zero.
        float freq = freq0 * std::pow(freq1 / freq0, k);
        if (voice.vibrato > 0.0f) {
            freq *= std::pow(2.0f, voice.vibrato / 12.0f * std::sin(2.0f * PI * 6.0f * t));
        }
        // Adding up small steps keeps the phase continuous while the frequency changes.
        phase += freq / mSampleRate;
        float env = 1.0f;
        if (t < voice.attack) {
            env = t / voice.attack;
        } else if (voice.decay > 0.0f) {
            // Measured from the end of the attack, so the level falls from 1 without a jump.
            env = std::exp(-voice.decay * (t - voice.attack));
        }
        float left = duration - t;
        if (left < voice.release) {
            env *= std::max(0.0f, left / voice.release);
        }
        float v = oscillate(voice.wave, phase, voice.duty);
        filtered += alpha * (v - filtered);
        add(first + i, filtered * env * voice.volume);
    }
}

void Synth::note(float start, float duration, int midi, const Voice& voice) {
    float f = midiToHz(static_cast<float>(midi));
    tone(start, duration, f, f, voice);
}

void Synth::noise(float start, float duration, float volume, float brightness, float decay, uint32_t seed) {
    long first = std::lround(start * mSampleRate);
    long count = std::lround(duration * mSampleRate);
    // xorshift never leaves a state of zero; the added 1 keeps seed 0 from starting there.
    uint32_t state = seed * 2654435761u + 1u;
    float filtered = 0.0f;
    float alpha = std::clamp(brightness, 0.01f, 1.0f);
    for (long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / mSampleRate;
        float white = static_cast<float>(xorshift(&state) & 0xFFFF) / 32767.5f - 1.0f;
        filtered += alpha * (white - filtered);
        float env = std::exp(-decay * t);
        float left = duration - t;
        // A fade over the last 0.01 s keeps the noise from ending in a click.
        if (left < 0.01f) {
            env *= left / 0.01f;
        }
        add(first + i, filtered * env * volume);
    }
}

void Synth::kick(float start, float volume) {
    Voice v;
    v.wave = Voice::SINE;
    v.volume = volume;
    v.attack = 0.002f;
    v.decay = 18.0f;
    v.release = 0.03f;
    tone(start, 0.22f, 150.0f, 45.0f, v);
}

void Synth::snare(float start, float volume, uint32_t seed) {
    noise(start, 0.18f, volume, 0.6f, 22.0f, seed);
    Voice v;
    v.wave = Voice::TRIANGLE;
    v.volume = volume * 0.5f;
    v.decay = 30.0f;
    tone(start, 0.1f, 220.0f, 160.0f, v);
}

void Synth::hat(float start, float volume, uint32_t seed) { noise(start, 0.05f, volume, 1.0f, 70.0f, seed); }

void Synth::normalize(float peak) {
    float loudest = 0.0f;
    for (float s : mSamples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (loudest <= 0.0f) {
        return;
    }
    float k = peak / loudest;
    for (float& s : mSamples) {
        s *= k;
    }
}

}  // namespace AssetGen
