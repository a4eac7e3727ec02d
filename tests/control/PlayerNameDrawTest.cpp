// A follower closes the share frame time × smooth of its gap to target + offset each frame,
// and lands on it when that share reaches one.
#include "control/PlayerNameDraw.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

TEST(PlayerNameDraw, FollowsTheTargetSmoothly) {
    struct Case {
        float smooth;
        float frameTime;
        Vec3 expected;  // from (0, 0, 0); target at (10, 0, -20), offset (0, 4, 0)
    };
    const Case cases[] = {
        {5, 0.02f, {1, 0.4f, -2}},   // a tenth of the gap
        {50, 0.02f, {10, 4, -20}},   // frame time × smooth = 1: there in one frame
        {500, 0.02f, {10, 4, -20}},  // above 1 it does not overshoot
        {0, 0.02f, {0, 0, 0}},       // no rate: it stays
        {-5, 0.02f, {0, 0, 0}},      // a negative rate is clamped to none
    };
    for (const Case& c : cases) {
        testing_support::EngineFixture engine(c.frameTime);
        engine::GameObject* label = nullptr;
        engine.Load("Follow", [&](engine::Scene&) {
            auto& target = engine::GameObject::Create("Tornado");
            target.transform().position({10, 0, -20});
            label = &engine::GameObject::Create("Name");
            auto& follow = label->AddComponent<PlayerNameDraw>();
            follow.target = &target.transform();
            follow.smooth = c.smooth;
            follow.offset = {0, 4, 0};
        });
        engine.Step();
        const Vec3 at = label->transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4) << "smooth " << c.smooth;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4) << "smooth " << c.smooth;
        EXPECT_NEAR(at.z, c.expected.z, 1e-4) << "smooth " << c.smooth;
    }
}

}  // namespace
