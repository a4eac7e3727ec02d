// Particle emission and motion in cylindrical coordinates about the object's up axis.
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

namespace engine {
namespace {

constexpr float kScrubStep = 1.f / 60.f;  // seconds per step when the playback position is set

float MeanScale(Vec3 scale) {
    return (std::abs(scale.x) + std::abs(scale.y) + std::abs(scale.z)) / 3;
}

}  // namespace

ParticleSystem::~ParticleSystem() {
    if (RenderSystem* system = RenderSystem::Find())
        system->Remove(this);
}

void ParticleSystem::Awake() {
    if (randomSeed == 0)
        randomSeed = static_cast<std::uint64_t>(Random::Range(1, 1 << 30));
    rngState = randomSeed;
    if (playOnAwake)
        Play();
}

void ParticleSystem::Start() {
    if (prewarm && playing)
        Simulate(startLifetime * (1 + variation));
}

void ParticleSystem::OnEnable() {
    RenderSystem::Get().Add(this);
}

void ParticleSystem::OnDisable() {
    // Also runs while the application shuts down, when there is no render system to ask for.
    if (RenderSystem* system = RenderSystem::Find())
        system->Remove(this);
}

void ParticleSystem::Update() {
    if (RenderSystem::VisualsSkipped())
        return;
    Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
    if (playing)
        return;
    if (stopped) {
        playbackTime = 0;
        emitDebt = 0;
    }
    playing = true;
    stopped = false;
}

void ParticleSystem::Stop() {
    playing = false;
    stopped = true;
}

void ParticleSystem::Clear() {
    particles.clear();
}

void ParticleSystem::time(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("particles: playback position {} is not a time >= 0; ignored", seconds);
        return;
    }
    // Replay from the start so that the same position always shows the same particles.
    particles.clear();
    playbackTime = 0;
    emitDebt = 0;
    rngState = randomSeed;
    playing = true;
    stopped = false;
    // Without visuals nothing is simulated or drawn: only the position moves.
    if (RenderSystem::VisualsSkipped())
        AdvancePlayback(seconds);
    else
        Scrub(seconds);
    if (looping && duration > 0)
        playbackTime = std::fmod(seconds, duration);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0 || !std::isfinite(seconds))
        return;
    // Long steps (a prewarm, a stall) are cut so that emission stays evenly spread.
    while (seconds > 0) {
        const float step = std::min(seconds, 0.1f);
        Step(step);
        seconds -= step;
    }
}

void ParticleSystem::Step(float seconds) {
    for (Particle& p : particles) {
        p.age += seconds;
        p.angle = std::fmod(p.angle + p.orbitSpeed * seconds, 360.f);
        p.height += p.riseSpeed * seconds;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing)
        return;
    emitDebt += std::max(emissionRate, 0.f) * seconds;
    while (emitDebt >= 1) {
        emitDebt -= 1;
        if (static_cast<int>(particles.size()) < maxParticles)
            Emit();
    }
    AdvancePlayback(seconds);
}

// The emissions of frame-by-frame stepping to `seconds` (the same moments, the same random
// draws, the same cap on live particles), with each particle's motion worked out once from its
// age at the end instead of at every step. Setting a tornado's effects 50 s ahead to hide them
// would otherwise move every particle three thousand times in one frame.
void ParticleSystem::Scrub(float seconds) {
    // While scrubbing a particle's age holds the moment it was born.
    std::priority_queue<float, std::vector<float>, std::greater<>> deaths;  // of the live ones
    float done = 0;
    while (done < seconds && playing) {
        const float step = std::min(kScrubStep, seconds - done);
        done += step;
        while (!deaths.empty() && deaths.top() <= done)
            deaths.pop();
        emitDebt += std::max(emissionRate, 0.f) * step;
        while (emitDebt >= 1) {
            emitDebt -= 1;
            if (static_cast<int>(deaths.size()) < maxParticles) {
                Emit();
                particles.back().age = done;
                deaths.push(done + particles.back().lifetime);
            }
        }
        AdvancePlayback(step);
        // The dead are dropped now and then, so a long scrub holds about the live ones only.
        if (particles.size() > 2 * static_cast<size_t>(std::max(maxParticles, 0)) + 64)
            std::erase_if(particles, [done](const Particle& p) { return done - p.age >= p.lifetime; });
    }
    std::erase_if(particles, [seconds](const Particle& p) { return seconds - p.age >= p.lifetime; });
    for (Particle& p : particles) {
        p.age = seconds - p.age;
        p.angle = std::fmod(p.angle + p.orbitSpeed * p.age, 360.f);
        p.height = p.riseSpeed * p.age;
    }
}

void ParticleSystem::AdvancePlayback(float seconds) {
    playbackTime += seconds;
    if (playbackTime >= duration && duration > 0) {
        if (looping) {
            playbackTime = std::fmod(playbackTime, duration);
        } else {
            playbackTime = duration;
            playing = false;
            stopped = true;
        }
    }
}

void ParticleSystem::Emit() {
    Particle p{};
    p.angle = Random01() * 360;
    const float thickness = std::clamp(radiusThickness, 0.f, 1.f);
    p.radius = std::max(radius, 0.f) * (1 - thickness * Random01());
    p.height = 0;
    p.age = 0;
    p.lifetime = std::max(Vary(startLifetime), 1e-3f);
    p.size = std::max(Vary(startSize), 0.f);
    p.orbitSpeed = Vary(orbitSpeed);
    p.riseSpeed = Vary(riseSpeed);
    p.color = startColor;
    p.frame = simulationSpace == SimulationSpace::World ? transform().localToWorldMatrix() : Mat4(1);
    particles.push_back(p);
}

float ParticleSystem::Random01() {
    // xorshift64*: small, fast and the same on every platform.
    rngState ^= rngState >> 12;
    rngState ^= rngState << 25;
    rngState ^= rngState >> 27;
    const std::uint64_t value = rngState * 2685821657736338717ULL;
    return static_cast<float>(value >> 40) / static_cast<float>(1 << 24);
}

float ParticleSystem::Vary(float value) {
    return value * (1 + variation * (Random01() * 2 - 1));
}

Vec3 ParticleSystem::LocalPosition(const Particle& p) const {
    float r = p.radius;
    if (shape == ParticleShape::Cone) {
        const float h = std::max(p.height, 0.f);
        r += h * std::tan(glm::radians(std::clamp(coneAngle, 0.f, 89.f))) + flare * h * h;
    }
    const float a = glm::radians(p.angle);
    return {std::cos(a) * r, p.height, std::sin(a) * r};
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    const Mat4& frame = simulationSpace == SimulationSpace::World ? particle.frame : transform().localToWorldMatrix();
    return Vec3(frame * Vec4(LocalPosition(particle), 1));
}

float ParticleSystem::WorldSize(const Particle& particle) const {
    const float life = particle.lifetime > 0 ? particle.age / particle.lifetime : 1;
    const float scale = simulationSpace == SimulationSpace::World
                            ? MeanScale(Vec3(glm::length(Vec3(particle.frame[0])), glm::length(Vec3(particle.frame[1])),
                                             glm::length(Vec3(particle.frame[2]))))
                            : MeanScale(transform().lossyScale());
    return particle.size * scale * Lerp(1.f, endSizeScale, life);
}

float ParticleSystem::Fade(const Particle& particle) const {
    const float life = particle.lifetime > 0 ? particle.age / particle.lifetime : 1;
    const float in = std::clamp(life / 0.15f, 0.f, 1.f);
    const float out = std::clamp((1 - life) / 0.35f, 0.f, 1.f);
    return in * out;
}

}  // namespace engine
