// The autopilot plays through the joystick as a finger would: toward the props the tornado can
// take, away from bigger tornadoes close by, and off the stick once the match is over.
#include "control/Autopilot.h"
#include "control/EnemyTornadoController.h"
#include "control/JoysticController.h"
#include "control/PlayerController.h"
#include "engine/core/GameObject.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

using engine::Vec3;
using testing_support::ArenaFixture;
using testing_support::ArenaOptions;

TEST(Autopilot, HeadsForAPropTheTornadoCanTakeAndAbsorbsIt) {
    ArenaFixture arena;
    engine::Ref<engine::GameObject> takeable;
    EnemyDestroyer* tooBig = nullptr;
    arena.Load([&](ArenaFixture& a) {
        takeable = &a.AddProp(1, {6, 0, 14}).gameObject();
        tooBig = &a.AddProp(3, {-4, 0, -6});  // nearer, but level 3
    });
    arena.player().gameObject().AddComponent<Autopilot>();
    arena.StepUntil([&] { return !takeable; }, 400);
    EXPECT_FALSE(takeable) << "absorbed";
    EXPECT_EQ(arena.player().countItems, 1);
    EXPECT_FALSE(tooBig->isAround);
}

TEST(Autopilot, FleesABiggerTornadoCloseBy) {
    ArenaFixture arena;
    EnemyTornadoController* hunter = nullptr;
    arena.Load([&](ArenaFixture& a) { hunter = &a.AddBot("Hunter", {6, 0, 0}, 3); });
    arena.player().gameObject().AddComponent<Autopilot>();
    arena.Step(50);
    const Vec3 player = arena.player().transform().position();
    const Vec3 bot = hunter->transform().position();
    EXPECT_GT(glm::distance(engine::Vec2(player.x, player.z), engine::Vec2(bot.x, bot.z)), 9);
    EXPECT_LT(player.x, -2) << "away from the hunter";
    EXPECT_FALSE(arena.player().isDead);
}

TEST(Autopilot, LetsGoOfTheStickWhenTheMatchEnds) {
    ArenaOptions options;
    options.timerMinuts = 0;
    options.timerSeconds = 0.5f;
    ArenaFixture arena(options);
    arena.Load([](ArenaFixture& a) { a.AddProp(1, {0, 0, 20}); });
    arena.player().gameObject().AddComponent<Autopilot>();
    arena.Step(10);
    EXPECT_NE(arena.joystick().InputVector(), Vec3(0)) << "it steers during the match";
    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    arena.Step(2);
    EXPECT_EQ(arena.joystick().InputVector(), Vec3(0));
}

}  // namespace
