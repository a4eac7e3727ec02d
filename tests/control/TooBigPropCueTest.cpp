// The cue that tells the player which props are still too big: a prop above the player's level
// that its scan touches flashes and comes back to its own colour; props it can take, and props
// only a bot touches, never flash. The beginner's autopilot learns from the flashes it sees.
#include "control/Autopilot.h"
#include "control/PlayerController.h"
#include "control/TooBigPropCue.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "match/EnemyDestroyer.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using engine::Vec4;
using testing_support::ArenaFixture;
using testing_support::PropColliders;

const Vec4 kBenchBrown{0.55f, 0.38f, 0.22f, 0.5f};  // half faded: the cue keeps the alpha

EnemyDestroyer& AddPaintedProp(ArenaFixture& arena, float lvl, Vec3 position) {
    EnemyDestroyer& prop = arena.AddProp(lvl, position, PropColliders::Box);
    prop.gameObject().AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, kBenchBrown);
    return prop;
}

Vec4 ColourOf(EnemyDestroyer& prop) {
    return prop.GetComponent<engine::MeshRenderer>()->color;
}

TooBigPropCue& CueOf(ArenaFixture& arena) {
    auto* cue = arena.player().GetComponent<TooBigPropCue>();
    EXPECT_NE(cue, nullptr) << "the player's tornado is built with its cue";
    return *cue;
}

TEST(TooBigPropCue, APropTooBigForThePlayerFlashesWhileTouchedAndTurnsBackToItsColour) {
    ArenaFixture arena;  // 0.02 s frames
    EnemyDestroyer* bench = nullptr;
    arena.Load([&](ArenaFixture& a) { bench = &AddPaintedProp(a, 2, {1, 0, 0}); });
    TooBigPropCue& cue = CueOf(arena);
    arena.Step(2);
    ASSERT_TRUE(cue.Flashing(bench->gameObject()));
    EXPECT_FALSE(bench->isAround) << "the rule stays: a level-1 tornado does not take a level-2 prop";
    const Vec4 flashed = ColourOf(*bench);
    EXPECT_GT(flashed.r - flashed.g, kBenchBrown.r - kBenchBrown.g + 0.3f) << "redder than the bench";
    EXPECT_FLOAT_EQ(flashed.a, kBenchBrown.a);

    // Touched on: a new flash follows each one that ends, one in each flashSeconds.
    arena.Step(static_cast<int>(2.5f * cue.flashSeconds / 0.02f));
    EXPECT_TRUE(cue.Flashing(bench->gameObject()));
    EXPECT_EQ(cue.FlashesShown(bench->gameObject()), 3);
    EXPECT_FALSE(bench->isAround);

    // Moved away from it: the flash ends and the colour is exactly its own again.
    arena.player().transform().position({40, 0, 0});
    arena.Step(static_cast<int>(cue.flashSeconds / 0.02f) + 2);
    EXPECT_FALSE(cue.Flashing(bench->gameObject()));
    EXPECT_EQ(ColourOf(*bench), kBenchBrown);
    EXPECT_EQ(cue.FlashesShown(bench->gameObject()), 3);
}

TEST(TooBigPropCue, OnlyPropsTooBigForThePlayerFlash) {
    struct Case {
        const char* what;
        float propLvl;
        Vec3 propPosition;
        bool botBeside;  // a level-1 bot stands on the prop, the player far away
        bool flashes;
        bool taken;
    };
    const Case cases[] = {
        {"a prop of the player's level is taken, not refused", 1, {1, 0, 0}, false, false, true},
        {"a prop of level 1.5 is above level 1", 1.5f, {1, 0, 0}, false, true, false},
        {"a too-big prop only a bot touches", 2, {30, 0, 0}, true, false, false},
        {"a too-big prop out of the player's reach", 2, {12, 0, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaFixture arena;
        EnemyDestroyer* prop = nullptr;
        arena.Load([&](ArenaFixture& a) {
            prop = &AddPaintedProp(a, c.propLvl, c.propPosition);
            if (c.botBeside)
                a.AddBot("Bot", c.propPosition + Vec3(0.5f, 0, 0), 1);
        });
        arena.Step(3);
        EXPECT_EQ(CueOf(arena).Flashing(prop->gameObject()), c.flashes);
        EXPECT_EQ(prop->isAround, c.taken);
        if (!c.flashes) {
            EXPECT_EQ(CueOf(arena).FlashesShown(prop->gameObject()), 0);
        }
    }
}

TEST(TooBigPropCue, AFlashingPropThePlayerGrowsIntoIsTakenInItsOwnColour) {
    ArenaFixture arena;
    EnemyDestroyer* bench = nullptr;
    arena.Load([&](ArenaFixture& a) { bench = &AddPaintedProp(a, 2, {1, 0, 0}); });
    arena.Step(2);
    ASSERT_TRUE(CueOf(arena).Flashing(bench->gameObject()));
    arena.player().UpdateSize();
    arena.Step(2);
    EXPECT_TRUE(bench->isAround);
    EXPECT_FALSE(CueOf(arena).Flashing(bench->gameObject()));
    const Vec4 colour = ColourOf(*bench);
    EXPECT_NEAR(colour.r, kBenchBrown.r, 1e-6f);
    EXPECT_NEAR(colour.g, kBenchBrown.g, 1e-6f);
    EXPECT_NEAR(colour.b, kBenchBrown.b, 1e-6f);
}

TEST(TooBigPropCue, TheFlashIsRedExceptOnARedPropWhichGoesDark) {
    struct Case {
        Vec3 own;
        bool red;  // else dark
    };
    const Case cases[] = {{{0.55f, 0.38f, 0.22f}, true},   // bench
                          {{1, 1, 1}, true},               // white container
                          {{0.2f, 0.6f, 0.85f}, true},     // blue bike
                          {{0.8f, 0.2f, 0.2f}, false},     // red car
                          {{0.85f, 0.15f, 0.1f}, false}};  // buoy
    for (const Case& c : cases) {
        const Vec3 flash = TooBigPropCue::FlashColour(c.own);
        if (c.red) {
            EXPECT_GT(flash.r, flash.g + 0.4f) << c.own.r << ' ' << c.own.g << ' ' << c.own.b;
        } else {
            EXPECT_LT(flash.r + flash.g + flash.b, 0.6f * (c.own.r + c.own.g + c.own.b))
                << c.own.r << ' ' << c.own.g << ' ' << c.own.b;
            EXPECT_LT(flash.r - flash.g, c.own.r - c.own.g) << "not redder";
        }
    }
}

// A beginner heads for the nearest prop it might take, misjudging one level up. Without the
// cue it keeps pushing against the too-big bench; with it, it learns after two flashes and goes
// for the cone.
TEST(TooBigPropCue, TheBeginnersAutopilotLearnsFromTheFlashesItSees) {
    for (const bool withCue : {false, true}) {
        SCOPED_TRACE(withCue ? "with the cue" : "without the cue");
        ArenaFixture arena;
        EnemyDestroyer* bench = nullptr;
        engine::Ref<engine::GameObject> cone;
        arena.Load([&](ArenaFixture& a) {
            bench = &AddPaintedProp(a, 2, {0, 0, 5});
            cone = &AddPaintedProp(a, 1, {0, 0, -12}).gameObject();
        });
        if (!withCue)
            engine::Destroy(*arena.player().GetComponent<TooBigPropCue>());
        auto& pilot = arena.player().gameObject().AddComponent<Autopilot>();
        pilot.PlayLikeABeginner();
        pilot.wanderDegrees = 0;
        pilot.pauseChance = 0;
        arena.StepUntil([&] { return !cone; }, 1500);  // 30 s
        EXPECT_EQ(!cone, withCue) << "the cone absorbed";
        EXPECT_FALSE(bench->isAround);
    }
}

}  // namespace
