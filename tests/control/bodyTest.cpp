// The swaying body: its top lags behind a moving root and the top part tilts toward the lag;
// with no mass nothing sways.
#include "control/body.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

struct SwayScene {
    testing_support::EngineFixture engine{0.02f};
    body* sway = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* top = nullptr;
    engine::GameObject* lagging = nullptr;

    explicit SwayScene(float mass) {
        engine.Load("Sway", [&](engine::Scene&) {
            auto& holder = engine::GameObject::Create("Body");
            holder.transform().position({0, 0, 0});
            root = &engine::GameObject::Create("Root", &holder.transform());
            lagging = &engine::GameObject::Create("TopStabilizer", &holder.transform());
            top = &engine::GameObject::Create("Top", &holder.transform());
            sway = &holder.AddComponent<body>();
            sway->top_part = &top->transform();
            sway->top_stabilizer = &lagging->transform();
            sway->root_stabilizer = &root->transform();
            sway->mass = mass;
        });
    }
};

TEST(BodySway, WithoutMassTheTopStaysAndNothingTilts) {
    SwayScene scene(0);
    for (int i = 0; i < 30; ++i) {
        scene.root->transform().position({0.2f * i, 0, 0.1f * i});
        scene.engine.Step();
    }
    const Vec3 top = scene.lagging->transform().position();
    EXPECT_NEAR(glm::length(top), 0, 1e-5) << "the top stays where it was when enabled";
    const engine::Quat tilt = scene.top->transform().localRotation();
    EXPECT_NEAR(std::abs(glm::dot(tilt, engine::Identity())), 1, 1e-6) << "zero tilt";
}

TEST(BodySway, TheTopLagsAndTiltsTowardTheLagThenSettles) {
    SwayScene scene(1);
    scene.root->transform().position({2, 0, 0});
    scene.engine.Step();
    // a = 0 + 2 × 0.06; the velocity term is still 0; then it picks up a tenth of the gap.
    EXPECT_NEAR(scene.lagging->transform().position().x, 0.12f, 1e-5);
    EXPECT_NEAR(scene.sway->swayVelocity.x, (2 - 0.12f) * 0.1f, 1e-5);
    // d = (0.12 - 2, 0, 0): the top part turns about z by -d.x × 6 degrees.
    EXPECT_NEAR(scene.top->transform().localRotation().z, std::sin(glm::radians((2 - 0.12f) * 6) / 2), 1e-4);

    for (int i = 0; i < 600; ++i)
        scene.engine.Step();
    EXPECT_NEAR(scene.lagging->transform().position().x, 2, 1e-2) << "at rest the top is back over the root";
    EXPECT_NEAR(std::abs(glm::dot(scene.top->transform().localRotation(), engine::Identity())), 1, 1e-4);
}

}  // namespace
