// The autopilot plays through the joystick as a finger would: toward smaller bots close by and the
// props the tornado can take, away from bigger tornadoes close by, and off the stick once the
// match is over.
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
    // The reference turns false once the prop's object is destroyed, which is how the test sees
    // the absorption. A plain pointer would dangle by then.
    engine::Ref<engine::GameObject> takeable;
    EnemyDestroyer* tooBig = nullptr;
    arena.Load([&](ArenaFixture& a) {
        takeable = &a.AddProp(1, {6, 0, 14}).gameObject();
        tooBig = &a.AddProp(3, {-4, 0, -6});  // nearer, but level 3
    });
    arena.player().gameObject().AddComponent<Autopilot>();
    // 400 is only the limit of frames; running into it is not a failure by itself, so the checks
    // below decide.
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
    // Only the ground distance counts, so height is left out. The bot was placed 6 units out along
    // x, and the gap has to grow beyond 9 even if the bot follows.
    EXPECT_GT(glm::distance(engine::Vec2(player.x, player.z), engine::Vec2(bot.x, bot.z)), 9);
    EXPECT_LT(player.x, -2) << "away from the hunter";
    EXPECT_FALSE(arena.player().isDead);
}

TEST(Autopilot, ChasesASmallerBotCloseByAndSwallowsIt) {
    ArenaFixture arena;
    EnemyTornadoController* prey = nullptr;
    EnemyDestroyer* prop = nullptr;
    arena.Load([&](ArenaFixture& a) {
        prey = &a.AddBot("Prey", {8, 0, 6}, 1);
        prop = &a.AddProp(1, {-5, 0, -3});  // nearer, but the bot comes first
    });
    // Set before the autopilot's first frame, so that it sees a level 1 bot as smaller from the
    // start.
    arena.player().lvl = 2;
    arena.player().gameObject().AddComponent<Autopilot>();
    arena.StepUntil([&] { return prey->isDead; }, 300);
    EXPECT_TRUE(prey->isDead);
    EXPECT_EQ(arena.player().GetDieCount(), 1);
    // The prop lies on the opposite side from the bot, so it can only be caught if the autopilot
    // went for it first.
    EXPECT_FALSE(prop->isAround);
}

TEST(Autopilot, LeavesBotsOfItsOwnLevelOrFarAwayAlone) {
    struct Case {
        int botLvl;
        Vec3 botPosition;
    };
    // Made without a game object, just to read the default huntDistance, so the second case stays
    // out of range when that default changes.
    const Autopilot defaults;
    // The first bot is well within reach and is spared for its level alone. The second is smaller
    // and is spared for its distance alone: its x by itself already exceeds huntDistance by 2.
    const Case cases[] = {{2, {6, 0, 4}},                             // as big as the player
                          {1, {-defaults.huntDistance - 2, 0, -2}}};  // beyond huntDistance
    for (const Case& c : cases) {
        ArenaFixture arena;
        EnemyTornadoController* bot = nullptr;
        engine::Ref<engine::GameObject> prop;
        arena.Load([&](ArenaFixture& a) {
            bot = &a.AddBot("Bot", c.botPosition, c.botLvl);
            prop = &a.AddProp(1, {0, 0, 16}).gameObject();
        });
        arena.player().lvl = 2;
        arena.player().gameObject().AddComponent<Autopilot>();
        // The prop disappearing proves that the autopilot was steering all the while, so the bot's
        // survival is not just the result of a player standing still.
        arena.StepUntil([&] { return !prop; }, 400);
        EXPECT_FALSE(prop) << "bot " << c.botLvl << ": the prop comes first";
        EXPECT_FALSE(bot->isDead) << "bot " << c.botLvl;
    }
}

TEST(Autopilot, LetsGoOfTheStickWhenTheMatchEnds) {
    ArenaOptions options;
    options.timerMinuts = 0;
    options.timerSeconds = 0.5f;
    ArenaFixture arena(options);
    // Something to steer for, far enough away that the stick is still in use when it is checked
    // after 10 frames.
    arena.Load([](ArenaFixture& a) { a.AddProp(1, {0, 0, 20}); });
    arena.player().gameObject().AddComponent<Autopilot>();
    arena.Step(10);
    EXPECT_NE(arena.joystick().InputVector(), Vec3(0)) << "it steers during the match";
    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    // The match may be marked as over after the autopilot has already run in that frame, so it
    // gets further frames to let go.
    arena.Step(2);
    EXPECT_EQ(arena.joystick().InputVector(), Vec3(0));
}

}  // namespace
