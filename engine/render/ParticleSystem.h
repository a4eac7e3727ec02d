// Soft camera-facing particles that swirl around their object's up axis: emitted on a circle or
// a widening cone, they orbit the axis and rise along it. Simulated on the CPU with its own
// seeded generator, so runs (headless ones too) replay exactly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class ParticleShape {
    Circle,  // on a ring (or disc) around the axis, radius stays
    Cone,    // from the ring, the radius grows with height by tan(coneAngle)
};

enum class SimulationSpace {
    Local,  // particles move with the object (and scale with it)
    World,  // particles stay where they were emitted; a moving object leaves a trail
};

struct Particle {
    float angle;       // degrees about the axis
    float radius;      // distance from the axis at height 0, local units
    float height;      // along the axis, local units
    float age;         // seconds
    float lifetime;    // seconds
    float size;        // world units (times the object's scale in local space)
    float orbitSpeed;  // degrees per second
    float riseSpeed;   // units per second
    Vec4 color;
    Mat4 frame;  // World space: the emitter's pose at emission
};

class ParticleSystem : public Component {
public:
    ~ParticleSystem() override;

    // Emission
    float emissionRate = 20;  // particles per second, >= 0
    float startLifetime = 2;  // seconds, > 0
    float startSize = 0.5f;   // world units
    Vec4 startColor{1};       // one constant colour for new particles
    float opacity = 1;        // [0, 1] share of the colours' alpha that is drawn, like a material's:
                              // game code recolouring an effect through startColor keeps its look
    int maxParticles = 1000;
    float duration = 5;  // seconds of one loop; the playback position wraps when looping
    bool looping = true;
    bool playOnAwake = true;
    bool prewarm = false;  // start as if it had already been playing for a whole lifetime

    // Shape and motion, in the object's local units
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.5f;
    float radiusThickness = 0;  // 0: on the ring only; 1: anywhere on the disc
    float coneAngle = 20;       // degrees, Cone only
    float flare = 0;            // Cone only: extra radius per height², a funnel that opens upwards
    float orbitSpeed = 180;     // degrees per second about the up axis
    float riseSpeed = 1;        // units per second along the axis
    float endSizeScale = 1;     // size at the end of life as a share of the start size
    float variation = 0.2f;     // ± share of random spread of size, lifetime and speeds
    SimulationSpace simulationSpace = SimulationSpace::Local;
    std::uint64_t randomSeed = 0;  // 0: drawn from engine::Random on wake

    void Play();   // starts emitting; after Stop the playback position starts again at 0
    void Stop();   // stops emitting; live particles fade out over their remaining life
    void Clear();  // removes every live particle, playing or not
    bool isPlaying() const { return playing; }
    int particleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }

    // Playback position in seconds. Setting it replays the simulation from the start to that
    // position (deterministically, from randomSeed), as a scrubbed timeline would.
    float time() const { return playbackTime; }
    void time(float seconds);

    // Advances the simulation by `seconds` (the component calls this every frame).
    void Simulate(float seconds);

    // World position and size of a particle, as drawn.
    Vec3 WorldPosition(const Particle& particle) const;
    float WorldSize(const Particle& particle) const;
    float Fade(const Particle& particle) const;  // 0..1 alpha over the particle's life

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 LocalPosition(const Particle& particle) const;
    void Step(float seconds);
    void Scrub(float seconds);
    void AdvancePlayback(float seconds);
    void Emit();
    float Random01();
    float Vary(float value);

    std::vector<Particle> particles;
    float playbackTime = 0;
    float emitDebt = 0;  // fractional particles owed to the emission rate
    std::uint64_t rngState = 0;
    bool playing = false;
    bool stopped = true;  // Stop (or never played): the next Play restarts at 0
};

}  // namespace engine
