// The bots' decisions: when a bot heads for the player and when for its prop, which props it may
// pick, how it turns to another prop once its target is caught, its colour, how long a
// swallowed bot stays away, and that it finishes its way after the match has ended.
#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using testing_support::ArenaFixture;
using testing_support::ArenaOptions;

const Vec3 kFarAway{-150, 0, -150};  // where the player waits when a test is about bots

ArenaOptions PlayerAt(Vec3 position) {
    ArenaOptions options;
    options.playerPosition = position;
    return options;
}

// Open ground for the bots' agents, 140 × 140 around the origin.
void BakeGround() {
    ASSERT_TRUE(engine::NavMesh::Bake({}, {{{0, -0.5f, 0}, {140, 1, 140}}}, {}));
}

float FlatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Lets the bots choose from exactly these props, in this order.
void SetPropList(ArenaFixture& arena, const std::vector<EnemyDestroyer*>& props) {
    auto& list = arena.manager().allObjectOnScene;
    list.clear();
    for (EnemyDestroyer* prop : props)
        list.emplace_back(&prop->gameObject());
}

// --- Player or prop -------------------------------------------------------------------------

TEST(BotChase, HeadsForThePlayerOnlyWhenBiggerAliveAndCloseAlongX) {
    struct Case {
        int botLvl;
        int playerLvl;
        bool playerDead;
        float dx;  // player x - bot x
        float dz;
        bool chases;
    };
    const Case cases[] = {
        {3, 2, false, 15, 0, true},      {3, 2, false, 15, 45, true},  // whatever the difference in z
        {3, 2, false, -15, -45, true},   {3, 2, false, 0, 50, true},   // x alone, not the planar distance
        {3, 2, false, 15.05f, 0, false}, {3, 2, false, -15.05f, 30, false},
        {3, 3, false, 8, 0, false},      {2, 3, false, 8, 0, false},  // equal or smaller never chase
        {3, 2, true, 8, 0, false},                                    // nor a swallowed player
        {5, 1, false, 10, -20, true},
    };
    for (const Case& c : cases) {
        ArenaFixture arena(PlayerAt({c.dx, 0, c.dz}));
        EnemyTornadoController* bot = nullptr;
        EnemyDestroyer* prop = nullptr;
        arena.Load([&](ArenaFixture& a) {
            bot = &a.AddBot("Bot", {0, 0, 0}, c.botLvl);
            prop = &a.AddProp(1, {-20, 0, -40});
        });
        BakeGround();
        arena.player().lvl = c.playerLvl;
        if (c.playerDead)
            arena.player().TimerDeath();
        bot->SetTarget(&prop->gameObject());
        arena.Step();
        const Vec3 expected = c.chases ? arena.player().transform().position() : prop->transform().position();
        EXPECT_LT(FlatDistance(bot->agent->destination(), expected), 0.3f)
            << "bot " << c.botLvl << ", player " << c.playerLvl << (c.playerDead ? " (dead)" : "") << ", dx " << c.dx
            << ", dz " << c.dz << ": expected to head for the " << (c.chases ? "player" : "prop");
    }
}

// --- Picking a prop -------------------------------------------------------------------------

// The list holds an eligible first entry and the candidate; the bot, without a target, picks
// every frame until it has one.
TEST(BotPropPick, APropAsBigAsTheBotIsEligibleABiggerOneIsNot) {
    struct Case {
        int botLvl;
        float propLvl;
        bool eligible;
    };
    const Case cases[] = {{1, 1, true}, {1, 0.5f, true}, {1, 1.5f, false},  {1, 2, false},
                          {3, 3, true}, {3, 4, false},   {3, 3.01f, false}, {8, 8, true}};
    for (const Case& c : cases) {
        ArenaFixture arena(PlayerAt(kFarAway));
        EnemyTornadoController* bot = nullptr;
        EnemyDestroyer* first = nullptr;
        EnemyDestroyer* candidate = nullptr;
        arena.Load([&](ArenaFixture& a) {
            bot = &a.AddBot("Bot", {0, 0, 0}, c.botLvl);
            first = &a.AddProp(0.5f, {-30, 0, -30});
            candidate = &a.AddProp(c.propLvl, {30, 0, 30});
        });
        BakeGround();
        SetPropList(arena, {first, candidate});
        for (int frame = 0; frame < 40; ++frame) {
            arena.Step();
            ASSERT_NE(bot->target.Get(), &first->gameObject()) << "the first entry is never hunted";
        }
        EXPECT_EQ(bot->target.Get(), c.eligible ? &candidate->gameObject() : nullptr)
            << "bot " << c.botLvl << ", prop " << c.propLvl;
    }
}

TEST(BotPropPick, TheFirstEntryOfTheListIsNeverHunted) {
    ArenaFixture arena(PlayerAt(kFarAway));
    EnemyTornadoController* bot = nullptr;
    EnemyDestroyer* only = nullptr;
    arena.Load([&](ArenaFixture& a) {
        bot = &a.AddBot("Bot", {0, 0, 0}, 2);
        only = &a.AddProp(1, {20, 0, 20});
    });
    BakeGround();
    SetPropList(arena, {only});
    arena.Step(60);
    EXPECT_FALSE(bot->target);
    EXPECT_LT(FlatDistance(bot->transform().position(), {0, 0, 0}), 0.1f) << "without a target it stays";
}

TEST(BotPropPick, PropsAboveOneAndAHalfTimesTheBotsHeightAreOutOfReach) {
    struct Case {
        float botY;
        float propY;
        bool keeps;
    };
    const Case cases[] = {{2, 3, true}, {2, 3.5f, false}, {2, 2, true}, {4, 6, true}, {4, 6.5f, false}};
    for (const Case& c : cases) {
        // No navigation mesh here: the bot stays at the height it was put at (its agent says so).
        const engine::LogCapture log;
        ArenaFixture arena(PlayerAt(kFarAway));
        EnemyTornadoController* bot = nullptr;
        EnemyDestroyer* first = nullptr;
        EnemyDestroyer* candidate = nullptr;
        arena.Load([&](ArenaFixture& a) {
            bot = &a.AddBot("Bot", {0, c.botY, 0}, 1);
            first = &a.AddProp(1, {-30, 0, -30});
            candidate = &a.AddProp(1, {30, c.propY, 30});
        });
        SetPropList(arena, {first, candidate});
        arena.Step(40);
        ASSERT_EQ(bot->transform().position().y, c.botY);
        EXPECT_EQ(bot->target.Get(), c.keeps ? &candidate->gameObject() : nullptr)
            << "bot at " << c.botY << ", prop at " << c.propY;
    }
}

// --- Losing the target ----------------------------------------------------------------------

// The list holds one prop, so every pick lands on index 0 and leaves the bot without a target:
// each pick shows as a cleared target.
TEST(BotRetarget, ACaughtOrTooBigTargetIsReplacedAtOnceAndAgainATenthOfASecondLater) {
    enum class Loss { CaughtByAnotherTornado, RisingIntoATornado, GrownTooBig };
    struct Case {
        const char* name;
        Loss loss;
    };
    const Case cases[] = {{"caught by another tornado", Loss::CaughtByAnotherTornado},
                          {"rising into a tornado", Loss::RisingIntoATornado},
                          {"too big", Loss::GrownTooBig}};
    for (const Case& c : cases) {
        ArenaFixture arena(PlayerAt(kFarAway));
        EnemyTornadoController* bot = nullptr;
        EnemyDestroyer* lost = nullptr;
        EnemyDestroyer* listed = nullptr;
        EnemyDestroyer* next = nullptr;
        arena.Load([&](ArenaFixture& a) {
            bot = &a.AddBot("Hunter", {0, 0, 0}, 2);
            lost = &a.AddProp(1, {0, 0, 30});
            listed = &a.AddProp(1, {-30, 0, 30});
            next = &a.AddProp(1, {30, 0, -30});
            if (c.loss == Loss::CaughtByAnotherTornado)
                a.AddBot("Rival", {0, 0, 30}, 3);  // its first scan takes the prop
        });
        BakeGround();
        SetPropList(arena, {listed});
        bot->SetTarget(&lost->gameObject());
        if (c.loss == Loss::CaughtByAnotherTornado) {
            ASSERT_TRUE(lost->isAround);
        }
        if (c.loss == Loss::RisingIntoATornado)
            lost->isEnterCollider = true;
        if (c.loss == Loss::GrownTooBig)
            lost->lvl = 3;

        arena.Step();
        EXPECT_FALSE(bot->target) << c.name << ": picks anew in the same frame";

        bot->SetTarget(&next->gameObject());
        arena.Step(3);  // 0.06 s
        EXPECT_EQ(bot->target.Get(), &next->gameObject()) << c.name << ": the second pick waits 0.1 s";
        arena.Step(4);  // 0.14 s
        EXPECT_FALSE(bot->target) << c.name << ": picks once more 0.1 s later";

        // Its routines were stopped, and its scan started again.
        const Vec3 here = bot->transform().position();
        EnemyDestroyer& probe = arena.AddProbe({here.x + 0.5f, 0, here.z});
        arena.Step();
        EXPECT_EQ(probe.destroyer.Get(), bot) << c.name << ": the scan runs on";
    }
}

TEST(BotRetarget, LosingTheNextTargetCancelsTheWaitOfTheFirstLoss) {
    ArenaFixture arena(PlayerAt(kFarAway));
    EnemyTornadoController* bot = nullptr;
    EnemyDestroyer* first = nullptr;
    EnemyDestroyer* second = nullptr;
    EnemyDestroyer* listed = nullptr;
    EnemyDestroyer* next = nullptr;
    arena.Load([&](ArenaFixture& a) {
        bot = &a.AddBot("Hunter", {0, 0, 0}, 2);
        first = &a.AddProp(3, {0, 0, 30});  // both too big for the bot
        second = &a.AddProp(3, {0, 0, -30});
        listed = &a.AddProp(1, {-30, 0, 30});
        next = &a.AddProp(1, {30, 0, -30});
    });
    BakeGround();
    SetPropList(arena, {listed});
    bot->SetTarget(&first->gameObject());
    arena.Step(3);  // the first wait starts in the first of these frames
    bot->SetTarget(&second->gameObject());
    arena.Step();  // 0.06 s after the first loss: a second wait replaces the first
    ASSERT_FALSE(bot->target);
    bot->SetTarget(&next->gameObject());
    arena.Step(3);  // 0.12 s after the first loss
    EXPECT_EQ(bot->target.Get(), &next->gameObject()) << "the first wait was cancelled";
    arena.Step(4);  // 0.14 s after the second
    EXPECT_FALSE(bot->target);
}

// --- Colour ---------------------------------------------------------------------------------

// A seed whose first draw from 0 to 99 is r, for every r wanted.
std::map<int, std::uint64_t> SeedsForFirstDraws(const std::vector<int>& wanted) {
    std::map<int, std::uint64_t> seeds;
    for (std::uint64_t seed = 1; seed < 200000 && seeds.size() < wanted.size(); ++seed) {
        engine::Random::Seed(seed);
        const int r = engine::Random::Range(0, 100);
        for (const int w : wanted)
            if (r == w && !seeds.count(w))
                seeds[w] = seed;
    }
    return seeds;
}

TEST(BotColor, OneDrawFromZeroToNinetyNineColoursAllThreeEffects) {
    const Vec4 red{1, 0, 0, 1};
    const Vec4 yellow{1, 235.f / 255.f, 4.f / 255.f, 1};
    const Vec4 blue{0, 0, 1, 1};
    const Vec4 green{0, 1, 0, 1};
    struct Case {
        int draw;
        Vec4 color;
    };
    const Case cases[] = {{0, red},   {19, red},  {20, yellow}, {39, yellow},
                          {40, blue}, {59, blue}, {60, green},  {99, green}};
    std::vector<int> draws;
    for (const Case& c : cases)
        draws.push_back(c.draw);
    const auto seeds = SeedsForFirstDraws(draws);
    ASSERT_EQ(seeds.size(), draws.size());

    for (const Case& c : cases) {
        ArenaFixture arena(PlayerAt(kFarAway));
        arena.Load();
        // Made now, the bot starts in the next frame: its colour is the first draw after the seed.
        EnemyTornadoController& bot = arena.AddBot("Bot", {0, 0, 0});
        engine::Random::Seed(seeds.at(c.draw));
        arena.Step();
        const engine::ParticleSystem* effects[] = {bot.bodyEffect.Get(), bot.borderEffect.Get(),
                                                   bot.groundEffect.Get()};
        for (const engine::ParticleSystem* effect : effects) {
            ASSERT_NE(effect, nullptr);
            EXPECT_TRUE(effect->startColor == c.color) << "draw " << c.draw << " on " << effect->gameObject().name;
            // The effects start full; what was emitted before the new colour has been cleared.
            for (const engine::Particle& particle : effect->Particles()) {
                ASSERT_TRUE(particle.color == c.color)
                    << "draw " << c.draw << ": an old particle on " << effect->gameObject().name;
            }
        }
    }
}

// --- Swallowed and back ---------------------------------------------------------------------

// A bigger player stands next to the bot and swallows it every time it is back: the frames
// between two swallows are the length of one death.
TEST(BotResurrect, ADeathLastsTimeToRessurectPlusOneFrame) {
    struct Case {
        float timeToRessurect;
        int framesPerDeath;
    };
    const Case cases[] = {{0, 1}, {0.05f, 4}, {0.07f, 5}};
    for (const Case& c : cases) {
        ArenaFixture arena;
        EnemyTornadoController* bot = nullptr;
        arena.Load([&](ArenaFixture& a) {
            bot = &a.AddBot("Bot", {30, 0, 0}, 1);
            bot->timeToRessurect = c.timeToRessurect;
        });
        arena.player().lvl = 2;
        bot->transform().position({1, 0, 0});
        arena.StepUntil([&] { return bot->isDead; }, 5);
        ASSERT_TRUE(bot->isDead);
        const int firstSwallow = arena.player().GetDieCount();
        for (int death = 1; death <= 3; ++death) {
            arena.Step(c.framesPerDeath - 1);
            EXPECT_EQ(arena.player().GetDieCount(), firstSwallow + death - 1)
                << "time " << c.timeToRessurect << ": back too early, death " << death;
            arena.Step();
            EXPECT_EQ(arena.player().GetDieCount(), firstSwallow + death)
                << "time " << c.timeToRessurect << ": not back after " << c.framesPerDeath << " frames";
        }
    }
}

TEST(BotResurrect, ASwallowedBotHidesItsLabelAndEffectsAndShowsThemWhenBack) {
    ArenaFixture arena(PlayerAt(kFarAway));
    EnemyTornadoController* bot = nullptr;
    arena.Load([&](ArenaFixture& a) { bot = &a.AddBot("Bot", {0, 0, 0}); });
    bot->timeToRessurect = 0.1f;
    arena.Step();
    bot->StopTornado();
    EXPECT_TRUE(bot->isDead);
    EXPECT_FALSE(bot->playerNameText->gameObject().activeSelf());
    for (const auto& effect : {bot->bodyEffect, bot->borderEffect, bot->groundEffect}) {
        EXPECT_FALSE(effect->isPlaying()) << effect->gameObject().name;
        EXPECT_EQ(effect->particleCount(), 0) << effect->gameObject().name;
    }
    arena.StepUntil([&] { return !bot->isDead; }, 20);
    EXPECT_FALSE(bot->isDead);
    EXPECT_TRUE(bot->playerNameText->gameObject().activeSelf());
    for (const auto& effect : {bot->bodyEffect, bot->borderEffect, bot->groundEffect})
        EXPECT_TRUE(effect->isPlaying()) << effect->gameObject().name;
}

// --- After the match ------------------------------------------------------------------------

TEST(BotAfterMatch, ABotOnItsWayStopsAndTakesNothingAndASwallowedOneStillComesBack) {
    ArenaOptions options = PlayerAt(kFarAway);
    options.timerMinuts = 0;
    options.timerSeconds = 0.3f;
    ArenaFixture arena(options);
    EnemyTornadoController* bot = nullptr;
    EnemyTornadoController* ghost = nullptr;
    engine::Ref<EnemyDestroyer> prop;  // a bot that went on would absorb it
    arena.Load([&](ArenaFixture& a) {
        bot = &a.AddBot("Bot", {0, 0, 0});
        ghost = &a.AddBot("Ghost", {-40, 0, 0});
        prop = &a.AddProp(1, {0, 0, 30});
    });
    BakeGround();
    SetPropList(arena, {});
    bot->SetTarget(&prop->gameObject());
    ASSERT_LT(arena.StepUntil([&] { return arena.manager().levelComplite; }, 100), 100);
    const engine::Vec3 atTheEnd = bot->transform().position();
    ASSERT_LT(atTheEnd.z, 5) << "still on its way when the match ends";

    // Nothing moves behind the results: the bot stops where it was (after slowing down) and the
    // prop stays free even when it comes within reach.
    ghost->timeToRessurect = 0.1f;
    ghost->StopTornado();
    arena.Step(200);
    EXPECT_FALSE(bot->agent->hasPath());
    EXPECT_LT(FlatDistance(bot->transform().position(), atTheEnd), 3.f);
    const engine::Vec3 stopped = bot->transform().position();
    prop->transform().position(stopped);
    arena.Step(20);
    EXPECT_LT(FlatDistance(bot->transform().position(), stopped), 0.01f);
    ASSERT_TRUE(prop);
    EXPECT_FALSE(prop->isAround);
    EXPECT_FALSE(ghost->isDead);
}

}  // namespace
