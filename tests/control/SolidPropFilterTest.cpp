// The player's mover is blocked by exactly the solid props it cannot take yet: buses, kiosks
// and buildings above its level; smaller street props never block.
#include "control/JoysticController.h"
#include "control/PlayerController.h"
#include "control/PlayerMove.h"
#include "control/SolidPropFilter.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "match/ArenaLayers.h"
#include "match/EnemyDestroyer.h"
#include "scenes/PropCatalog.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::Vec3;
using testing_support::ArenaFixture;

TEST(SolidPropFilter, TheMaskFollowsThePlayersLevel) {
    struct Case {
        int lvl;
        std::vector<int> blockingLevels;
    };
    const Case cases[] = {{1, {5, 6, 7, 8}}, {4, {5, 6, 7, 8}}, {5, {6, 7, 8}}, {7, {8}}, {8, {}}, {9, {}}};
    ArenaFixture arena;
    arena.Load();
    const auto& mask = arena.player().GetComponent<engine::CharacterController>()->collisionMask;
    for (const Case& c : cases) {
        arena.player().lvl = c.lvl;
        arena.Step();
        EXPECT_TRUE(mask.Contains(arena::kGroundLayer)) << "lvl " << c.lvl;
        EXPECT_TRUE(mask.Contains(arena::kWallLayer)) << "lvl " << c.lvl;
        EXPECT_FALSE(mask.Contains(arena::kTornadoLayer)) << "lvl " << c.lvl;
        for (int level = 1; level <= 8; ++level) {
            const bool blocks =
                std::find(c.blockingLevels.begin(), c.blockingLevels.end(), level) != c.blockingLevels.end();
            EXPECT_EQ(mask.Contains(arena::kPropLayerBase + level), blocks) << "lvl " << c.lvl << ", prop " << level;
        }
    }
}

// Driven into a bus (level 5), a level-1 tornado stops at it; a car (level 3) it passes through.
TEST(SolidPropFilter, ABusStopsASmallTornadoACarDoesNot) {
    struct Case {
        scenes::PropKind kind;
        bool blocks;
    };
    for (const Case& c : {Case{scenes::PropKind::Bus, true}, Case{scenes::PropKind::Car, false}}) {
        ArenaFixture arena;
        arena.Load([&](ArenaFixture&) { scenes::CreateProp(c.kind, {0, 0, 12}, 90); });
        arena.joystick().inputVector = {0, 0, 1};
        arena.Step(150);  // 15 units at speed 5
        const float z = arena.player().transform().position().z;
        if (c.blocks)
            EXPECT_LT(z, 11) << "stopped in front of the bus";
        else
            EXPECT_GT(z, 14) << "through the car";
    }
}

}  // namespace
