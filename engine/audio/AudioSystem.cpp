// SDL audio device set-up and the silent fallback.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/SoundLibraryMessages.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"

#include <cmath>
#include <span>

namespace engine {
namespace {

constexpr int kSampleRate = 48000;
constexpr Uint16 kBufferFrames = 1024;  // about 21 ms at 48 kHz: short enough for a click

}  // namespace

// The mixer runs at 48 kHz from the start, so that sounds may play while the device is opened;
// SDL converts where the device runs at another rate.
AudioSystem::AudioSystem(bool openDevice) : mix(std::make_unique<Mixer>(kSampleRate)) {
    if (!openDevice)
        return;
    opening = Opening::Busy;
    if constexpr (kHasThreads)
        opener = SDL_CreateThread(&AudioSystem::RunOpen, "audio-open", this);
    if (!opener) {
        Open();
        TakeOver();
    }
}

AudioSystem::~AudioSystem() {
    if (opening != Opening::Done)  // a run shorter than the opening still says how it went
        TakeOver();
    if (device == 0)
        return;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Open() {
    RouteSoundLibraryMessagesToLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        note = fmt::format("audio: no sound device ({}); the game runs silently", SDL_GetError());
        opening = Opening::Failed;
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioSystem::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // Opened paused: the frame loop starts it when it stops advancing the mixer itself.
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (opened == 0) {
        note = fmt::format("audio: no sound device ({}); the game runs silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        opening = Opening::Failed;
        return;
    }
    device = opened;
    note = fmt::format("audio: {} Hz through '{}'", got.freq, SDL_GetCurrentAudioDriver());
    opening = Opening::Ready;
}

int AudioSystem::RunOpen(void* self) {
    static_cast<AudioSystem*>(self)->Open();
    return 0;
}

void AudioSystem::TakeOver() {
    if (opener)
        SDL_WaitThread(opener, nullptr);
    opener = nullptr;
    Log::Info("{}", note);
    if (opening == Opening::Ready) {
        SDL_PauseAudioDevice(device, 0);
        playing = true;
    }
    opening = Opening::Done;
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
    if (const Opening state = opening; state == Opening::Ready || state == Opening::Failed)
        TakeOver();
    if (playing)
        return;
    owedSamples += static_cast<double>(Time::unscaledDeltaTime()) * mix->SampleRate();
    const auto count = static_cast<size_t>(std::floor(owedSamples));
    owedSamples -= static_cast<double>(count);
    scratch.resize(count);
    mix->Mix(scratch);
}

}  // namespace engine
