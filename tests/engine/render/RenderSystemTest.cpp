// The render system without GL: culling and batching decide the frame's draw calls and
// triangles, blob shadows follow the casters, UI drawers paint in order, labels lay out.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UiDrawer.h"
#include "engine/render/UiPainter.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::GameObject;
using engine::MeshKind;
using engine::RenderSystem;
using engine::Vec3;
using testing_support::EngineFixture;

engine::MeshRenderer& Prop(MeshKind kind, Vec3 position) {
    GameObject& object = GameObject::Create("Prop");
    object.transform().position(position);
    return object.AddComponent<engine::MeshRenderer>(kind);
}

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Load("Street", [](engine::Scene&) {
            GameObject& camera = GameObject::Create("Main Camera");
            camera.tag = "MainCamera";
            camera.AddComponent<engine::Camera>();  // at the origin, looking along +z
        });
    }
    const engine::FrameStats& Frame() {
        engine.Step();
        return RenderSystem::Get().LastFrameStats();
    }
    EngineFixture engine;
};

TEST_F(RenderSystemTest, OneDrawCallPerMeshKindAndCulledObjectsCostNothing) {
    for (int i = 0; i < 3; ++i)
        Prop(MeshKind::Box, {i * 2.f - 2, 0, 10});
    Prop(MeshKind::Cylinder, {0, 0, 20});
    Prop(MeshKind::Cylinder, {3, 0, 25});
    Prop(MeshKind::Box, {0, 0, -10}).castShadows = false;  // behind the camera
    Prop(MeshKind::Cylinder, {500, 0, 10});                // far to the right
    const auto& stats = Frame();
    EXPECT_EQ(stats.visibleMeshes, 5);
    EXPECT_EQ(stats.culledMeshes, 2);
    const long boxTriangles = engine::ProceduralMeshes::Get(MeshKind::Box)->TriangleCount();
    const long cylinderTriangles = engine::ProceduralMeshes::Get(MeshKind::Cylinder)->TriangleCount();
    // Two mesh batches and one for the five blob shadows.
    EXPECT_EQ(stats.drawCalls, 3);
    EXPECT_EQ(stats.triangles, 3 * boxTriangles + 2 * cylinderTriangles + 5 * 2);
}

TEST_F(RenderSystemTest, DisabledRenderersAndObjectsWithoutAMeshAreNotDrawn) {
    auto& hidden = Prop(MeshKind::Box, {0, 0, 10});
    auto& inactive = Prop(MeshKind::Box, {1, 0, 10});
    auto& empty = Prop(MeshKind::Box, {2, 0, 10});
    hidden.enabled(false);
    inactive.gameObject().SetActive(false);
    empty.mesh.reset();
    EXPECT_EQ(Frame().drawCalls, 0);
    hidden.enabled(true);
    EXPECT_EQ(Frame().visibleMeshes, 1);
    engine::Destroy(hidden.gameObject());
    engine.Step();
    EXPECT_EQ(Frame().visibleMeshes, 0);
}

TEST_F(RenderSystemTest, ParticlesAreOneDrawCall) {
    GameObject& storm = GameObject::Create("Storm");
    storm.transform().position({0, 0, 10});
    auto& particles = storm.AddComponent<engine::ParticleSystem>();
    particles.emissionRate = 500;
    engine.Step(10);
    const auto& stats = Frame();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_GT(stats.particles, 50);
    EXPECT_EQ(stats.triangles, 2L * stats.particles);
}

TEST_F(RenderSystemTest, WithoutACameraOnlyTheUiIsDrawn) {
    Prop(MeshKind::Box, {0, 0, 10});
    engine::Camera::main()->gameObject().SetActive(false);
    EXPECT_EQ(Frame().drawCalls, 0);
}

// Past the fog's end a mesh shows only the fog's colour; it is left out only where that is also
// the colour behind it, and nothing it could hide shows less fog than it does.
TEST(RenderSystemFog, MeshesWhollyInTheFogAreLeftOutOnlyWhereTheyCannotShow) {
    struct Case {
        const char* name;
        Vec3 position;  // of a unit box's base, seen by a camera at the origin looking along +z
        float depth;    // the box's length along z
        std::function<void(engine::RenderSettings&, engine::Camera&)> look;  // fog 30..140 by default
        Vec3 labelAt{0};  // where a name tag stands, if not at the origin (none there)
        bool drawn;
    };
    const auto asIs = [](engine::RenderSettings&, engine::Camera&) {};
    const Case cases[] = {
        {"inside the fog's range", {0, 0, 100}, 1, asIs, {}, true},
        {"reaching into the range", {0, 0, 135}, 20, asIs, {}, true},
        {"wholly beyond the end", {0, 0, 200}, 1, asIs, {}, false},
        {"just beyond the end", {0, 0, 141}, 1, asIs, {}, false},
        {"beyond, the sky another colour",
         {0, 0, 200},
         1,
         [](engine::RenderSettings&, engine::Camera& camera) {
             camera.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
         },
         {},
         true},
        {"beyond, without fog",
         {0, 0, 200},
         1,
         [](engine::RenderSettings& look, engine::Camera&) { look.fog = false; },
         {},
         true},
        {"before the start, where the end is set before it (the shaders end the fog at its start)",
         {0, 0, 20},
         1,
         [](engine::RenderSettings& look, engine::Camera&) { look.fogEnd = 10; },
         {},
         true},
        {"beyond, but before a name tag, which the fog only half hides", {0, 0, 200}, 1, asIs, {0, 1, 260}, true},
        {"beyond, and beyond the name tag too", {0, 0, 200}, 1, asIs, {0, 1, 150}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture engine;
        engine::Camera* camera = nullptr;
        engine.Load("Street", [&](engine::Scene&) {
            GameObject& lens = GameObject::Create("Main Camera");
            lens.tag = "MainCamera";
            camera = &lens.AddComponent<engine::Camera>();
        });
        c.look(RenderSystem::Get().settings, *camera);
        auto& box = Prop(MeshKind::Box, c.position);
        box.transform().localScale({1, 1, c.depth});
        if (c.labelAt != Vec3(0)) {
            GameObject& tag = GameObject::Create("Tag");
            tag.transform().position(c.labelAt);
            tag.AddComponent<engine::TextMesh>("Bot", engine::Vec4(1), 0.5f);
        }
        engine.Step();
        const auto& stats = RenderSystem::Get().LastFrameStats();
        EXPECT_EQ(stats.visibleMeshes, c.drawn ? 1 : 0);
        EXPECT_EQ(stats.culledMeshes, c.drawn ? 0 : 1);
    }
}

TEST_F(RenderSystemTest, AMeshLeftOutInTheFogKeepsItsBlobShadow) {
    // The blob is wider than the box and may reach back out of the fog.
    Prop(MeshKind::Box, {0, 0, 160}).transform().localScale({30, 1, 30});
    const auto& stats = Frame();
    EXPECT_EQ(stats.visibleMeshes, 0);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.triangles, 2);
}

// A UI drawer that runs a callback; registered while it lives.
struct Drawer : engine::UiDrawer {
    std::function<void(engine::UiPainter&)> draw;
    void DrawUi(engine::UiPainter& painter) override { draw(painter); }
};

TEST_F(RenderSystemTest, UiDrawersPaintInRegistrationOrderAfterThe3dView) {
    std::vector<int> order;
    Drawer first, second, third;
    const engine::Vec2 corners[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    first.draw = [&](engine::UiPainter& painter) {
        order.push_back(1);
        painter.DrawQuad(corners, {1, 1, 1, 1});
        RenderSystem::Get().RemoveUiDrawer(&second);  // removing another one while drawing
    };
    second.draw = [&](engine::UiPainter&) { order.push_back(2); };
    third.draw = [&](engine::UiPainter& painter) {
        order.push_back(3);
        EXPECT_EQ(painter.ScreenSize(), engine::Vec2(540, 960));
    };
    RenderSystem& system = RenderSystem::Get();
    system.AddUiDrawer(&first);
    system.AddUiDrawer(&second);
    system.AddUiDrawer(&third);
    system.AddUiDrawer(&first);  // once only
    const auto& stats = Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.triangles, 2);
    system.RemoveUiDrawer(&first);
    system.RemoveUiDrawer(&third);
    order.clear();
    Frame();
    EXPECT_TRUE(order.empty());
}

TEST_F(RenderSystemTest, TextLabelsAreSizedInWorldUnitsAndDrawnWithTheFont) {
    GameObject& object = GameObject::Create("Name");
    object.transform().position({0, 2, 10});
    auto& label = object.AddComponent<engine::TextMesh>("Bot 7", engine::Vec4(1), 0.5f);
    const engine::Vec2 size = label.worldSize();
    EXPECT_GT(size.x, 0.8f);
    EXPECT_NEAR(size.y, 0.5f * 1.17f, 0.05f);  // one line of DejaVu Sans
    object.transform().localScale(Vec3(2));
    EXPECT_NEAR(label.worldSize().x, 2 * size.x, 1e-4f);
    const auto& stats = Frame();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.triangles, 2 * 4);  // four glyphs, the space draws nothing
    label.text.clear();
    EXPECT_EQ(Frame().drawCalls, 0);
}

}  // namespace
