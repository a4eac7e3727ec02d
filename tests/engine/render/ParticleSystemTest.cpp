// Particle playback without GL: emission, Stop and Clear, the playback position (replayed
// deterministically), the start colour, orbit and rise, and local versus world space.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec3;
using engine::Vec4;
using testing_support::EngineFixture;

// Plays particle systems in a headless engine with a fixed frame time and checks the list of live
// particles. Time moves in three ways: engine steps run whole frames, Simulate advances one system
// by itself, and setting the time jumps to a playback position. The fixture's system has a known
// rate and lifetime, no variation and a fixed seed, so its counts can be worked out by hand. The
// scrub tests build their own engines, to compare a jump with playing and to jump while visuals
// are skipped.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Load("Storm", [this](engine::Scene&) {
            GameObject& object = GameObject::Create("Tornado");
            particles = &object.AddComponent<ParticleSystem>();
            particles->emissionRate = 50;  // one particle per 0.02 s frame
            particles->startLifetime = 1;
            // Without variation the counts follow from rate and lifetime: 50 a second, living 1 s
            // each, settle at 50.
            particles->variation = 0;
            particles->randomSeed = 7;
        });
    }
    EngineFixture engine{0.02f};
    ParticleSystem* particles = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
    EXPECT_TRUE(particles->isPlaying());
    engine.Step(25);  // 0.5 s
    // One particle of slack, since a birth or death due right at a frame's edge can fall to either
    // side through rounding.
    EXPECT_NEAR(particles->particleCount(), 25, 1);
    engine.Step(75);  // 2 s: a steady state of one lifetime's worth
    EXPECT_NEAR(particles->particleCount(), 50, 1);
    for (const auto& p : particles->Particles())
        EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsLiveParticlesFadeOut) {
    engine.Step(50);
    particles->Stop();
    EXPECT_FALSE(particles->isPlaying());
    // After 1 s about 50 particles of all ages are alive. Ten more frames (0.2 s) take about the
    // oldest ten, and 50 more outlast the youngest. The system counts as not playing while they
    // fade.
    const int live = particles->particleCount();
    EXPECT_GT(live, 0);
    engine.Step(10);
    EXPECT_GT(particles->particleCount(), 0);
    EXPECT_LT(particles->particleCount(), live);
    engine.Step(50);
    EXPECT_EQ(particles->particleCount(), 0);
    // Play after Stop starts over at the beginning of the playback.
    particles->Play();
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(particles->time(), 0);
    engine.Step(5);
    EXPECT_GT(particles->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ClearRemovesLiveParticlesAndKeepsPlaying) {
    engine.Step(30);
    particles->Clear();
    EXPECT_EQ(particles->particleCount(), 0);
    EXPECT_TRUE(particles->isPlaying());
    engine.Step(10);
    // Ten frames give ten particles, so none of the earlier 30 came back and emission never
    // paused.
    EXPECT_NEAR(particles->particleCount(), 10, 1);
    // Clearing a stopped system leaves it stopped and empty.
    particles->Stop();
    particles->Clear();
    engine.Step(10);
    EXPECT_EQ(particles->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StartColourAppliesToNewParticlesAndClearShowsItAtOnce) {
    engine.Step(20);
    const Vec4 red{1, 0, 0, 1};
    particles->startColor = red;
    EXPECT_NE(particles->Particles().front().color, red) << "live particles keep the colour they were born with";
    particles->Clear();
    // Five frames at 50 a second bring about five new particles, enough to see the colour.
    engine.Step(5);
    ASSERT_GT(particles->particleCount(), 0);
    for (const auto& p : particles->Particles())
        EXPECT_EQ(p.color, red);
}

TEST_F(ParticleSystemTest, SettingTheTimeReplaysToThatPositionDeterministically) {
    particles->time(1.5f);
    EXPECT_NEAR(particles->time(), 1.5f, 1e-4f);
    // A copy, because the steps and the replay below change the system's own list.
    const auto first = particles->Particles();
    ASSERT_FALSE(first.empty());
    engine.Step(40);  // anything in between
    particles->time(1.5f);
    const auto again = particles->Particles();
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_FLOAT_EQ(again[i].angle, first[i].angle);
        EXPECT_FLOAT_EQ(again[i].height, first[i].height);
    }
    // The position wraps with the loop's duration; a bad value is refused.
    particles->time(7.25f);
    // The duration is left at its default of 5 s: 7.25 - 5 = 2.25.
    EXPECT_NEAR(particles->time(), 2.25f, 1e-3f);
    engine::LogCapture log;
    particles->time(-1);
    EXPECT_NEAR(particles->time(), 2.25f, 1e-3f);
    particles->time(NAN);
    EXPECT_NEAR(particles->time(), 2.25f, 1e-3f);
    // One error for the negative value and one for NaN; each left the position where it was.
    EXPECT_EQ(log.CountErrors(), 2);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsEmittingAfterItsDuration) {
    particles->looping = false;
    particles->duration = 0.5f;
    // The system already plays from the fixture, so it is stopped and started again to run from 0
    // with the new settings.
    particles->Stop();
    particles->Play();
    // 0.6 s, past the end at 0.5 s: 0.5 * 50 = 25 particles were born, and at a lifetime of 1 s
    // none has died yet. The position stays at the end.
    engine.Step(30);
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_NEAR(particles->time(), 0.5f, 1e-4f);
    const int count = particles->particleCount();
    EXPECT_NEAR(count, 25, 1);
    engine.Step(5);
    EXPECT_LE(particles->particleCount(), count);
}

TEST_F(ParticleSystemTest, ParticlesOrbitTheUpAxisAndRise) {
    particles->shape = engine::ParticleShape::Circle;
    particles->radius = 2;
    particles->orbitSpeed = 360;
    particles->riseSpeed = 4;
    particles->Clear();
    // A particle is due each 1 / 50 = 0.02 s; the small excess keeps rounding from missing it.
    particles->Simulate(0.0201f);  // exactly one new particle
    ASSERT_EQ(particles->particleCount(), 1);
    const auto start = particles->Particles()[0];
    // No more births, so index 0 stays the same particle.
    particles->emissionRate = 0;
    // A quarter of a second: 360 * 0.25 = 90 degrees round and 4 * 0.25 = 1 up.
    particles->Simulate(0.25f);
    const auto& p = particles->Particles()[0];
    // Adding 360 covers an angle that wrapped: from 300 to 30 is -270, and -270 + 360 = 90.
    EXPECT_NEAR(std::fmod(p.angle - start.angle + 360, 360.f), 90, 0.01f);
    EXPECT_NEAR(p.height - start.height, 1, 1e-4f);
    const Vec3 world = particles->WorldPosition(p);
    // The object stands at the origin, so the distance from the up axis is the radius.
    EXPECT_NEAR(glm::length(glm::vec2(world.x, world.z)), 2, 1e-4f);
}

TEST_F(ParticleSystemTest, LocalSpaceFollowsTheObjectWorldSpaceStaysBehind) {
    GameObject& other = GameObject::Create("Trail");
    auto& trail = other.AddComponent<ParticleSystem>();
    trail.simulationSpace = engine::SimulationSpace::World;
    trail.variation = 0;
    trail.randomSeed = 7;
    trail.emissionRate = particles->emissionRate;
    // With no rise and no orbit, a change of place can come from the object's move alone.
    trail.riseSpeed = particles->riseSpeed = 0;
    trail.orbitSpeed = particles->orbitSpeed = 0;
    // Just over 0.02 s, enough for one particle in each system.
    trail.Simulate(0.021f);
    particles->Simulate(0.021f);
    const Vec3 localBefore = particles->WorldPosition(particles->Particles()[0]);
    const Vec3 worldBefore = trail.WorldPosition(trail.Particles()[0]);
    const Vec3 move{5, 0, 0};
    particles->transform().Translate(move);
    other.transform().Translate(move);
    EXPECT_NEAR(glm::distance(particles->WorldPosition(particles->Particles()[0]), localBefore + move), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(trail.WorldPosition(trail.Particles()[0]), worldBefore), 0, 1e-4f);
    // Local particles scale with the object.
    const float size = particles->WorldSize(particles->Particles()[0]);
    particles->transform().localScale(Vec3(2));
    EXPECT_NEAR(particles->WorldSize(particles->Particles()[0]), 2 * size, 1e-4f);
}

// Setting the playback position works the particles' motion out from their ages instead of
// stepping them, so it must land where playing frame by frame from the start lands: the same
// particles (the same random draws, the same cap) at the same places.
TEST(ParticleScrub, LandsWherePlayingFrameByFrameFromTheStartLands) {
    struct Case {
        const char* what;
        int maxParticles;
        bool looping;
        float duration;
        int frames;
    };
    // 150 frames at 60 a second reach 2.5 s. At 50 a second a cap of 12 fills within about a
    // quarter of a second, so births then wait for deaths. The 0.8 s loop has gone round three
    // times and stands at 0.1 s.
    const Case cases[] = {
        {"looping, well under its cap", 1000, true, 5, 150},
        {"looping, held at its cap", 12, true, 5, 150},
        {"one-shot that ended before the position", 1000, false, 0.5f, 150},
        {"past several loops", 1000, true, 0.8f, 150},
    };
    for (const Case& c : cases) {
        EngineFixture engine{1.f / 60.f};
        ParticleSystem* played = nullptr;
        ParticleSystem* scrubbed = nullptr;
        engine.Load("Storm", [&](engine::Scene&) {
            // Both systems get the same settings and seed, so they differ just in how they reach
            // the position.
            for (ParticleSystem** system : {&played, &scrubbed}) {
                *system = &GameObject::Create("Tornado").AddComponent<ParticleSystem>();
                (*system)->emissionRate = 50;
                (*system)->startLifetime = 1;
                (*system)->variation = 0.3f;
                (*system)->randomSeed = 11;
                (*system)->maxParticles = c.maxParticles;
                (*system)->looping = c.looping;
                (*system)->duration = c.duration;
            }
        });
        // Starts the played system from 0 with the settings made above.
        played->time(0);
        engine.Step(c.frames);
        // The engine's steps advanced this system too; the jump has to replace that state and not
        // add to it.
        scrubbed->time(static_cast<float>(c.frames) / 60.f);
        const auto& expected = played->Particles();
        const auto& actual = scrubbed->Particles();
        ASSERT_EQ(actual.size(), expected.size())
            << c.what << ": played to " << played->time() << ", scrubbed to " << scrubbed->time();
        // Two empty lists would match without proving anything, so they are accepted just for the
        // one-shot, whose last birth was at 0.5 s.
        ASSERT_FALSE(c.looping && actual.empty()) << c.what;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].age, expected[i].age, 1e-3f) << c.what << " #" << i;
            EXPECT_NEAR(actual[i].height, expected[i].height, 1e-3f) << c.what << " #" << i;
            // The remainder folds the difference into -180..180: 359.99 and 0.01 degrees count as
            // 0.02 apart.
            EXPECT_NEAR(std::remainder(actual[i].angle - expected[i].angle, 360.f), 0, 0.05f) << c.what << " #" << i;
            // Compared exactly: the same random draws in the same order give identical lifetimes.
            EXPECT_EQ(actual[i].lifetime, expected[i].lifetime) << c.what << " #" << i;
        }
        EXPECT_NEAR(scrubbed->time(), played->time(), 1e-3f) << c.what;
        EXPECT_EQ(scrubbed->isPlaying(), played->isPlaying()) << c.what;
    }
}

}  // namespace

namespace {

TEST(ParticleScrub, WithoutVisualsOnlyThePositionMoves) {
    EngineFixture engine{1.f / 60.f};
    ParticleSystem* looping = nullptr;
    ParticleSystem* oneShot = nullptr;
    engine.Load("Storm", [&](engine::Scene&) {
        looping = &GameObject::Create("Looping").AddComponent<ParticleSystem>();
        oneShot = &GameObject::Create("OneShot").AddComponent<ParticleSystem>();
        oneShot->looping = false;
    });
    // The switch is static and would reach into other tests, so it goes on after loading and off
    // again before the first check.
    engine::RenderSystem::SkipVisualsWithoutGpu(true);
    looping->time(7.5f);
    oneShot->time(7.5f);
    engine::RenderSystem::SkipVisualsWithoutGpu(false);
    EXPECT_EQ(looping->particleCount(), 0);
    // 7.5 - 5 = 2.5 for the loop; the one-shot does not wrap but is held at its duration.
    EXPECT_NEAR(looping->time(), 2.5f, 1e-4f);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_EQ(oneShot->particleCount(), 0);
    EXPECT_FLOAT_EQ(oneShot->time(), oneShot->duration);
    EXPECT_FALSE(oneShot->isPlaying()) << "a one-shot set past its end has ended";
}

}  // namespace
