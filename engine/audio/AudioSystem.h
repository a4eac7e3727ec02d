// The game's sound output: a mixer fed to SDL's audio device. Where no device can be opened
// (no sound card, a headless run) the game runs silently after one info line, and the mixer is
// advanced with the frames instead, so sounds start and end on time all the same.
#pragma once

#include "engine/audio/Mixer.h"
#include "engine/core/FrameSystem.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine {

class Application;

class AudioSystem : public FrameSystem {
public:
    // `openDevice` false keeps it silent from the start (headless runs and tests).
    explicit AudioSystem(bool openDevice);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Adds the audio system once, with a device unless the application is headless.
    static AudioSystem& Install(Application& application);
    // The application's audio system, installed on first use.
    static AudioSystem& Get();

    Mixer& mixer() { return *mix; }
    bool HasDevice() const { return device != 0; }

    void EndFrame() override;

private:
    static void Callback(void* self, Uint8* stream, int bytes);
    bool Open();

    std::unique_ptr<Mixer> mix;
    SDL_AudioDeviceID device = 0;
    std::vector<float> scratch;  // what a silent run mixes into
    double owedSamples = 0;
};

}  // namespace engine
