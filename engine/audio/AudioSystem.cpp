// SDL audio device set-up and the silent fallback.
#include "engine/audio/AudioSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>
#include <span>

namespace engine {
namespace {

constexpr int kSampleRate = 48000;
constexpr Uint16 kBufferFrames = 1024;  // about 21 ms at 48 kHz: short enough for a click

}  // namespace

AudioSystem::AudioSystem(bool openDevice) {
    if (!openDevice || !Open())
        mix = std::make_unique<Mixer>(kSampleRate);
}

AudioSystem::~AudioSystem() {
    if (device == 0)
        return;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("audio: no sound device ({}); the game runs silently", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioSystem::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // The callback must exist before the device can call it: the mixer is made at the rate the
    // device gives, between opening and unpausing.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        Log::Info("audio: no sound device ({}); the game runs silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix = std::make_unique<Mixer>(got.freq);
    Log::Info("audio: {} Hz through '{}'", got.freq, SDL_GetCurrentAudioDriver());
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioSystem::Callback(void* self, Uint8* stream, int bytes) {
    auto& system = *static_cast<AudioSystem*>(self);
    system.mix->Mix(std::span(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)));
}

AudioSystem& AudioSystem::Install(Application& application) {
    if (auto* existing = application.GetSystem<AudioSystem>())
        return *existing;
    const bool openDevice = !application.Options().headless;
    return static_cast<AudioSystem&>(application.AddSystem(std::make_unique<AudioSystem>(openDevice)));
}

AudioSystem& AudioSystem::Get() {
    return Install(Application::Get());
}

void AudioSystem::EndFrame() {
    if (device != 0)
        return;
    owedSamples += static_cast<double>(Time::unscaledDeltaTime()) * mix->SampleRate();
    const auto count = static_cast<size_t>(std::floor(owedSamples));
    owedSamples -= static_cast<double>(count);
    scratch.resize(count);
    mix->Mix(scratch);
}

}  // namespace engine
