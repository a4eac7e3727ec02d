// The game's sound output: a mixer fed to SDL's audio device. Where no device can be opened
// (no sound card, a headless run) the game runs silently after one info line, and the mixer is
// advanced with the frames instead, so sounds start and end on time all the same. The device is
// opened on a thread of its own (tens to a hundred milliseconds of the game's start, more where
// SDL probes for a sound server that is not there); until the frame loop takes it over, the
// mixer is advanced with the frames as in a silent run.
#pragma once

#include "engine/audio/Mixer.h"
#include "engine/core/FrameSystem.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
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
    // Whether the device plays the mixer (false while it is still being opened).
    bool HasDevice() const { return playing; }

    void EndFrame() override;

private:
    enum class Opening { Done, Busy, Ready, Failed };
    static void Callback(void* self, Uint8* stream, int bytes);
    // May run on the opener thread: touches only SDL's audio, `device`, `note` and `opening`.
    void Open();
    // On the frame loop, once the opening is over: says how it went and starts the device.
    void TakeOver();
    static int RunOpen(void* self);

    std::unique_ptr<Mixer> mix;
    SDL_Thread* opener = nullptr;  // SDL's, so that SDL frees what it keeps per thread when it ends
    std::atomic<Opening> opening{Opening::Done};
    SDL_AudioDeviceID device = 0;  // written before `opening` leaves Busy
    std::string note;              // the same
    bool playing = false;          // the device pulls the mixer: the frame loop no longer advances it
    std::vector<float> scratch;    // what a silent run mixes into
    double owedSamples = 0;
};

}  // namespace engine
