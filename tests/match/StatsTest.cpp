// Tornado growth and absorption: the scan sphere by level and scale, which props are captured,
// which tornadoes are swallowed, and the level-up that follows the score.
#include "control/CameraController.h"
#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "control/PlayerMove.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "hud/UIManager.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"
#include "match/Stats.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::ArenaFixture;
using testing_support::ArenaOptions;
using testing_support::PropColliders;

const Vec3 kFarAway{-150, 0, -150};  // where the player waits when a test is about bots

// Moves only the player; the other options keep their defaults. Bots and props can then stand
// around the origin without the player taking part.
ArenaOptions PlayerFarAway() {
    ArenaOptions options;
    options.playerPosition = kFarAway;
    return options;
}

// The panel counts as shown when an object of that name can be found; its text and contents are
// not looked at.
bool IsDeathPanelShown() {
    return GameObject::Find("DeathPanel") != nullptr;
}

// --- The scan sphere ------------------------------------------------------------------------

TEST(ScanSphere, RadiusAndCentreHeightFollowTheLevelAndTheScale) {
    // Expected sphere for one bot. The radius grows with the y scale: level 4 has radius 2 at
    // scale 1 and 4 at scale 2. The centre does not move with the scale, as the two level-4 rows
    // and the two level-8 rows show. In the rows up to level 4 it lies at 8 times the height,
    // while higher levels use other factors: at level 6, height 0.5 gives 6.2, a factor of 12.4.
    struct Case {
        int lvl;
        float scaleY;
        float height;  // of the tornado's position
        float radius;
        float centreY;
    };
    const Case cases[] = {
        {1, 1, 1, 3, 8},  // the height is multiplied by 8, not raised by it
        {2, 1, 0.5f, 3, 4},       {3, 2, 0.5f, 6, 4},     {4, 1, 1, 2, 8},
        {4, 2, 1, 4, 8},          {5, 1.3f, 1, 2, 8.6f},  {6, 1.7f, 0.5f, 2, 6.2f},
        {7, 2.4f, 0.5f, 2, 8.4f}, {8, 3.5f, 0.25f, 2, 8}, {8, 7, 0.25f, 4, 8},
    };
    // Each surface point is bracketed by two probes. For radius 3 they stand 2.9 and 3.1 from the
    // expected centre, so a radius wrong by more than 0.1 fails on one side.
    constexpr float kMargin = 0.1f;
    for (const Case& c : cases) {
        ArenaFixture arena(PlayerFarAway());
        const Vec3 centre{20, c.centreY, 0};
        std::vector<EnemyDestroyer*> inside;
        std::vector<EnemyDestroyer*> outside;
        arena.Load([&](ArenaFixture& a) {
            auto& bot = a.AddBot("Bot", {20, c.height, 0}, c.lvl);
            bot.transform().localScale({1, c.scaleY, 1});
            // The probes above and below pin the centre height as well as the radius. With radius
            // 3, a centre 0.2 too high would be 3.1 away from the lower inside probe and miss it.
            for (const Vec3 direction : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1)}) {
                inside.push_back(&a.AddProbe(centre + direction * (c.radius - kMargin)));
                outside.push_back(&a.AddProbe(centre + direction * (c.radius + kMargin)));
            }
        });
        arena.Step();
        for (size_t i = 0; i < inside.size(); ++i) {
            EXPECT_TRUE(inside[i]->isAround) << "lvl " << c.lvl << " scale " << c.scaleY << ", probe " << i;
            EXPECT_FALSE(outside[i]->isAround) << "lvl " << c.lvl << " scale " << c.scaleY << ", probe " << i;
        }
    }
}

// The level-9 bot outranks both its neighbours, so by level alone it could take the prop and
// swallow the smaller bot. That nothing happens must therefore come from the scan finding nothing.
TEST(ScanSphere, AboveLevelEightNothingNearTheTornadoIsTaken) {
    ArenaFixture arena(PlayerFarAway());
    EnemyTornadoController* bot = nullptr;
    EnemyTornadoController* smaller = nullptr;
    EnemyDestroyer* prop = nullptr;
    arena.Load([&](ArenaFixture& a) {
        bot = &a.AddBot("Bot", {30, 0, 0}, 9);
        smaller = &a.AddBot("Smaller", {31, 0, 0}, 1);
        prop = &a.AddProp(2, {30.5f, 0, 0.5f});  // too big for the smaller bot
    });
    arena.Step(3);
    EXPECT_FALSE(prop->isAround);
    EXPECT_FALSE(smaller->isDead);
    EXPECT_EQ(bot->GetDieCount(), 0);
}

// --- Capturing props ------------------------------------------------------------------------

TEST(PropCapture, APropOfTheTornadosLevelIsTakenOneAboveIsNot) {
    struct Case {
        int tornadoLvl;
        float propLvl;
        bool captured;
    };
    // Prop levels are fractional and compared as they are. A prop of 1.01 is too big for a level-1
    // tornado, although cutting it to a whole number would let it through.
    const Case cases[] = {{1, 1, true},  {1, 2, false},   {1, 0.5f, true},  {1, 1.01f, false}, {3, 3, true},
                          {3, 4, false}, {3, 2.5f, true}, {3, 3.5f, false}, {8, 8, true},      {7, 8, false}};
    for (const Case& c : cases) {
        ArenaFixture arena(PlayerFarAway());
        EnemyDestroyer* prop = nullptr;
        EnemyTornadoController* bot = nullptr;
        arena.Load([&](ArenaFixture& a) {
            bot = &a.AddBot("Bot", {20, 0, 0}, c.tornadoLvl);
            prop = &a.AddProp(c.propLvl, {21, 0, 0});
        });
        arena.Step();
        EXPECT_EQ(prop->isAround, c.captured) << "tornado " << c.tornadoLvl << ", prop " << c.propLvl;
        // The flag and the owner have to agree: a captured prop names its captor, and one left
        // alone names nobody.
        EXPECT_EQ(prop->destroyer.Get(), c.captured ? bot : nullptr);
    }
}

TEST(PropCapture, TheCaptureMovesThePropUnderTheHolderAndSwitchesItsCollidersOff) {
    ArenaFixture arena(PlayerFarAway());
    EnemyTornadoController* bot = nullptr;
    EnemyDestroyer* withMesh = nullptr;
    EnemyDestroyer* boxOnly = nullptr;
    arena.Load([&](ArenaFixture& a) {
        bot = &a.AddBot("Bot", {20, 0, 0}, 2);
        // The bot is scaled so that the check of the world scale below means something. Under a
        // parent scaled by 1.5, a prop that kept its local y scale of 2 would appear 3 high; to
        // stay at 2 its local value has to become about 1.33.
        bot->transform().localScale(Vec3(1.5f));
        withMesh = &a.AddProp(1, {21.5f, 0, 0}, PropColliders::BoxAndMesh);
        withMesh->transform().localScale({0.5f, 2, 0.5f});
        boxOnly = &a.AddProp(1, {20, 0, 1.5f}, PropColliders::Box);
    });
    // The first scan at the start has taken both; the fixture has put the bot back since.
    ASSERT_TRUE(withMesh->isAround);
    engine::Transform* holder = bot->GetChildPropsTransform();
    EXPECT_EQ(withMesh->transform().parent(), holder);
    EXPECT_EQ(boxOnly->transform().parent(), holder);
    EXPECT_NEAR(withMesh->transform().lossyScale().y, 2, 1e-4) << "the world scale stays";
    EXPECT_FALSE(withMesh->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(withMesh->GetComponent<engine::MeshCollider>()->enabled());
    // Only the first box of a box-only prop is switched off; the solid second box stays.
    const auto boxes = boxOnly->gameObject().GetComponents<engine::BoxCollider>();
    // Stops the test unless there are exactly two boxes, because both are indexed right after.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(boxes[0]->enabled());
    EXPECT_TRUE(boxes[1]->enabled());
}

TEST(PropCapture, ACapturedPropIsNotTakenOverByAnotherTornado) {
    ArenaFixture arena(PlayerFarAway());
    EnemyTornadoController* first = nullptr;
    EnemyTornadoController* second = nullptr;
    // A Ref and not a plain pointer, because the prop may be destroyed while the frames run and
    // the loop has to notice that.
    engine::Ref<EnemyDestroyer> prop;
    arena.Load([&](ArenaFixture& a) {
        first = &a.AddBot("First", {20, 0, 0}, 2);
        second = &a.AddBot("Second", {60, 0, 0}, 2);
        // Box only: its second, solid box stays in the scans after the capture.
        prop = &a.AddProp(1, {21.5f, 0, 0}, PropColliders::Box);
    });
    ASSERT_EQ(prop->destroyer.Get(), first);
    // The second bot comes near only after the load, so the scan at the start leaves the prop to
    // the first bot and the owner is known before the contest begins.
    second->transform().position({22, 0, 0});  // same level: neither swallows the other
    // Ends early once the prop is gone, since the checks inside dereference it.
    for (int frame = 0; frame < 20 && prop; ++frame) {
        arena.Step();
        ASSERT_TRUE(prop->destroyer) << "frame " << frame;
        EXPECT_EQ(prop->destroyer.Get(), first) << "frame " << frame;
        EXPECT_EQ(prop->transform().parent(), first->GetChildPropsTransform()) << "frame " << frame;
    }
    // Holds after the prop has gone too: the second bot must not be credited with an item that the
    // first one captured.
    EXPECT_EQ(second->countItems, 0);
}

TEST(PropCapture, ADeadTornadoCapturesNothing) {
    ArenaOptions options;
    options.playerPosition = {0, 0, 0};
    ArenaFixture arena(options);
    EnemyDestroyer* prop = nullptr;
    // At 0.02 s a frame the ten frames below last 0.2 s, so a timer of 100 s cannot bring the
    // player back during the check.
    arena.Load([&](ArenaFixture& a) { a.player().deathTimer = 100; });
    // Puts the player into the dead state directly, so no bigger bot is needed that could take the
    // prop itself.
    arena.player().TimerDeath();
    // Added only after the death; a prop present at the load could be captured by the scan at the
    // start.
    prop = &arena.AddProp(1, {1.5f, 0, 0});
    arena.Step(10);
    EXPECT_FALSE(prop->isAround);
    // Ends the death without waiting for the timer. The prop has not been moved, so its capture in
    // the next frame shows that death, and not distance, had prevented it.
    arena.player().StopTimer();
    arena.Step();
    EXPECT_TRUE(prop->isAround) << "alive again, the player takes it";
}

// --- Swallowing tornadoes -------------------------------------------------------------------

// The player (level 2, scale y 3, so the sphere has radius 9 around its base) against a level-1
// bot: only the x distance counts, as long as the bot's collider overlaps the sphere.
TEST(Swallowing, OnlyTheDistanceAlongXCountsInsideTheSphere) {
    struct Case {
        Vec3 offset;  // of the bot from the player
        bool swallowed;
    };
    // The first row is 8.5 away in total and still swallowed, because its x distance is 0. The row
    // at -7 shows that the distance has no sign: taken as a signed number, -7 would be less than
    // 5.
    const Case cases[] = {
        {{0, 0, 8.5f}, true},  // same x, far along z
        {{0, 0, -8.5f}, true}, {{4.9f, 0, 0}, true},
        {{-4.9f, 0, 3}, true}, {{5, 0, 0}, false},  // 5 on x is not less than 5
        {{5.5f, 0, 2}, false}, {{-7, 0, 0}, false},
        {{0, 0, 11}, false},  // same x, but the collider is outside the sphere
    };
    for (const Case& c : cases) {
        ArenaOptions options;
        options.playerPosition = {0, 0, 0};
        ArenaFixture arena(options);
        EnemyTornadoController* bot = nullptr;
        arena.Load([&](ArenaFixture& a) {
            a.player().lvl = 2;
            // Level 2 has radius 3 at scale 1, so a y scale of 3 gives 9. With the player at
            // height 0 the centre stays at 0 too, since the height is multiplied.
            a.player().transform().localScale({1, 3, 1});
            // The bot waits far away during the load, so the scan at the start cannot swallow it
            // before its offset is set.
            bot = &a.AddBot("Bot", kFarAway, 1);
        });
        bot->transform().position(c.offset);
        arena.Step();
        EXPECT_EQ(bot->isDead, c.swallowed) << "offset " << c.offset.x << ", " << c.offset.z;
        EXPECT_EQ(arena.player().GetDieCount(), c.swallowed ? 1 : 0) << "offset " << c.offset.x << ", " << c.offset.z;
    }
}

TEST(Swallowing, TheBiggerTornadoSwallowsAndTheSameLevelNeverDoes) {
    struct Case {
        int playerLvl;
        int botLvl;
        bool playerSwallowed;
        bool botSwallowed;
    };
    // Covers equal levels, a gap of one in both directions and a gap of four. The outcome depends
    // on which level is higher, not on the size of the gap.
    const Case cases[] = {
        {2, 2, false, false}, {1, 1, false, false}, {2, 1, false, true}, {1, 2, true, false}, {3, 7, true, false}};
    for (const Case& c : cases) {
        ArenaOptions options;
        options.playerPosition = {0, 0, 0};
        ArenaFixture arena(options);
        EnemyTornadoController* bot = nullptr;
        arena.Load([&](ArenaFixture& a) {
            a.player().lvl = c.playerLvl;
            // Keeps a swallowed player dead for the rest of the case, so isDead and the panel can
            // be read without racing the return.
            a.player().deathTimer = 100;
            bot = &a.AddBot("Bot", kFarAway, c.botLvl);
        });
        bot->transform().position({0.5f, 0, 0.5f});
        arena.Step();
        const std::string label = "player " + std::to_string(c.playerLvl) + ", bot " + std::to_string(c.botLvl);
        EXPECT_EQ(arena.player().isDead, c.playerSwallowed) << label;
        EXPECT_EQ(IsDeathPanelShown(), c.playerSwallowed) << label;
        EXPECT_EQ(bot->isDead, c.botSwallowed) << label;
        EXPECT_EQ(bot->GetDieCount(), c.playerSwallowed ? 1 : 0) << label;
        EXPECT_EQ(arena.player().GetDieCount(), c.botSwallowed ? 1 : 0) << label;
        // A swallow is worth 10 whatever the level gap: a level-2 bot taking level 1 and a level-7
        // bot taking level 3 both expect it. This stays below the need of 25 for a bot or 30 for
        // the player, so no level-up resets the score before it is read.
        EXPECT_FLOAT_EQ(bot->Score(), c.playerSwallowed ? 10 : 0) << label;
        EXPECT_FLOAT_EQ(arena.player().Score(), c.botSwallowed ? 10 : 0) << label;
    }
}

TEST(Swallowing, ABotSwallowsASmallerBotAndTheHudShowsThePlayersOwnCount) {
    ArenaFixture arena(PlayerFarAway());
    // The language is fixed before the load because the expected HUD text is the English one.
    arena.engine().App().Options().lang = "en";
    EnemyTornadoController* big = nullptr;
    EnemyTornadoController* small = nullptr;
    arena.Load([&](ArenaFixture& a) {
        big = &a.AddBot("Big", {20, 0, 0}, 3);
        small = &a.AddBot("Small", {60, 0, 0}, 2);
    });
    small->transform().position({21, 0, 2});
    // Overwrites the label so that the expected text can only come from the step below, not from
    // the setup.
    arena.ui().dieCountText->text("stale");
    arena.Step();
    EXPECT_TRUE(small->isDead);
    // The bot's count is 1 while the label must still say 0, which tells the player's count apart
    // from that of the tornado that swallowed.
    EXPECT_EQ(big->GetDieCount(), 1);
    EXPECT_EQ(arena.ui().dieCountText->text(), "Swallowed: 0") << "rewritten, with the player's count";
    // The swallowed bot is hidden: effects stopped and emptied, name label off.
    for (engine::ParticleSystem* effect :
         {small->bodyEffect.Get(), small->borderEffect.Get(), small->groundEffect.Get()}) {
        // Stops before the effect is dereferenced if the bot was built without it.
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->isPlaying());
        EXPECT_EQ(effect->particleCount(), 0);
    }
    EXPECT_FALSE(small->playerNameText->gameObject().activeSelf());
}

TEST(Swallowing, ADeadTornadoNeitherSwallowsNorIsSwallowed) {
    ArenaOptions options;
    options.playerPosition = {0, 0, 0};
    ArenaFixture arena(options);
    EnemyTornadoController* deadBig = nullptr;
    EnemyTornadoController* deadSmall = nullptr;
    EnemyTornadoController* small = nullptr;
    // The bots start about 60 apart, so nobody meets during the load. The levels are chosen so
    // that each later pair would end in a swallow if both were alive: player 2 beats "Dead small"
    // 1, and "Dead big" 5 beats "Small" 4.
    arena.Load([&](ArenaFixture& a) {
        a.player().lvl = 2;
        deadSmall = &a.AddBot("Dead small", {-60, 0, 0}, 1);
        deadBig = &a.AddBot("Dead big", {60, 0, 0}, 5);
        small = &a.AddBot("Small", {0, 0, 60}, 4);
    });
    // Taken away before the first frame, as a swallow would, then brought near.
    deadSmall->StopTornado();
    deadBig->StopTornado();
    // Moved only after both bots have been stopped; a living level-1 bot here would be within the
    // player's reach.
    deadSmall->transform().position({1, 0, 0});
    small->transform().position({61, 0, 0});
    arena.Step(5);
    EXPECT_EQ(arena.player().GetDieCount(), 0) << "a dead bot cannot be swallowed";
    EXPECT_FALSE(small->isDead) << "a dead bot swallows nothing";
    EXPECT_EQ(deadBig->GetDieCount(), 0);

    // A dead player is not swallowed again by a bigger bot.
    arena.player().deathTimer = 100;
    arena.player().TimerDeath();
    auto& bigBot = arena.AddBot("Hunter", {1, 0, 1}, 6);
    arena.Step(5);
    // The hunter's count is checked because isDead is true either way and could not reveal a
    // second swallow.
    EXPECT_EQ(bigBot.GetDieCount(), 0);
}

TEST(Swallowing, AReturnedPlayerIsProtectedForAMomentAndSwallowsNone) {
    struct Case {
        float protection;
        // One frame more than the protection lasts: 2.5 s at 0.02 s is 125 frames, giving 126, and
        // 1 s is 50 frames, giving 51.
        int framesUntilSwallowedAgain;  // after the return, at 0.02 s a frame
    };
    // Without protection a bigger bot beside the return point swallows the player in the frame
    // it comes back; with it, only once the protection has run out.
    for (const Case& c : {Case{0, 0}, Case{2.5f, 126}, Case{1, 51}}) {
        const std::string label = "protection " + std::to_string(c.protection);
        ArenaOptions options;
        options.playerPosition = {0, 0, 0};
        ArenaFixture arena(options);
        EnemyTornadoController* hunter = nullptr;
        arena.Load([&](ArenaFixture& a) {
            a.player().lvl = 2;
            a.player().deathTimer = 0.1f;
            a.player().returnProtection = c.protection;
            hunter = &a.AddBot("Hunter", kFarAway, 4);
        });
        // The hunter stays at the return point for the whole case, so the player comes back right
        // beside it.
        hunter->transform().position({0.5f, 0, 0.5f});
        arena.Step();
        ASSERT_TRUE(arena.player().isDead) << label;
        // Without protection there is no moment to observe between the return and the next
        // swallow, so this case waits for the second count and skips the checks below. The death
        // lasts 0.1 s, or 5 frames; the limit of 7 leaves two for the start and the end of the
        // timer.
        if (c.protection <= 0) {
            // Swallowed again by the scan at the end of the frame it came back in.
            EXPECT_LE(arena.StepUntil([&] { return hunter->GetDieCount() == 2; }, 100), 7) << label;
            EXPECT_TRUE(arena.player().isDead) << label;
            continue;
        }
        arena.StepUntil([&] { return !arena.player().isDead; }, 100);
        ASSERT_FALSE(arena.player().isDead) << label;
        EXPECT_TRUE(arena.player().IsProtected()) << label;
        // Runs to just before the end of the protection. For 2.5 s this is 124 frames, or 2.48 s,
        // and the player must still be alive. The swallow then has to come within 3 more frames,
        // so protection that is too short and protection that is too long both fail.
        arena.Step(c.framesUntilSwallowedAgain - 2);
        EXPECT_FALSE(arena.player().isDead) << label;
        EXPECT_EQ(hunter->GetDieCount(), 1) << label;
        EXPECT_LE(arena.StepUntil([&] { return arena.player().isDead; }, 10), 3) << label;
        EXPECT_EQ(hunter->GetDieCount(), 2) << label;
    }

    // A protected player beside a smaller bot swallows it only once the protection is over.
    ArenaOptions options;
    options.playerPosition = {0, 0, 0};
    ArenaFixture arena(options);
    EnemyTornadoController* small = nullptr;
    arena.Load([&](ArenaFixture& a) {
        a.player().lvl = 2;
        a.player().deathTimer = 0.1f;
        a.player().returnProtection = 1;
        small = &a.AddBot("Small", kFarAway, 1);
    });
    // The player dies without a hunter here, so the small bot is the only other tornado that
    // matters once the player is back.
    arena.player().TimerDeath();
    arena.StepUntil([&] { return !arena.player().isDead; }, 100);
    ASSERT_TRUE(arena.player().IsProtected());
    // Moved beside the player only after the return, when the protection is already running.
    small->transform().position({-0.5f, 0, 0.5f});
    // 45 frames are 0.9 s of the 1 s protection. The 10 frames allowed below reach 1.1 s, so the
    // swallow must fall around the end.
    arena.Step(45);
    EXPECT_FALSE(small->isDead);
    EXPECT_EQ(arena.player().GetDieCount(), 0);
    EXPECT_LE(arena.StepUntil([&] { return small->isDead; }, 20), 10);
    EXPECT_EQ(arena.player().GetDieCount(), 1);
}

TEST(Swallowing, AtTheMaximumLevelASwallowCountsButScoresNothing) {
    struct Case {
        int maxLvl;
        float scoreAfter;
    };
    // The player is level 2 in both cases. With a maximum of 2 it cannot grow and gets no points;
    // with 3 the same swallow gives 10. Props differ: the level-up table below has a player at its
    // maximum whose score still rises from 28 to 31.
    for (const Case& c : {Case{2, 0}, Case{3, 10}}) {
        ArenaOptions options;
        options.maxLvl = c.maxLvl;
        options.playerPosition = {0, 0, 0};
        ArenaFixture arena(options);
        EnemyTornadoController* bot = nullptr;
        arena.Load([&](ArenaFixture& a) {
            a.player().lvl = 2;
            bot = &a.AddBot("Bot", kFarAway, 1);
        });
        bot->transform().position({2, 0, 0});
        arena.Step();
        EXPECT_TRUE(bot->isDead) << "maxLvl " << c.maxLvl;
        EXPECT_EQ(arena.player().GetDieCount(), 1) << "maxLvl " << c.maxLvl;
        EXPECT_FLOAT_EQ(arena.player().Score(), c.scoreAfter) << "maxLvl " << c.maxLvl;
        EXPECT_EQ(arena.player().lvl, 2);
    }
}

// --- Level-ups ------------------------------------------------------------------------------

TEST(LevelUp, TheScoreReachingTheNeedRaisesOneLevelAndMultipliesTheNeed) {
    // One prop is fed to a tornado that already has scoreBefore. The points depend on the prop's
    // level: the rows give 3 for level 2, 2 for level 1 and 50 for level 0.5. Reaching the need is
    // enough, so 27 + 3 levels up at 30. A level-up sets the score to 0 and multiplies the need by
    // 8, so 30 becomes 240 and a bot's 25 becomes 200.
    struct Case {
        bool bot;
        int lvl;
        int maxLvl;
        float scoreBefore;
        float propLvl;
        int lvlAfter;
        float scoreAfter;
        float needAfter;
    };
    const Case cases[] = {
        {false, 2, 8, 28, 2, 3, 0, 30 * 8},                                      // 28 + 3 of 30
        {false, 2, 8, 26, 2, 2, 29, 30},                                         // 29 of 30: not yet
        {false, 2, 8, 27, 2, 3, 0, 30 * 8},                                      // exactly 30
        {true, 1, 8, 24, 1, 2, 0, 25 * 8},                                       // a bot needs 25
        {true, 1, 8, 22, 1, 1, 24, 25},        {false, 2, 2, 28, 2, 2, 31, 30},  // at maxLvl the score keeps growing
        {false, 1, 8, 20, 0.5f, 2, 0, 30 * 8},  // 70 of 30: one level only, the rest is lost
    };
    for (const Case& c : cases) {
        ArenaOptions options;
        options.maxLvl = c.maxLvl;
        // The tornado under test stands at the origin beside the prop; when that is a bot, the
        // player is sent away so that it cannot take the prop first.
        options.playerPosition = c.bot ? kFarAway : Vec3{0, 0, 0};
        ArenaFixture arena(options);
        Stats* tornado = nullptr;
        arena.Load([&](ArenaFixture& a) {
            if (c.bot)
                tornado = &a.AddBot("Bot", {0, 0, 0}, c.lvl);
            else
                tornado = &a.player();
            // Needed for the player, which is not given a level when it is set up as a bot is.
            tornado->lvl = c.lvl;
        });
        tornado->Score(c.scoreBefore);
        // Every starting score is below the need, so a level change here would mean that the prop
        // did not cause it.
        ASSERT_EQ(tornado->lvl, c.lvl);
        arena.AddProp(c.propLvl, {1.5f, 0, 0});
        // A captured prop does not have to count in the same frame, so this waits for the item
        // count and reads the score as soon as it rises. The limit keeps a prop that is never
        // counted from hanging the test.
        arena.StepUntil([&] { return tornado->countItems > 0; }, 200);
        const std::string label = std::string(c.bot ? "bot" : "player") + " " + std::to_string(c.scoreBefore) +
                                  " + lvl " + std::to_string(c.propLvl);
        EXPECT_EQ(tornado->countItems, 1) << label;
        EXPECT_EQ(tornado->lvl, c.lvlAfter) << label;
        EXPECT_FLOAT_EQ(tornado->Score(), c.scoreAfter) << label;
        EXPECT_FLOAT_EQ(tornado->getNeedScore(), c.needAfter) << label;
    }
}

TEST(LevelUp, GrowsTheTornadoSpeedsThePlayerAndRefreshesTheHud) {
    ArenaOptions options;
    // A factor of 2 makes the two needs easy to follow: 30, then 60, then 120.
    options.scoreMultiplyCoef = 2;
    ArenaFixture arena(options);
    arena.Load();
    PlayerController& player = arena.player();
    // Entry 0 is the growth for leaving level 1 and entry 1 the growth for leaving level 2.
    const std::vector<float>& f = options.sizeLevelsOffset;

    player.Score(30);
    EXPECT_EQ(player.lvl, 2);
    EXPECT_FLOAT_EQ(player.transform().localScale().x, f[0]);
    EXPECT_FLOAT_EQ(player.transform().localScale().z, f[0]);
    EXPECT_FLOAT_EQ(arena.playerMove().speed, 5 + f[0]);
    EXPECT_EQ(arena.ui().scoreText->text(), "0/60");

    player.Score(60);
    EXPECT_EQ(player.lvl, 3);
    // Growth factors multiply for the size but add up for the speed. After two level-ups the scale
    // is f[0] * f[1], while the speed is the starting 5 plus both values.
    EXPECT_NEAR(player.transform().localScale().y, f[0] * f[1], 1e-5);
    EXPECT_NEAR(arena.playerMove().speed, 5 + f[0] + f[1], 1e-5);
    EXPECT_EQ(arena.ui().scoreText->text(), "0/120");
}

TEST(LevelUp, ATooShortGrowthListEndsTheLevelUpWithOneError) {
    ArenaOptions options;
    options.sizeLevelsOffset = {1.2f};  // only for leaving level 1
    ArenaFixture arena(options);
    // The player starts at level 2, whose growth would be the second entry of a list that has only
    // one.
    arena.Load([](ArenaFixture& a) { a.player().lvl = 2; });
    engine::LogCapture log;
    arena.player().Score(30);
    EXPECT_EQ(log.CountErrors(), 1);
    // A level-up without a growth value is dropped as a whole: neither the level nor the scale may
    // change.
    EXPECT_EQ(arena.player().lvl, 2);
    EXPECT_FLOAT_EQ(arena.player().transform().localScale().y, 1);
    // The score still meets the need after the failed attempt, so more frames show that the error
    // is not repeated in each of them.
    arena.Step(3);
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST(LevelUp, ANeedThatCannotGrowDoesNotLevelUpEndlessly) {
    // With 0 the next need is 30 * 0 = 0, and with -1 it is -30. The score of 0 left by the
    // level-up already meets both, so a plain "while the score reaches the need" loop would never
    // end.
    for (const float coefficient : {0.f, -1.f}) {
        ArenaOptions options;
        options.scoreMultiplyCoef = coefficient;
        ArenaFixture arena(options);
        arena.Load();
        engine::LogCapture log;
        arena.player().Score(30);
        // Exactly one level is gained and the scale grows once, by 1.2, even though the new need
        // is already met.
        EXPECT_EQ(arena.player().lvl, 2) << "coefficient " << coefficient;
        EXPECT_FLOAT_EQ(arena.player().transform().localScale().y, 1.2f);
        EXPECT_GE(log.CountErrors(), 1) << "a need that no longer grows is a scene error";
    }
}

}  // namespace
