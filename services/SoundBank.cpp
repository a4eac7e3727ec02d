// Sound recipes. Pitches are semitones from A4 (440 Hz); the tunes are short loops whose every
// note ends inside the loop, so they repeat without a seam.
#include "services/SoundBank.h"

#include "engine/audio/SoundBuilder.h"

#include <cmath>
#include <vector>

namespace {

using engine::Envelope;
using engine::SoundBuilder;
using engine::Wave;

float Note(float semitonesFromA4) {
    return 440.f * std::pow(2.f, semitonesFromA4 / 12.f);
}

engine::SoundClip Capture() {
    // Air rushing in: noise whose filter opens, over a rising hum.
    SoundBuilder sound("capture", 0.4f);
    sound.Noise(0, 0.4f, 350, 3000, 0.5f, {0.12f, 0, 0.2f});
    sound.Tone(Wave::Sine, 0, 0.4f, 220, 440, 0.25f, {0.1f, 0, 0.2f});
    return sound.Build();
}

engine::SoundClip Absorb() {
    SoundBuilder sound("absorb", 0.12f);
    sound.Tone(Wave::Sine, 0, 0.12f, 1100, 320, 0.8f, {0.002f, 0.035f, 0.02f});
    sound.Noise(0, 0.02f, 4000, 2000, 0.25f, {0.001f, 0.006f, 0.005f});
    return sound.Build();
}

engine::SoundClip LevelUp() {
    // A major chord rolled upwards, then held together.
    SoundBuilder sound("levelUp", 1.0f);
    const float notes[] = {Note(3), Note(7), Note(10), Note(15)};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const float start = 0.07f * static_cast<float>(i);
        sound.Tone(Wave::Triangle, start, 1.0f - start, notes[i], notes[i], 0.3f, {0.01f, 0.45f, 0.2f});
        sound.Tone(Wave::Sine, start, 1.0f - start, notes[i] * 2, notes[i] * 2, 0.08f, {0.01f, 0.25f, 0.2f});
    }
    return sound.Build();
}

engine::SoundClip SwallowYours() {
    // A deep gulp, then a bright bell: you won that one.
    SoundBuilder sound("swallowYours", 0.8f);
    sound.Tone(Wave::Sine, 0, 0.35f, 260, 70, 0.8f, {0.01f, 0.15f, 0.05f});
    sound.Noise(0, 0.35f, 200, 1200, 0.3f, {0.05f, 0.1f, 0.1f});
    sound.Tone(Wave::Triangle, 0.28f, 0.52f, Note(15), Note(15), 0.35f, {0.005f, 0.18f, 0.1f});
    sound.Tone(Wave::Sine, 0.28f, 0.52f, Note(22), Note(22), 0.15f, {0.005f, 0.12f, 0.1f});
    return sound.Build();
}

engine::SoundClip SwallowRival() {
    // Somebody else's gulp: darker, shorter, no bell.
    SoundBuilder sound("swallowRival", 0.45f);
    sound.Tone(Wave::Saw, 0, 0.45f, 150, 55, 0.45f, {0.01f, 0.18f, 0.1f});
    sound.Noise(0, 0.3f, 300, 150, 0.25f, {0.02f, 0.1f, 0.1f});
    return sound.Build();
}

engine::SoundClip Death() {
    // A falling minor line over a sinking sweep.
    SoundBuilder sound("death", 1.2f);
    const float notes[] = {Note(3), Note(-2), Note(-6), Note(-9)};  // C5 G4 Eb4 C4
    for (int i = 0; i < 4; ++i) {
        const float start = 0.16f * static_cast<float>(i);
        sound.Tone(Wave::Square, start, 0.3f + (i == 3 ? 0.5f : 0), notes[i], notes[i] * 0.98f, 0.22f,
                   {0.005f, 0.2f, 0.08f});
    }
    sound.Tone(Wave::Sine, 0, 1.2f, 400, 60, 0.4f, {0.02f, 0.5f, 0.3f});
    return sound.Build();
}

engine::SoundClip Return() {
    SoundBuilder sound("return", 0.7f);
    sound.Tone(Wave::Sine, 0, 0.7f, 280, 1100, 0.45f, {0.05f, 0.35f, 0.2f});
    sound.Noise(0, 0.6f, 600, 5000, 0.2f, {0.2f, 0, 0.3f});
    sound.Tone(Wave::Triangle, 0.45f, 0.25f, Note(19), Note(19), 0.25f, {0.005f, 0.08f, 0.1f});
    return sound.Build();
}

engine::SoundClip Revive() {
    // Rising major arpeggio with a shimmer: better than a plain return.
    SoundBuilder sound("revive", 0.9f);
    const float notes[] = {Note(-2), Note(3), Note(7), Note(10), Note(15)};  // G4 C5 E5 G5 C6
    for (int i = 0; i < 5; ++i) {
        const float start = 0.08f * static_cast<float>(i);
        sound.Tone(Wave::Triangle, start, 0.9f - start, notes[i], notes[i], 0.25f, {0.005f, 0.3f, 0.2f}, 6, 0.004f);
    }
    sound.Noise(0.3f, 0.6f, 3000, 8000, 0.08f, {0.1f, 0.2f, 0.2f});
    return sound.Build();
}

engine::SoundClip Click() {
    SoundBuilder sound("click", 0.05f);
    sound.Tone(Wave::Sine, 0, 0.05f, 1800, 1200, 0.5f, {0.001f, 0.012f, 0.01f});
    sound.Noise(0, 0.01f, 6000, 6000, 0.15f, {0.0005f, 0.003f, 0.003f});
    return sound.Build();
}

engine::SoundClip Countdown() {
    SoundBuilder sound("countdown", 0.15f);
    sound.Tone(Wave::Square, 0, 0.15f, Note(12), Note(12), 0.6f, {0.003f, 0.08f, 0.03f});  // A5
    return sound.Build();
}

engine::SoundClip CountdownGo() {
    SoundBuilder sound("countdownGo", 0.4f);
    sound.Tone(Wave::Square, 0, 0.4f, Note(24), Note(24), 0.35f, {0.003f, 0.2f, 0.1f});  // A6
    sound.Tone(Wave::Sine, 0, 0.4f, Note(12), Note(12), 0.2f, {0.003f, 0.2f, 0.1f});
    return sound.Build();
}

engine::SoundClip Results() {
    // A short fanfare that ends on a held chord.
    SoundBuilder sound("results", 1.8f);
    const float line[] = {Note(-2), Note(3), Note(7)};  // G4 C5 E5
    for (int i = 0; i < 3; ++i)
        sound.Tone(Wave::Triangle, 0.15f * static_cast<float>(i), 0.16f, line[i], line[i], 0.35f,
                   {0.005f, 0.1f, 0.03f});
    for (const float note : {Note(3), Note(7), Note(10), Note(15)})  // C major, held
        sound.Tone(Wave::Triangle, 0.45f, 1.35f, note, note, 0.22f, {0.01f, 0.7f, 0.4f}, 5, 0.003f);
    return sound.Build();
}

// One bar of a loop: a chord held as a pad and its root as a bass.
struct Bar {
    float root;                // semitones from A4
    std::vector<float> chord;  // semitones from A4
};

engine::SoundClip MusicMenu() {
    // Calm: A minor, F, C, G at 100 beats a minute, four beats a bar, pads and a slow arpeggio.
    const float beat = 0.6f;
    const std::vector<Bar> bars{{-24, {0, 3, 7}}, {-28, {-4, 0, 3}}, {-21, {-9, -5, -2}}, {-26, {-2, 2, 5}}};
    SoundBuilder sound("musicMenu", beat * 4 * static_cast<float>(bars.size()));
    for (size_t b = 0; b < bars.size(); ++b) {
        const float barStart = beat * 4 * static_cast<float>(b);
        sound.Tone(Wave::Triangle, barStart, beat * 4, Note(bars[b].root), Note(bars[b].root), 0.35f,
                   {0.02f, 1.5f, 0.2f});
        for (const float tone : bars[b].chord)
            sound.Tone(Wave::Sine, barStart, beat * 4, Note(tone), Note(tone), 0.12f, {0.3f, 0, 0.4f}, 4, 0.003f);
        for (int step = 0; step < 8; ++step) {
            const float tone = bars[b].chord[static_cast<size_t>(step) % bars[b].chord.size()] + 12;
            sound.Tone(Wave::Triangle, barStart + beat / 2 * static_cast<float>(step), beat / 2, Note(tone), Note(tone),
                       0.1f, {0.005f, 0.15f, 0.05f});
        }
    }
    return sound.Build();
}

engine::SoundClip MusicMatch() {
    // Driving: E minor, C, D, B minor at 140 beats a minute, eighth-note bass, hats, a lead stab.
    const float beat = 60.f / 140.f;
    const std::vector<Bar> bars{{-29, {-5, -2, 2}}, {-33, {-9, -5, -2}}, {-31, {-7, -3, 0}}, {-26, {-10, -7, -3}}};
    SoundBuilder sound("musicMatch", beat * 4 * static_cast<float>(bars.size()));
    for (size_t b = 0; b < bars.size(); ++b) {
        const float barStart = beat * 4 * static_cast<float>(b);
        for (int step = 0; step < 8; ++step) {
            const float at = barStart + beat / 2 * static_cast<float>(step);
            const float bass = Note(bars[b].root + (step % 4 == 3 ? 12 : 0));
            sound.Tone(Wave::Saw, at, beat / 2, bass, bass, 0.3f, {0.004f, 0.12f, 0.03f});
            sound.Noise(at, 0.05f, 7000, 7000, step % 2 ? 0.1f : 0.05f, {0.001f, 0.015f, 0.01f});
        }
        for (int kick = 0; kick < 4; ++kick)
            sound.Tone(Wave::Sine, barStart + beat * static_cast<float>(kick), 0.18f, 150, 45, 0.6f,
                       {0.002f, 0.06f, 0.03f});
        for (const float tone : bars[b].chord)
            sound.Tone(Wave::Square, barStart + beat * 1.5f, beat * 0.9f, Note(tone + 12), Note(tone + 12), 0.05f,
                       {0.005f, 0.15f, 0.05f});
    }
    return sound.Build();
}

}  // namespace

engine::SoundClip SoundBank::Render(GameSound sound) {
    switch (sound) {
        case GameSound::Capture:
            return Capture();
        case GameSound::Absorb:
            return Absorb();
        case GameSound::LevelUp:
            return LevelUp();
        case GameSound::SwallowYours:
            return SwallowYours();
        case GameSound::SwallowRival:
            return SwallowRival();
        case GameSound::Death:
            return Death();
        case GameSound::Return:
            return Return();
        case GameSound::Revive:
            return Revive();
        case GameSound::Click:
            return Click();
        case GameSound::Countdown:
            return Countdown();
        case GameSound::CountdownGo:
            return CountdownGo();
        case GameSound::Results:
            return Results();
        case GameSound::MusicMenu:
            return MusicMenu();
        case GameSound::MusicMatch:
            return MusicMatch();
    }
    return {};
}

const std::shared_ptr<const engine::SoundClip>& SoundBank::Get(GameSound sound) {
    static std::array<std::shared_ptr<const engine::SoundClip>, kAllGameSounds.size()> made;
    auto& clip = made[static_cast<size_t>(sound)];
    if (!clip)
        clip = std::make_shared<const engine::SoundClip>(Render(sound));
    return clip;
}
