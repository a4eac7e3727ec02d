// Sums the playing voices into one mono stream. A voice plays a clip at a gain and a rate (the
// rate also raises the pitch), once or looped, on the sound or the music bus. Voices are limited
// (the oldest sound gives way; a clip already sounding several times restarts its oldest copy)
// and a peak limiter after the sum keeps the output within its ceiling whatever is playing, so
// a thousand absorbs in one frame never clip. Safe to call from the game's thread while the
// audio thread mixes.
#pragma once

#include "engine/audio/SoundClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioBus { Sound, Music };

struct PlayOptions {
    float gain = 1;  // linear, >= 0
    float rate = 1;  // playback speed and pitch, > 0; 2 is an octave up
    bool loop = false;
    AudioBus bus = AudioBus::Sound;
};

class Mixer {
public:
    static constexpr int kDefaultVoices = 24;
    static constexpr int kVoicesPerClip = 4;
    static constexpr float kCeiling = 0.89f;  // -1 dBFS: the limiter's output never passes it
    static constexpr float kMasterGain = 0.6f;

    explicit Mixer(int sampleRate = 48000, int maxVoices = kDefaultVoices);

    int SampleRate() const { return sampleRate; }
    int MaxVoices() const { return maxVoices; }

    // A muted sound bus drops new sounds and silences those playing; a muted music bus keeps its
    // loops running silently, so music comes back where it would be.
    void Play(std::shared_ptr<const SoundClip> clip, const PlayOptions& options = {});
    void StopBus(AudioBus bus);
    void SetMuted(AudioBus bus, bool muted);
    bool IsMuted(AudioBus bus) const;

    // Writes `out.size()` mono samples and advances every voice by as many.
    void Mix(std::span<float> out);

    int ActiveVoices() const;
    // Names of the clips playing on `bus`, oldest first.
    std::vector<std::string> Playing(AudioBus bus) const;

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        double position = 0;  // in the clip's samples
        double step = 1;      // clip samples per output sample
        float gain = 1;
        bool loop = false;
        AudioBus bus = AudioBus::Sound;
        std::uint64_t order = 0;  // when it started; lower is older
    };

    Voice* VoiceToReplace(const SoundClip& clip);
    float NextSample(Voice& voice, bool& ended) const;
    float Limit(float sum);

    const int sampleRate;
    const int maxVoices;
    mutable std::mutex mutex;
    std::vector<Voice> voices;
    std::uint64_t nextOrder = 1;
    bool soundMuted = false;
    bool musicMuted = false;
    float limiterGain = 1;
    float releasePerSample;  // how fast the limiter lets go again
};

}  // namespace engine
