// Makes a sound in code from tones and filtered noise laid on a timeline, for games that ship no
// sound files. Every part has its own start, length, pitch slide and envelope; parts add up.
#pragma once

#include "engine/audio/SoundClip.h"

#include <cstdint>
#include <string>

namespace engine {

enum class Wave { Sine, Triangle, Square, Saw };

struct Envelope {
    float attack = 0.005f;  // seconds to full level, > 0 avoids a click
    float decay = 0;        // seconds for the level to fall to 1/e after the attack; 0 holds it
    float release = 0.02f;  // seconds of fade at the end of the part
};

class SoundBuilder {
public:
    SoundBuilder(std::string name, float seconds, int sampleRate = 48000);

    // A tone from `start` for `length` seconds whose pitch slides exponentially from `fromHz` to
    // `toHz`; `vibratoHz` and `vibratoDepth` (a fraction of the pitch) wobble it.
    SoundBuilder& Tone(Wave wave, float start, float length, float fromHz, float toHz, float gain,
                       Envelope envelope = {}, float vibratoHz = 0, float vibratoDepth = 0);
    // White noise through a low-pass filter whose corner slides from `fromHz` to `toHz`.
    SoundBuilder& Noise(float start, float length, float fromHz, float toHz, float gain, Envelope envelope = {});

    // The finished clip; scaled down only if its peak would pass 0.9.
    SoundClip Build();

private:
    float Level(const Envelope& envelope, float t, float length) const;
    size_t Index(float seconds) const;

    SoundClip clip;
    std::uint32_t noiseState = 0x9e3779b9u;  // the same noise on every run
};

}  // namespace engine
