// The mixer as a listener would judge it: what is heard, how loud at most, and what gives way
// when too much plays at once.
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioBus;
using engine::Mixer;
using engine::PlayOptions;
using engine::SoundClip;

// Drives the mixer by hand with no audio device: the tests play square-wave clips, draw samples
// through Render where time has to pass, and judge the result by its peak and by the names still
// playing. Drawing samples is what moves time on, so a clip reaches its end only once enough of
// them have been mixed. Clip and the mixers share this one rate, so a second means the same number
// of samples to both.
constexpr int kRate = 48000;

std::shared_ptr<const SoundClip> Clip(const std::string& name, float seconds, float level) {
    SoundClip clip;
    clip.name = name;
    clip.sampleRate = kRate;
    // The cast drops a fraction of a sample; 0.2 s gives about 9600 samples.
    clip.samples.resize(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < clip.samples.size(); ++i)  // 500 Hz square: every sample at full level
        clip.samples[i] = (i / 48) % 2 ? level : -level;
    return std::make_shared<const SoundClip>(std::move(clip));
}

// Mixes the whole span in one call, so the mixer's voices and limiter carry on from here into the
// next Render.
std::vector<float> Render(Mixer& mixer, float seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    mixer.Mix(out);
    return out;
}

// Takes absolute values because the square wave swings equally far below zero; an empty buffer
// gives 0.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (const float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST(Mixer, AThousandSoundsInOneFrameStayWithinTheVoiceLimitAndTheCeiling) {
    Mixer mixer(kRate);
    const auto same = Clip("absorb", 0.2f, 1);
    // Forty different names, so the limit per clip cannot by itself keep the total down and the
    // overall voice limit has to act.
    std::vector<std::shared_ptr<const SoundClip>> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(Clip("prop" + std::to_string(i), 0.3f, 1));
    for (int i = 0; i < 1000; ++i) {
        mixer.Play(same);
        mixer.Play(many[static_cast<size_t>(i) % many.size()]);
    }
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kDefaultVoices);
    const auto playing = mixer.Playing(AudioBus::Sound);
    // The clip was asked for 1000 times, yet the count of its name must stay within the limit per
    // clip.
    EXPECT_LE(std::count(playing.begin(), playing.end(), "absorb"), Mixer::kVoicesPerClip);

    // 0.5 s outlasts the longest clip here, 0.3 s, which is why no voice may be left afterwards.
    const std::vector<float> out = Render(mixer, 0.5f);
    EXPECT_LE(Peak(out), Mixer::kCeiling) << "the limiter lets nothing past its ceiling";
    EXPECT_GT(Peak(out), 0.5f) << "and it is still loud";
    for (const float sample : out)
        ASSERT_TRUE(std::isfinite(sample));
    EXPECT_EQ(mixer.ActiveVoices(), 0) << "every voice ended with its clip";
}

TEST(Mixer, AQuietSoundPassesTheLimiterUnchanged) {
    Mixer mixer(kRate);
    mixer.Play(Clip("click", 0.1f, 0.5f), {.gain = 0.5f});
    const std::vector<float> out = Render(mixer, 0.05f);
    // Clip level 0.5 times play gain 0.5 is 0.25, then the master gain; any limiting would pull
    // the peak below that product.
    EXPECT_NEAR(Peak(out), 0.5f * 0.5f * Mixer::kMasterGain, 1e-4f);
}

TEST(Mixer, TheLimiterComesBackAfterALoudMoment) {
    Mixer mixer(kRate);
    for (int i = 0; i < 20; ++i)
        mixer.Play(Clip("loud" + std::to_string(i), 0.1f, 1));
    // Runs the 0.1 s bursts to their end, so whatever still holds the level down later is the
    // limiter and not a loud voice.
    Render(mixer, 0.2f);
    mixer.Play(Clip("quiet", 1, 0.2f));
    const std::vector<float> out = Render(mixer, 1);
    // Only the last 0.1 s, 4800 samples, is judged, which leaves the limiter 0.9 s to recover.
    const std::vector<float> tail(out.end() - kRate / 10, out.end());
    EXPECT_NEAR(Peak(tail), 0.2f * Mixer::kMasterGain, 1e-3f) << "full level again well after the burst";
}

TEST(Mixer, NewSoundsTakeTheOldestSoundsVoiceButNeverTheMusics) {
    // With three voices, the tune, a and b fill the mixer. The tune is the oldest, but c has to
    // take the voice of a.
    Mixer mixer(kRate, 3);
    mixer.Play(Clip("tune", 1, 0.1f), {.loop = true, .bus = AudioBus::Music});
    mixer.Play(Clip("a", 1, 0.1f));
    mixer.Play(Clip("b", 1, 0.1f));
    mixer.Play(Clip("c", 1, 0.1f));
    EXPECT_EQ(mixer.Playing(AudioBus::Music), std::vector<std::string>{"tune"});
    EXPECT_EQ(mixer.Playing(AudioBus::Sound), (std::vector<std::string>{"b", "c"}));
}

TEST(Mixer, RateShortensTheSoundAndLoopsGoOn) {
    Mixer mixer(kRate);
    mixer.Play(Clip("up", 0.2f, 0.1f), {.rate = 2});
    mixer.Play(Clip("tune", 0.05f, 0.1f), {.loop = true, .bus = AudioBus::Music});
    // At 0.09 s the sped-up clip has 0.01 s left, while the 0.05 s tune has already passed its end
    // once.
    Render(mixer, 0.09f);
    EXPECT_EQ(mixer.Playing(AudioBus::Sound), std::vector<std::string>{"up"});
    Render(mixer, 0.02f);
    EXPECT_TRUE(mixer.Playing(AudioBus::Sound).empty()) << "0.2 s at double speed lasts 0.1 s";
    EXPECT_EQ(mixer.Playing(AudioBus::Music), std::vector<std::string>{"tune"}) << "a loop has no end";
}

TEST(Mixer, MutedBuses) {
    Mixer mixer(kRate);
    mixer.Play(Clip("tune", 1, 0.3f), {.loop = true, .bus = AudioBus::Music});
    mixer.Play(Clip("whoosh", 1, 0.3f));
    mixer.SetMuted(AudioBus::Sound, true);
    EXPECT_TRUE(mixer.Playing(AudioBus::Sound).empty()) << "muting sound silences what plays";
    mixer.Play(Clip("pop", 1, 0.3f));
    EXPECT_TRUE(mixer.Playing(AudioBus::Sound).empty()) << "and drops new sounds";

    mixer.SetMuted(AudioBus::Music, true);
    // Exactly zero is expected: the sound voice is gone and the muted music must add nothing at
    // all.
    EXPECT_EQ(Peak(Render(mixer, 0.1f)), 0.f);
    EXPECT_EQ(mixer.Playing(AudioBus::Music), std::vector<std::string>{"tune"}) << "muted music keeps its place";
    mixer.SetMuted(AudioBus::Music, false);
    EXPECT_GT(Peak(Render(mixer, 0.1f)), 0.1f);
}

TEST(Mixer, RefusesWhatCannotPlay) {
    Mixer mixer(kRate);
    mixer.Play(nullptr);
    mixer.Play(std::make_shared<const SoundClip>());
    mixer.Play(Clip("x", 0.1f, 0.1f), {.rate = 0});
    // NaN compares false with everything, so a plain "rate <= 0" test would let it through.
    mixer.Play(Clip("x", 0.1f, 0.1f), {.rate = std::nanf("")});
    mixer.Play(Clip("x", 0.1f, 0.1f), {.gain = -1});
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

}  // namespace
