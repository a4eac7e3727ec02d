// Levels of the game's sounds relative to each other.
#include "services/GameAudio.h"

#include "engine/audio/AudioSystem.h"
#include "services/SoundBank.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a sound into a mixer call: the clip comes from SoundBank, the level from the switch here,
// and IsMusic decides both bus and looping. PlayMusic clears the music bus when the tune changes,
// then starts the new one through Play.
float Gain(GameSound sound) {
    switch (sound) {
        case GameSound::Capture:
            return 0.35f;  // the commonest sound: it must not tire
        case GameSound::Absorb:
            return 0.45f;
        case GameSound::Click:
            return 0.5f;
        case GameSound::SwallowRival:
            return 0.5f;  // somebody else's, further away
        case GameSound::MusicMenu:
        case GameSound::MusicMatch:
            return 0.35f;
        default:
            return 0.8f;
    }
}

}  // namespace

float GameAudio::CaptureRate(float propLevel) {
    // Level 4 gives 6 semitones, a rate of about 1.41; from level 7 the clamp holds it at 2.
    const float semitones = std::clamp(2 * (propLevel - 1), -12.f, 12.f);
    return std::pow(2.f, semitones / 12);
}

void GameAudio::Play(GameSound sound, float rate) {
    engine::PlayOptions options;
    options.gain = Gain(sound);
    options.rate = rate;
    options.bus = IsMusic(sound) ? engine::AudioBus::Music : engine::AudioBus::Sound;
    options.loop = IsMusic(sound);
    engine::AudioSystem::Get().mixer().Play(SoundBank::Get(sound), options);
}

void GameAudio::PlayMusic(GameSound music) {
    if (!IsMusic(music))
        return;
    engine::Mixer& mixer = engine::AudioSystem::Get().mixer();
    const auto& clip = SoundBank::Get(music);
    const auto playing = mixer.Playing(engine::AudioBus::Music);
    // Compared by clip name, so a scene asking for the tune already running does not restart it.
    if (playing.size() == 1 && playing.front() == clip->name)
        return;
    mixer.StopBus(engine::AudioBus::Music);
    Play(music);
}
