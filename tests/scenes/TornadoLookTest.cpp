// The tornado's look: the layout the match looks up (the three effects, the funnel), a funnel
// that is narrow at the ground and wide at the top, grows with the tornado, takes the colour the
// match paints, hides while the tornado is swallowed and sways as it moves.
#include "control/body.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "match/Stats.h"
#include "scenes/TornadoFunnel.h"
#include "scenes/TornadoLook.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec3;
using engine::Vec4;
using scenes::TornadoLook;
using scenes::TornadoParts;

// One tornado alone in a scene, already started: the constructor loads, builds and runs a frame of
// 0.02 s, so tests can read the parts at once. The pointers do not own what they point to and hold
// only while the engine member lives.
struct LookScene {
    testing_support::EngineFixture engine{0.02f};
    GameObject* tornado = nullptr;
    TornadoParts parts;

    explicit LookScene(scenes::TornadoStripes stripes = scenes::TornadoStripes::Dark) {
        engine.Load("Arena", [&](engine::Scene&) {
            tornado = &GameObject::Create("Tornado");
            parts = TornadoLook::Build(*tornado, stripes);
        });
        engine.Step();
    }

    // Listed in the funnel's own order, lowest band first. The tests count on that when they take
    // front() as the foot and back() as the top.
    std::vector<engine::MeshRenderer*> Bands() const {
        std::vector<engine::MeshRenderer*> out;
        for (const auto& band : parts.funnel->bands)
            out.push_back(band.renderer.Get());
        return out;
    }
};

// The body effect sits on the tornado itself, the other two on children found by name, so renaming
// a child breaks the lookup even if the effect is still there.
TEST(TornadoLook, BuildsTheLayoutTheMatchLooksUp) {
    LookScene scene;
    ASSERT_TRUE(scene.parts.body && scene.parts.borders && scene.parts.ground && scene.parts.funnel);
    EXPECT_EQ(scene.tornado->GetComponent<ParticleSystem>(), scene.parts.body);
    EXPECT_EQ(scene.tornado->transform().Find("TornadoBorders 1")->gameObject().GetComponent<ParticleSystem>(),
              scene.parts.borders);
    EXPECT_EQ(scene.tornado->transform().Find("Ground")->gameObject().GetComponent<ParticleSystem>(),
              scene.parts.ground);
    EXPECT_EQ(static_cast<int>(scene.parts.funnel->bands.size()), TornadoLook::kBands);
    // Only one frame of 0.02 s has run, so the particles must come from prewarming, not from
    // ordinary emission.
    for (ParticleSystem* effect : {scene.parts.body, scene.parts.borders, scene.parts.ground})
        EXPECT_GT(effect->particleCount(), 0) << "prewarmed";
    for (const auto& p : scene.parts.ground->Particles())
        EXPECT_LT(scene.parts.ground->WorldPosition(p).y, 1.f) << "dust stays at the foot";
}

TEST(TornadoLook, TheFunnelIsNarrowAtTheGroundWideAtTheTopAndGrowsWithTheTornado) {
    LookScene scene;
    const auto bands = scene.Bands();
    // The world scale stands in for the radius. The checks only compare bands with each other or
    // with themselves after scaling, so a constant factor between the two drops out.
    auto radius = [](const engine::MeshRenderer* band) { return band->transform().lossyScale().x; };
    for (size_t i = 1; i < bands.size(); ++i) {
        EXPECT_GT(radius(bands[i]), radius(bands[i - 1])) << "band " << i + 1 << " is wider than the one below";
        EXPECT_GT(bands[i]->worldBounds().Center().y, bands[i - 1]->worldBounds().Center().y);
    }
    const float top = radius(bands.back());
    EXPECT_GT(top, 4 * radius(bands.front()));
    EXPECT_NEAR(bands.back()->worldBounds().max.y, TornadoLook::kFunnelHeight, 0.35f);

    scene.tornado->transform().localScale(Vec3(2));  // a level-up scales the tornado
    scene.engine.Step();
    // The world scale includes the parents' scale, so doubling the tornado must double the top
    // band without touching the band itself.
    EXPECT_NEAR(radius(scene.Bands().back()), 2 * top, 1e-4f);
}

TEST(TornadoLook, TheBandsTakeThePaintedColourAndHideWhileSwallowed) {
    LookScene scene;
    const Vec4 red{1, 0, 0, 1};
    // Only the three particle effects are painted. The bands get the colour from them in the next
    // frame, hence the step before the checks.
    Stats::PaintEffects({scene.parts.body, scene.parts.borders, scene.parts.ground}, red);
    scene.engine.Step();
    for (const auto* band : scene.Bands()) {
        EXPECT_GT(band->color.r, 0.9f);
        EXPECT_LT(band->color.g + band->color.b, 0.01f);
        EXPECT_TRUE(band->enabled());
    }
    // Stopping the body effect alone has to hide every band; borders and ground are left playing
    // here.
    scene.parts.body->Stop();  // swallowed: the match stops the effects
    scene.engine.Step();
    for (const auto* band : scene.Bands())
        EXPECT_FALSE(band->enabled()) << "a swallowed tornado shows no funnel";
    EXPECT_FALSE(scene.parts.funnel->IsShown());
    scene.parts.body->Play();  // back in the match
    scene.engine.Step();
    for (const auto* band : scene.Bands())
        EXPECT_TRUE(band->enabled());
}

// Bands sit in the top part, which the funnel's body tilts; the top lags behind a moving tornado.
TEST(TornadoLook, TheFunnelLeansAsTheTornadoMovesAndStandsUpAtRest) {
    LookScene scene;
    auto* sway = scene.tornado->transform().Find("Funnel")->gameObject().GetComponent<body>();
    ASSERT_NE(sway, nullptr);
    const engine::Transform& topPart = *sway->top_part;
    for (int i = 0; i < 30; ++i) {
        scene.tornado->transform().Translate({0.1f, 0, 0});  // 5 units a second along x
        scene.engine.Step();
    }
    // For unit quaternions the dot product is the cosine of half the angle between them, and abs
    // treats q and -q as the same rotation. Zero means upright; 1e-5 is a tilt of about half a
    // degree.
    const float leaning = 1 - std::abs(glm::dot(topPart.localRotation(), engine::Identity()));
    EXPECT_GT(leaning, 1e-5f) << "the top part tilts while moving";
    const Vec3 topOfFunnel = scene.Bands().back()->transform().position();
    EXPECT_LT(topOfFunnel.x, scene.tornado->transform().position().x) << "the top trails behind";

    // Forty units in one frame would be 2000 units a second. The stabilizer has to be within one
    // unit of the tornado after a single step, so it must jump along rather than trail behind.
    scene.tornado->transform().Translate({40, 0, 0});  // placed far away (a spawn): no wild swing
    scene.engine.Step();
    EXPECT_LT(std::abs(sway->top_stabilizer->position().x - scene.tornado->transform().position().x), 1.f);
    // Six seconds at rest let the sway die out. The tolerance of 1e-4 on the cosine still allows a
    // tilt of about 1.6 degrees.
    for (int i = 0; i < 300; ++i)
        scene.engine.Step();
    EXPECT_NEAR(std::abs(glm::dot(topPart.localRotation(), engine::Identity())), 1, 1e-4) << "upright at rest";
}

TEST(TornadoLook, ThePlayersFunnelIsStripedInWhiteTheRivalsInADarkerShade) {
    // Counts the vertices with alpha 0 and full red, the mark by which this test tells a stripe
    // that keeps its own colour from one that takes the paint.
    auto untinted = [](const engine::Mesh& mesh) {
        int count = 0;
        for (const auto& v : mesh.vertices)
            count += v.color.a == 0 && v.color.r == 1;
        return count;
    };
    // Shared pointers keep both meshes alive after their scenes are gone. The inner blocks end the
    // first engine before the second one starts.
    std::shared_ptr<const engine::Mesh> playerMesh, rivalMesh;
    {
        LookScene player(scenes::TornadoStripes::White);
        playerMesh = player.Bands().front()->mesh;
    }
    {
        LookScene rival(scenes::TornadoStripes::Dark);
        rivalMesh = rival.Bands().front()->mesh;
    }
    EXPECT_GT(untinted(*playerMesh), 0) << "white stripes keep their own colour";
    EXPECT_EQ(untinted(*rivalMesh), 0);
    // Compares addresses: the two stripe patterns must not share one mesh object.
    EXPECT_NE(playerMesh, rivalMesh);
}

}  // namespace
