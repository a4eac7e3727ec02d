// The blink that shows a returned player's protection: the tornado's look goes and comes while
// the protection lasts and is whole again afterwards; the props it carries and its name stay.
#include "control/PlayerController.h"
#include "control/ProtectionBlink.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::GameObject;
using testing_support::ArenaFixture;

// Whether every particle system and mesh of the tornado itself is switched on, and whether all
// of them are off.
struct Look {
    bool allOn = true;
    bool allOff = true;
};

Look LookOf(PlayerController& player) {
    Look look;
    const engine::Transform* holder = player.GetChildPropsTransform();
    auto note = [&](engine::Component& drawn) {
        if (drawn.transform().IsChildOf(*holder))
            return;
        look.allOn = look.allOn && drawn.enabled();
        look.allOff = look.allOff && !drawn.enabled();
    };
    for (auto* system : player.gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        note(*system);
    for (auto* mesh : player.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        note(*mesh);
    return look;
}

TEST(ProtectionBlink, TheTornadoBlinksWhileProtectedAndIsWholeAfterwards) {
    ArenaFixture arena;
    arena.Load([](ArenaFixture& a) {
        a.player().deathTimer = 0.1f;
        a.player().returnProtection = 1;
    });
    auto* blink = arena.player().GetComponent<ProtectionBlink>();
    ASSERT_NE(blink, nullptr) << "the player's tornado is built with its blink";
    // A prop being absorbed and a mesh that is part of the tornado's look.
    auto& carried = GameObject::Create("Carried prop", arena.player().GetChildPropsTransform());
    auto& carriedMesh = carried.AddComponent<engine::MeshRenderer>();
    auto& funnel = GameObject::Create("Funnel", &arena.player().transform());
    funnel.AddComponent<engine::MeshRenderer>();

    arena.player().TimerDeath();
    arena.StepUntil([&] { return !arena.player().isDead; }, 100);
    ASSERT_TRUE(arena.player().IsProtected());

    int hiddenFrames = 0;
    int shownFrames = 0;
    int changes = 0;
    bool wasHidden = false;
    while (arena.player().IsProtected()) {
        arena.Step();
        const Look look = LookOf(arena.player());
        EXPECT_TRUE(look.allOn || look.allOff) << "the whole look blinks together";
        EXPECT_EQ(look.allOff, blink->LookHidden());
        hiddenFrames += look.allOff ? 1 : 0;
        shownFrames += look.allOn ? 1 : 0;
        changes += look.allOff != wasHidden ? 1 : 0;
        wasHidden = look.allOff;
        EXPECT_TRUE(carriedMesh.enabled()) << "a carried prop is not the tornado's look";
        EXPECT_TRUE(arena.player().playerNameText->gameObject().activeSelf());
    }
    // One second at 0.3 s a cycle: three or four times hidden and shown again.
    EXPECT_GE(changes, 6);
    EXPECT_GT(hiddenFrames, 10);
    EXPECT_GT(shownFrames, 10);

    arena.Step(3);
    EXPECT_TRUE(LookOf(arena.player()).allOn) << "whole again once the protection is over";
    EXPECT_FALSE(blink->LookHidden());
    for (auto* system : arena.player().gameObject().GetComponentsInChildren<engine::ParticleSystem>())
        EXPECT_TRUE(system->isPlaying());
}

TEST(ProtectionBlink, WithoutProtectionTheReturnDoesNotBlink) {
    ArenaFixture arena;
    arena.Load([](ArenaFixture& a) {
        a.player().deathTimer = 0.1f;
        a.player().returnProtection = 0;
    });
    arena.player().TimerDeath();
    arena.StepUntil([&] { return !arena.player().isDead; }, 100);
    for (int frame = 0; frame < 30; ++frame) {
        arena.Step();
        EXPECT_TRUE(LookOf(arena.player()).allOn);
    }
}

}  // namespace
