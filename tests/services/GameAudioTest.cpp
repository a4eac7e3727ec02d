// What the player hears of the match: their own captures, absorbs, growth and swallows, and the
// rivals' swallows told apart from their own.
#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "engine/audio/AudioSystem.h"
#include "hud/UIManager.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"
#include "services/GameAudio.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using engine::AudioBus;
using engine::Vec3;
using testing_support::ArenaFixture;
using testing_support::PropColliders;

// Looks at what is playing on the Sound bus at this moment, by exact name. A sound that has ended
// is no longer found, so most tests below poll with StepUntil instead of looking once at the end.
bool Hears(const std::string& name) {
    const auto playing = engine::AudioSystem::Get().mixer().Playing(AudioBus::Sound);
    return std::find(playing.begin(), playing.end(), name) != playing.end();
}

TEST(GameAudio, TheCaptureWhooshRisesTwoSemitonesALevelWithinTwoOctaves) {
    struct Case {
        float level;
        float rate;
    };
    // The rate is 2 to the power of 2 * (level - 1) / 12, held between 0.5 and 2. Level 4 is 6
    // semitones up, about 1.414; level 7 is 12 semitones and reaches 2, so level 20 gives 2 as
    // well.
    const Case cases[] = {{1, 1},
                          {2, std::pow(2.f, 2.f / 12)},
                          {4, std::pow(2.f, 0.5f)},
                          {0.5f, std::pow(2.f, -1.f / 12)},
                          {7, 2},
                          {20, 2},
                          {-20, 0.5f}};
    for (const Case& c : cases)
        EXPECT_NEAR(GameAudio::CaptureRate(c.level), c.rate, 1e-4f) << "level " << c.level;
}

TEST(GameAudio, ThePlayerHearsItsCaptureAbsorbAndLevelUp) {
    ArenaFixture arena;
    arena.Load([](ArenaFixture& a) { a.AddProp(1, {1, 0, 0}, PropColliders::Box); });
    arena.StepUntil([] { return Hears("capture"); }, 30);
    // Repeats the condition, so running out of frames fails here.
    EXPECT_TRUE(Hears("capture"));
    arena.StepUntil([] { return Hears("absorb"); }, 400);
    EXPECT_TRUE(Hears("absorb"));
    // Called directly, so the sound does not depend on how much one prop makes the player grow.
    arena.player().UpdateSize();
    arena.Step();
    EXPECT_TRUE(Hears("levelUp"));
}

TEST(GameAudio, ARivalsCaptureIsNotHeard) {
    ArenaFixture arena;
    arena.Load([](ArenaFixture& a) {
        a.AddBot("Rival", {60, 0, 0});
        a.AddProp(1, {61, 0, 0}, PropColliders::Box);
    });
    arena.Step(20);
    EXPECT_FALSE(Hears("capture"));
}

TEST(GameAudio, TheirSwallowsAreToldApartFromYours) {
    ArenaFixture arena;
    arena.Load([](ArenaFixture& a) {
        // Two unequal pairs some sixty units apart, 3 against 1 in both, so one swallow is the
        // player's and the other is between rivals.
        a.player().lvl = 3;
        a.AddBot("Small", {2, 0, 0}, 1);
        a.AddBot("Big", {60, 0, 0}, 3);
        a.AddBot("Prey", {61, 0, 0}, 1);
    });
    arena.StepUntil([] { return Hears("swallowYours") && Hears("swallowRival"); }, 20);
    EXPECT_TRUE(Hears("swallowYours"));
    EXPECT_TRUE(Hears("swallowRival"));
    EXPECT_FALSE(Hears("death"));
}

TEST(GameAudio, BeingSwallowedIsHeard) {
    ArenaFixture arena;
    arena.Load([](ArenaFixture& a) { a.AddBot("Big", {2, 0, 0}, 3); });
    arena.StepUntil([] { return Hears("death"); }, 20);
    EXPECT_TRUE(Hears("death"));
    EXPECT_TRUE(arena.player().isDead);
}

TEST(GameAudio, TheLastFiveSecondsTickAndTheEndPlaysTheResults) {
    testing_support::ArenaOptions options;
    options.timerMinuts = 0;
    // Seven seconds leave time before the first tick at 5.
    options.timerSeconds = 7;
    ArenaFixture arena(options);
    arena.Load();
    int ticks = 0;
    bool ticking = false;
    arena.StepUntil(
        [&] {
            const bool now = Hears("countdown");
            // Counts beginnings, not frames: a tick heard for ten frames in a row adds 1 on the
            // first of them and 0 on the other nine. This needs a silent frame between two ticks.
            ticks += now && !ticking;
            ticking = now;
            return Hears("results");
        },
        500);
    EXPECT_TRUE(Hears("results"));
    EXPECT_EQ(ticks, 5) << "one tick each at 5, 4, 3, 2 and 1";
}

}  // namespace
