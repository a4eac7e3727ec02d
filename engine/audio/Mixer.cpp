// Voice bookkeeping, resampling and the peak limiter.
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// Mixes by pulling one interpolated sample from each voice, scaling and summing them, and passing
// the sum through a limiter whose gain carries over between calls. Play fills the voice slots that
// Mix drains, and one mutex guards both. The private helpers take no lock themselves, so they must
// be called with it held.
constexpr float kReleaseSeconds = 0.08f;  // the limiter's gain comes back to 1 over about this

}  // namespace

// At 48 kHz releasePerSample is about 1/3840, so the gain's distance from its target shrinks to
// 1/e in 3840 samples, or 0.08 s.
Mixer::Mixer(int rate, int voicesAtMost)
    : sampleRate(rate > 0 ? rate : 48000),
      maxVoices(voicesAtMost > 0 ? voicesAtMost : 1),
      releasePerSample(1 - std::exp(-1.f / (kReleaseSeconds * static_cast<float>(sampleRate)))) {
    assert(rate > 0 && voicesAtMost > 0 && "a mixer needs a sample rate and at least one voice");
    // Voices are added only below maxVoices, so the vector never outgrows this reservation.
    voices.reserve(static_cast<size_t>(maxVoices));
}

// The slot returned may still hold a sounding voice; Play overwrites all its fields.
Mixer::Voice* Mixer::VoiceToReplace(const SoundClip& clip) {
    Voice* oldestOfClip = nullptr;
    int copies = 0;
    Voice* oldestSound = nullptr;
    for (Voice& voice : voices) {
        if (voice.clip.get() == &clip) {
            ++copies;
            if (!oldestOfClip || voice.order < oldestOfClip->order)
                oldestOfClip = &voice;
        }
        if (voice.bus == AudioBus::Sound && (!oldestSound || voice.order < oldestSound->order))
            oldestSound = &voice;
    }
    // Tested before the free slots: a fifth copy restarts the oldest one even when the mixer has
    // room.
    if (copies >= kVoicesPerClip)
        return oldestOfClip;
    if (static_cast<int>(voices.size()) < maxVoices)
        return &voices.emplace_back();
    return oldestSound;  // nullptr when music holds every voice: the sound is dropped
}

void Mixer::Play(std::shared_ptr<const SoundClip> clip, const PlayOptions& options) {
    // The negated comparisons also turn away NaN, which would pass a plain rate <= 0 test.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || !(options.rate > 0) || !(options.gain >= 0))
        return;
    const std::lock_guard lock(mutex);
    if (options.bus == AudioBus::Sound && soundMuted)
        return;
    Voice* voice = VoiceToReplace(*clip);
    if (!voice)
        return;
    // A 24000 Hz clip at rate 2 in a 48000 Hz mixer steps by 1. This must come before the move,
    // which empties clip.
    voice->step = static_cast<double>(options.rate) * clip->sampleRate / sampleRate;
    voice->clip = std::move(clip);
    voice->position = 0;
    voice->gain = options.gain;
    voice->loop = options.loop;
    voice->bus = options.bus;
    voice->order = nextOrder++;
}

void Mixer::StopBus(AudioBus bus) {
    const std::lock_guard lock(mutex);
    std::erase_if(voices, [bus](const Voice& voice) { return voice.bus == bus; });
}

void Mixer::SetMuted(AudioBus bus, bool muted) {
    const std::lock_guard lock(mutex);
    if (bus == AudioBus::Music) {
        musicMuted = muted;
        return;
    }
    soundMuted = muted;
    // These voices are erased, so unmuting does not bring them back.
    if (muted)
        std::erase_if(voices, [](const Voice& voice) { return voice.bus == AudioBus::Sound; });
}

bool Mixer::IsMuted(AudioBus bus) const {
    const std::lock_guard lock(mutex);
    return bus == AudioBus::Music ? musicMuted : soundMuted;
}

float Mixer::NextSample(Voice& voice, bool& ended) const {
    const std::vector<float>& samples = voice.clip->samples;
    const auto count = static_cast<double>(samples.size());
    // The end is noticed on the call after the last sample was read, which also keeps the index
    // below in range.
    if (voice.position >= count) {
        if (!voice.loop) {
            ended = true;
            return 0;
        }
        // Keeps the overshoot so the loop stays in time: 100.5 in a clip of 100 samples becomes
        // 0.5.
        voice.position = std::fmod(voice.position, count);
    }
    const auto index = static_cast<size_t>(voice.position);
    // Position 10.25 blends three quarters of sample 10 with a quarter of sample 11.
    const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
    // A loop's last sample leads into its first; a single shot's fades into silence.
    const float next = index + 1 < samples.size() ? samples[index + 1] : (voice.loop ? samples[0] : 0.f);
    voice.position += voice.step;
    return samples[index] + (next - samples[index]) * fraction;
}

float Mixer::Limit(float sum) {
    const float peak = std::abs(sum);
    // A peak of 1.78 asks for a gain of 0.5, which brings it to 0.89.
    const float wanted = peak > kCeiling ? kCeiling / peak : 1.f;
    // Down at once, so no sample passes the ceiling; up slowly, so the gain does not flutter.
    limiterGain = wanted < limiterGain ? wanted : limiterGain + (wanted - limiterGain) * releasePerSample;
    limiterGain = std::min(limiterGain, wanted);
    return std::clamp(sum * limiterGain, -kCeiling, kCeiling);
}

void Mixer::Mix(std::span<float> out) {
    const std::lock_guard lock(mutex);
    for (float& sample : out) {
        float sum = 0;
        bool anyEnded = false;
        for (Voice& voice : voices) {
            bool ended = false;
            const float value = NextSample(voice, ended) * voice.gain;
            if (ended) {
                // Only marked here, since erasing would invalidate the loop over voices; the sweep
                // follows once every voice has been read.
                voice.clip.reset();
                anyEnded = true;
            } else if (!(voice.bus == AudioBus::Music && musicMuted)) {
                sum += value;
            }
        }
        if (anyEnded)
            std::erase_if(voices, [](const Voice& voice) { return !voice.clip; });
        sample = Limit(sum * kMasterGain);
    }
}

int Mixer::ActiveVoices() const {
    const std::lock_guard lock(mutex);
    return static_cast<int>(voices.size());
}

std::vector<std::string> Mixer::Playing(AudioBus bus) const {
    const std::lock_guard lock(mutex);
    std::vector<const Voice*> sorted;
    for (const Voice& voice : voices)
        if (voice.bus == bus)
            sorted.push_back(&voice);
    // Slots are reused, so their order in the vector says nothing about age.
    std::sort(sorted.begin(), sorted.end(), [](const Voice* a, const Voice* b) { return a->order < b->order; });
    std::vector<std::string> names;
    for (const Voice* voice : sorted)
        names.push_back(voice->clip->name);
    return names;
}

}  // namespace engine
