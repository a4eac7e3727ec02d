// Oscillators, a one-pole low-pass and envelopes.
#include "engine/audio/SoundBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Adds tones and filtered noise, sample by sample, into a buffer whose length the constructor
// fixes. Both kinds of part take their pitch or filter corner from Slide and their loudness from
// Level, and whatever reaches past the buffer's end is cut off. Build comes last: it tames the
// peak and moves the clip out of the builder.
constexpr float kPeak = 0.9f;
constexpr double kTwoPi = 2 * std::numbers::pi;

float Oscillate(Wave wave, double phase) {  // phase in cycles
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * cycle));
        case Wave::Triangle:
            // Rises from -1 at phase 0 to 1 at half a cycle, then falls back.
            return static_cast<float>(cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle);
        case Wave::Square:
            return cycle < 0.5 ? 0.7f : -0.7f;  // as loud to the ear as the others
        case Wave::Saw:
            return static_cast<float>(2 * cycle - 1) * 0.8f;
    }
    return 0;
}

// Exponential slide: equal steps of time are equal musical steps.
float Slide(float from, float to, float fraction) {
    // A ratio needs two positive ends, so anything else slides linearly.
    if (from <= 0 || to <= 0)
        return from + (to - from) * fraction;
    // Halfway from 200 to 800 Hz this gives 400, one octave from each end, where a linear slide
    // gives 500.
    return from * std::pow(to / from, fraction);
}

}  // namespace

SoundBuilder::SoundBuilder(std::string name, float seconds, int sampleRate) {
    clip.name = std::move(name);
    clip.sampleRate = sampleRate > 0 ? sampleRate : 48000;
    clip.samples.assign(static_cast<size_t>(std::max(0.f, seconds) * static_cast<float>(clip.sampleRate)), 0.f);
}

size_t SoundBuilder::Index(float seconds) const {
    return static_cast<size_t>(std::max(0.f, seconds) * static_cast<float>(clip.sampleRate));
}

float SoundBuilder::Level(const Envelope& envelope, float t, float length) const {
    // Attack, decay and release multiply, so a part shorter than its attack and release together
    // never reaches full level.
    float level = envelope.attack > 0 ? std::min(1.f, t / envelope.attack) : 1.f;
    if (envelope.decay > 0 && t > envelope.attack)
        level *= std::exp(-(t - envelope.attack) / envelope.decay);
    const float left = length - t;
    if (envelope.release > 0 && left < envelope.release)
        level *= std::max(0.f, left / envelope.release);
    return level;
}

SoundBuilder& SoundBuilder::Tone(Wave wave, float start, float length, float fromHz, float toHz, float gain,
                                 Envelope envelope, float vibratoHz, float vibratoDepth) {
    const size_t first = Index(start);
    // A length of zero or less leaves the loop empty, so t / length never divides by zero.
    const size_t last = std::min(clip.samples.size(), Index(start + length));
    const double dt = 1.0 / clip.sampleRate;
    double phase = 0;
    for (size_t i = first; i < last; ++i) {
        const float t = static_cast<float>(static_cast<double>(i - first) * dt);
        float hz = Slide(fromHz, toHz, t / length);
        if (vibratoHz > 0)
            hz *= 1 + vibratoDepth * static_cast<float>(std::sin(kTwoPi * vibratoHz * t));
        clip.samples[i] += Oscillate(wave, phase) * gain * Level(envelope, t, length);
        // Phase is accumulated rather than computed as hz * t, which would make the wave jump as
        // the pitch slides.
        phase += hz * dt;
    }
    return *this;
}

SoundBuilder& SoundBuilder::Noise(float start, float length, float fromHz, float toHz, float gain, Envelope envelope) {
    const size_t first = Index(start);
    const size_t last = std::min(clip.samples.size(), Index(start + length));
    const float dt = 1.f / static_cast<float>(clip.sampleRate);
    float filtered = 0;
    for (size_t i = first; i < last; ++i) {
        const float t = static_cast<float>(i - first) * dt;
        // The state runs on from one Noise call to the next, so layered parts differ; unsigned
        // overflow wraps by design.
        noiseState = noiseState * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and map to -1 up to just below 1.
        const float white = static_cast<float>(noiseState >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        const float corner = Slide(fromHz, toHz, t / length);
        // At 48 kHz a 1000 Hz corner gives about 0.12: each step covers that share of the gap to
        // the new noise value.
        const float alpha = 1 - std::exp(-static_cast<float>(kTwoPi) * corner * dt);
        filtered += (white - filtered) * alpha;
        // A low corner passes little of the noise's level: lift it back to about the same loudness.
        const float lift = std::min(4.f, std::sqrt(static_cast<float>(clip.sampleRate) / (4 * corner)));
        // At 48 kHz the lift is 1 for a 12000 Hz corner and reaches its cap of 4 at 750 Hz.
        clip.samples[i] += filtered * lift * gain * Level(envelope, t, length);
    }
    return *this;
}

SoundClip SoundBuilder::Build() {
    float peak = 0;
    for (const float sample : clip.samples)
        peak = std::max(peak, std::abs(sample));
    // A peak of 1.8 halves every sample, which keeps the balance between parts.
    if (peak > kPeak)
        for (float& sample : clip.samples)
            sample *= kPeak / peak;
    return std::move(clip);
}

}  // namespace engine
