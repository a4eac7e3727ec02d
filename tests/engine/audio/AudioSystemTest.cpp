// The audio system while and after its device is opened on a thread of its own: sounds keep
// their time either way. Until the frame loop takes the device over, and for ever where there is
// none, the frames advance the mixer; once the device plays, only the device does.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr float kFrame = 0.02f;

std::shared_ptr<const engine::SoundClip> Clip(float seconds) {
    engine::SoundClip clip;
    clip.name = "tone";
    clip.sampleRate = 48000;
    clip.samples.assign(static_cast<size_t>(seconds * 48000), 0.25f);
    return std::make_shared<const engine::SoundClip>(std::move(clip));
}

// The opening says how it went once it is taken over, in a frame of its own.
void StepUntilTheOpeningIsTakenOver(testing_support::EngineFixture& engine, const engine::LogCapture& log) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!log.Contains("audio:") && std::chrono::steady_clock::now() < deadline) {
        engine.Step();
        std::this_thread::sleep_for(5ms);
    }
}

struct Case {
    const char* name;
    const char* driver;  // SDL_AUDIODRIVER
    bool devicePlays;    // after the opening
};

class AudioSystemTest : public ::testing::TestWithParam<Case> {};

TEST_P(AudioSystemTest, SoundsLastTheirTimeWhetherTheDeviceOrTheFramesAdvanceThem) {
    const Case& c = GetParam();
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    testing_support::EngineFixture engine(kFrame);
    engine::LogCapture log;
    auto& audio =
        static_cast<engine::AudioSystem&>(engine.App().AddSystem(std::make_unique<engine::AudioSystem>(true)));
    StepUntilTheOpeningIsTakenOver(engine, log);
    ASSERT_TRUE(log.Contains("audio:"));
    EXPECT_EQ(audio.HasDevice(), c.devicePlays);

    audio.mixer().Play(Clip(1));
    engine.Step(40);  // 0.8 s of frames, at once
    EXPECT_EQ(audio.mixer().ActiveVoices(), 1) << "the clip ended early";
    engine.Step(20);  // 1.2 s
    if (c.devicePlays)
        EXPECT_EQ(audio.mixer().ActiveVoices(), 1) << "frames advanced a mixer that the device plays";
    else
        EXPECT_EQ(audio.mixer().ActiveVoices(), 0) << "a silent run's frames did not advance the mixer";
    unsetenv("SDL_AUDIODRIVER");
}

const Case kCases[] = {
    {"ADevice", "dummy", true},
    {"NoDevice", "no-such-driver", false},
};

INSTANTIATE_TEST_SUITE_P(Drivers, AudioSystemTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where ALSA finds no sound card it complains on stderr in lines of its own; they belong in the
// game's log (shown with --verbose) beside the game's one line that it runs silently.
TEST(AudioSystemAlsa, TheSoundLibrarysComplaintsGoToTheLogNotToStderr) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testing_support::EngineFixture engine(kFrame);
    engine::LogCapture log;
    testing::internal::CaptureStderr();
    auto& audio =
        static_cast<engine::AudioSystem&>(engine.App().AddSystem(std::make_unique<engine::AudioSystem>(true)));
    StepUntilTheOpeningIsTakenOver(engine, log);
    const std::string printed = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(log.Contains("audio:"));
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    // A machine with a card opens it without a complaint; one without has ALSA's lines in the log.
    if (!audio.HasDevice()) {
        EXPECT_TRUE(log.Contains("audio: ALSA")) << "the complaints were lost, not logged";
    }
}

}  // namespace
