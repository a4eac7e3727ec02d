// The tuned look of the tornado: eight slanted, striped bands from a radius of 0.22 at the
// ground to about 1.8 at the top, 5.2 units tall at scale 1, with sparse particle accents.
#include "scenes/TornadoLook.h"

#include "control/body.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "scenes/TornadoFunnel.h"

#include <cmath>
#include <memory>
#include <string>

namespace scenes {
namespace {

constexpr int kSides = 16;                    // segments around a band; stripes alternate by segment
constexpr float kBandHeight = 0.5f;           // local units; the bands leave gaps that show the props inside
constexpr float kBandStep = 0.67f;            // local units from one band's foot to the next
constexpr float kBandTaper = 1.18f;           // top radius over foot radius of one band
constexpr float kBandSlant = 360.f / kSides;  // degrees the top ring runs ahead: slanted stripes

// A face whose normal points along `facing`.
void Face(engine::Mesh& mesh, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 facing, engine::Vec4 color) {
    engine::Vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    if (length < 1e-9f)
        return;
    normal /= length;
    if (glm::dot(normal, facing) < 0) {
        std::swap(b, c);
        normal = -normal;
    }
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const engine::Vec3& p : {a, b, c})
        mesh.vertices.push_back({p, normal, color});
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

// One band of unit foot radius and unit height: an open, slanted ring seen from outside in
// stripes and from inside in a dark shade, so that the far wall reads as the funnel's inside.
std::shared_ptr<const engine::Mesh> BandMesh(TornadoStripes stripes) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = stripes == TornadoStripes::White ? "TornadoBandWhite" : "TornadoBandDark";
    const engine::Vec4 bright{1, 1, 1, 1};
    const engine::Vec4 between =
        stripes == TornadoStripes::White ? engine::Vec4(1, 1, 1, 0) : engine::Vec4(0.62f, 0.62f, 0.62f, 1);
    const engine::Vec4 inside{0.6f, 0.6f, 0.6f, 1};
    auto ring = [](float radius, float y, float degrees) {
        const float a = glm::radians(degrees);
        return engine::Vec3(std::cos(a) * radius, y, std::sin(a) * radius);
    };
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 360.f * i / kSides;
        const float a1 = 360.f * (i + 1) / kSides;
        const engine::Vec3 p0 = ring(1, 0, a0), p1 = ring(1, 0, a1);
        const engine::Vec3 q0 = ring(kBandTaper, 1, a0 + kBandSlant), q1 = ring(kBandTaper, 1, a1 + kBandSlant);
        const engine::Vec3 out = ring(1, 0, (a0 + a1) / 2 + kBandSlant / 2);
        const engine::Vec4 stripe = i % 2 == 0 ? bright : between;
        Face(*mesh, p0, p1, q1, out, stripe);
        Face(*mesh, p0, q1, q0, out, stripe);
        Face(*mesh, p0, p1, q1, -out, inside);
        Face(*mesh, p0, q1, q0, -out, inside);
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<const engine::Mesh> SharedBandMesh(TornadoStripes stripes) {
    static const std::shared_ptr<const engine::Mesh> dark = BandMesh(TornadoStripes::Dark);
    static const std::shared_ptr<const engine::Mesh> white = BandMesh(TornadoStripes::White);
    return stripes == TornadoStripes::White ? white : dark;
}

engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    if (engine::Transform* existing = parent.transform().Find(name))
        return existing->gameObject();
    return engine::GameObject::Create(name, &parent.transform());
}

engine::ParticleSystem& AddSystem(engine::GameObject& object) {
    if (auto* existing = object.GetComponent<engine::ParticleSystem>())
        return *existing;
    return object.AddComponent<engine::ParticleSystem>();
}

TornadoFunnel& BuildFunnel(engine::GameObject& tornado, TornadoStripes stripes, engine::Vec4 color) {
    engine::GameObject& holder = Child(tornado, "Funnel");
    engine::GameObject& root = Child(holder, "RootStabilizer");
    engine::GameObject& top = Child(holder, "TopStabilizer");
    engine::GameObject& topPart = Child(holder, "TopPart");
    auto& sway = holder.AddComponent<body>();
    sway.root_stabilizer = &root.transform();
    sway.top_stabilizer = &top.transform();
    sway.top_part = &topPart.transform();
    auto& funnel = holder.AddComponent<TornadoFunnel>();
    funnel.sway = &sway;
    funnel.stripeShade = stripes == TornadoStripes::White ? 1.f : 0.95f;
    for (int i = 0; i < TornadoLook::kBands; ++i) {
        const float foot = i * kBandStep;
        auto& band = engine::GameObject::Create("Band " + std::to_string(i + 1), &topPart.transform());
        band.transform().localPosition({0, foot, 0});
        const float r = TornadoLook::FunnelRadius(foot);
        band.transform().localScale({r, kBandHeight, r});
        auto& renderer = band.AddComponent<engine::MeshRenderer>(SharedBandMesh(stripes), color);
        renderer.castShadows = i == 0;  // one blob at the foot, not a stack of them
        TornadoFunnel::Band entry;
        entry.renderer = &renderer;
        entry.heightShare = foot / ((TornadoLook::kBands - 1) * kBandStep);
        // Faster at the foot, as a real funnel turns: 520 degrees a second down to 260.
        entry.spinSpeed = -(520 - 260 * entry.heightShare);
        entry.angle = 37.f * i;
        entry.phase = 0.8f * i;
        funnel.bands.push_back(entry);
    }
    return funnel;
}

}  // namespace

float TornadoLook::FunnelRadius(float y) {
    return 0.22f + 0.06f * y + 0.045f * y * y;
}

TornadoParts TornadoLook::Build(engine::GameObject& tornado, TornadoStripes stripes, engine::Vec4 color) {
    TornadoParts out;

    // Sparse specks of debris climbing around the funnel: they show it draws things up.
    engine::ParticleSystem& debris = AddSystem(tornado);
    debris.shape = engine::ParticleShape::Cone;
    debris.radius = 0.5f;
    debris.radiusThickness = 0.2f;
    debris.coneAngle = 10;
    debris.flare = 0.04f;
    debris.riseSpeed = 2.6f;
    debris.orbitSpeed = 380;
    debris.startLifetime = 1.9f;
    debris.startSize = 0.2f;
    debris.endSizeScale = 1.4f;
    debris.emissionRate = 36;
    debris.variation = 0.3f;
    debris.startColor = color;
    debris.opacity = 0.75f;
    debris.prewarm = true;
    out.body = &debris;

    // A thin ring turning at the border of the storm, low over the street.
    engine::ParticleSystem& ring = AddSystem(Child(tornado, "TornadoBorders 1"));
    ring.shape = engine::ParticleShape::Circle;
    ring.radius = 1.5f;
    ring.radiusThickness = 0.08f;
    ring.riseSpeed = 0.05f;
    ring.orbitSpeed = 160;
    ring.startLifetime = 1.2f;
    ring.startSize = 0.32f;
    ring.endSizeScale = 1.3f;
    ring.emissionRate = 45;
    ring.variation = 0.2f;
    ring.startColor = color;
    ring.opacity = 0.5f;
    ring.prewarm = true;
    out.borders = &ring;

    // A low puff of dust where the funnel touches the ground.
    engine::ParticleSystem& dust = AddSystem(Child(tornado, "Ground"));
    dust.shape = engine::ParticleShape::Circle;
    dust.radius = 0.8f;
    dust.radiusThickness = 0.6f;
    dust.riseSpeed = 0.35f;
    dust.orbitSpeed = 220;
    dust.startLifetime = 1.1f;
    dust.startSize = 0.6f;
    dust.endSizeScale = 1.8f;
    dust.emissionRate = 30;
    dust.variation = 0.3f;
    dust.startColor = color;
    dust.opacity = 0.3f;
    dust.prewarm = true;
    out.ground = &dust;

    out.funnel = &BuildFunnel(tornado, stripes, color);
    out.funnel->colourSource = &debris;
    return out;
}

}  // namespace scenes
