// The match lifecycle as the player meets it: the profile read at the start, the bots' names,
// the spawn point, the timer and its end, the ranking, the boosters and the scene errors that
// end an operation.
#include "control/CameraController.h"
#include "control/EnemyTornadoController.h"
#include "control/JoysticController.h"
#include "control/PlayerController.h"
#include "control/PlayerMove.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/sdk/LeaderboardClient.h"
#include "engine/sdk/LocalLeaderboardBackend.h"
#include "engine/ui/Text.h"
#include "hud/ComplitePanel.h"
#include "hud/UIManager.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"
#include "match/Stats.h"
#include "services/SaveManager.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using testing_support::ArenaFixture;
using testing_support::ArenaOptions;

// Keys that a match must not create merely by starting. The first test begins with an empty store,
// runs a few frames and then requires each of them to be absent still.
const char* const kStoredKeys[] = {"PlayerNamer", "PlayerLvl", "LvlBoost", "GameCount",
                                   "RiseLvl",     "RColor",    "GColor",   "BColor"};

// Shown means that Find returns the object. A false result therefore cannot tell a hidden panel
// from one the scene does not have, which is why tests pair it with a panel that must be visible
// at the same moment.
bool IsShown(const char* objectName) {
    return GameObject::Find(objectName) != nullptr;
}

// Gathers the three particle systems that carry the player's tint: one on the player's own object
// and one on each of two children. Both children must exist under exactly these names, because the
// result of Find is dereferenced at once.
std::vector<engine::ParticleSystem*> PlayerEffects(PlayerController& player) {
    return {player.transform().Find("TornadoBorders 1")->gameObject().GetComponent<engine::ParticleSystem>(),
            player.GetComponent<engine::ParticleSystem>(),
            player.transform().Find("Ground")->gameObject().GetComponent<engine::ParticleSystem>()};
}

// Leaves every other option at its default, so a test that needs more than a timer takes this
// result and changes further fields before it builds the fixture.
ArenaOptions Timer(float minutes, float seconds) {
    ArenaOptions options;
    options.timerMinuts = minutes;
    options.timerSeconds = seconds;
    return options;
}

// Holds the key for one frame and releases it for another, so that the next call is a new press
// and not a continued hold. Each call uses up two frames of match time, which matters with a short
// timer.
void PressKey(ArenaFixture& arena, engine::Key key) {
    engine::Input::InjectKey(key, true);
    arena.Step();
    engine::Input::InjectKey(key, false);
    arena.Step();
}

// --- The start of a match -------------------------------------------------------------------

TEST(MatchStart, WithNothingStoredUsesTheDefaultProfileAndWritesNothing) {
    ArenaFixture arena;
    arena.Load();
    // A few frames beyond the load, so that a value stored by the first updates would be caught
    // below as well as one stored during the start itself.
    arena.Step(3);

    GameManager& manager = arena.manager();
    EXPECT_EQ(manager.PlayerName(), "Player");
    EXPECT_EQ(arena.player().playerName, "Player");
    EXPECT_EQ(arena.player().playerNameText->text, "Player");
    EXPECT_EQ(manager.PlayerLvl(), 1);
    EXPECT_EQ(manager.AddLvlBoost(), 0);
    EXPECT_EQ(manager.GameCount(), 0);
    for (engine::ParticleSystem* effect : PlayerEffects(arena.player())) {
        const Vec4 colour = effect->startColor;
        EXPECT_FLOAT_EQ(colour.r, 1);
        EXPECT_FLOAT_EQ(colour.g, 0.5568f);
        EXPECT_FLOAT_EQ(colour.b, 0);
        EXPECT_FLOAT_EQ(colour.a, 1);
    }
    EXPECT_EQ(arena.player().lvl, 1) << "no start-level booster without \"RiseLvl\"";
    for (const char* key : kStoredKeys)
        EXPECT_FALSE(arena.IsStored(key)) << key << " written at the start of a match";
}

TEST(MatchStart, ReadsTheStoredProfileAndTintsThePlayersEffects) {
    ArenaFixture arena;
    // The name is outside ASCII on purpose: it has to come back unchanged from the store, the
    // player and the name label.
    arena.StoreText("PlayerNamer", "Вихрь");
    arena.StoreInt("PlayerLvl", 7);
    arena.StoreInt("LvlBoost", 3);
    arena.StoreInt("GameCount", 12);
    // Three different values make a swapped channel visible. All three are exact binary fractions,
    // so the colours can be compared below with == and need no tolerance.
    arena.StoreFloat("RColor", 0.25f);
    arena.StoreFloat("GColor", 0.5f);
    arena.StoreFloat("BColor", 0.75f);
    arena.Load();

    GameManager& manager = arena.manager();
    EXPECT_EQ(manager.PlayerName(), "Вихрь");
    EXPECT_EQ(arena.player().playerName, "Вихрь");
    EXPECT_EQ(arena.player().playerNameText->text, "Вихрь");
    EXPECT_EQ(manager.PlayerLvl(), 7);
    EXPECT_EQ(manager.AddLvlBoost(), 3);
    EXPECT_EQ(manager.GameCount(), 12);
    for (engine::ParticleSystem* effect : PlayerEffects(arena.player())) {
        EXPECT_EQ(effect->startColor, Vec4(0.25f, 0.5f, 0.75f, 1));
        EXPECT_EQ(effect->particleCount(), 0) << "the particles emitted in the old colour are cleared";
    }
    // Values under another prefix are not the arena's.
    EXPECT_EQ(arena.StoredInt("GameCount", 0), 12);
}

TEST(MatchStart, CollectsTheActiveTornadoesAndPropsOfTheScene) {
    ArenaFixture arena;
    EnemyTornadoController* first = nullptr;
    EnemyTornadoController* second = nullptr;
    arena.Load([&](ArenaFixture& a) {
        first = &a.AddBot("Bot 1", {40, 0, 0});
        second = &a.AddBot("Bot 2", {-40, 0, 0});
        // The inactive bot here and the inactive prop below must stay out of the manager's lists,
        // which leaves the player and two bots, and two props.
        a.AddBot("Hidden bot", {0, 0, 40}).gameObject().SetActive(false);
        a.AddProp(1, {0, 0, 60});
        a.AddProp(2, {0, 0, 70});
        a.AddProp(1, {0, 0, 80}).gameObject().SetActive(false);
    });

    const auto& tornadoes = arena.manager().playersOnScene;
    // The size is asserted first because the next lines index the list. The order is fixed too:
    // the player, then the bots as they were added. The ranking test depends on it, since ties are
    // resolved from the list order.
    ASSERT_EQ(tornadoes.size(), 3u);
    EXPECT_EQ(tornadoes[0].Get(), &arena.player());
    EXPECT_EQ(tornadoes[1].Get(), first);
    EXPECT_EQ(tornadoes[2].Get(), second);
    EXPECT_EQ(arena.manager().allObjectOnScene.size(), 2u);
    EXPECT_EQ(arena.manager().player.Get(), &arena.player().transform());
}

TEST(MatchStart, PutsEveryTornadoOnOneRandomSpawnPoint) {
    const std::vector<Vec3> points{{50, 0, 0}, {0, 0, 50}, {-50, 0, 0}};
    std::set<int> chosen;
    // Each seed gives a repeatable choice, so the result is the same on every run. Several seeds
    // are needed because a single one could not tell a random choice from a fixed point.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        ArenaOptions options;
        options.spawnPoints = points;
        options.keepSpawnPlacement = true;
        ArenaFixture arena(options, 0.02f, seed);
        arena.Load([](ArenaFixture& a) {
            a.AddBot("Bot 1", {10, 0, 10});
            a.AddBot("Bot 2", {-10, 0, -10});
        });
        const auto& tornadoes = arena.manager().playersOnScene;
        ASSERT_EQ(tornadoes.size(), 3u);
        const Vec3 where = arena.manager().spawnPoint->position();
        // The comparison is exact, so the spawn point has to hold one of the given positions
        // unaltered. The index found is kept in the set that is checked after the loop.
        const auto found = std::find(points.begin(), points.end(), where);
        ASSERT_NE(found, points.end()) << "seed " << seed;
        chosen.insert(static_cast<int>(found - points.begin()));
        for (const auto& tornado : tornadoes)
            EXPECT_EQ(tornado->transform().position(), where) << "seed " << seed;
        // The camera starts over the player: the first frame shows the tornadoes.
        const CameraController& camera = *arena.cameraController();
        EXPECT_LT(glm::distance(camera.transform().position(), where + camera.offset), 0.5f) << "seed " << seed;
    }
    EXPECT_GE(chosen.size(), 2u) << "eight seeds always chose the same spawn point";
}

TEST(MatchStart, EveryBotGetsADifferentNameAndThePlayerKeepsItsOwn) {
    ArenaFixture arena;
    arena.StoreText("PlayerNamer", "Ира");
    std::vector<EnemyTornadoController*> bots;
    arena.Load([&](ArenaFixture& a) {
        for (int i = 0; i < 12; ++i)
            bots.push_back(&a.AddBot("Bot " + std::to_string(i + 1), {20.f * static_cast<float>(i + 1), 0, 0}));
    });
    // A name already taken makes the routine wait a frame and draw again.
    const std::vector<std::string> pool = GameManager::DefaultNames();
    // A bot counts as named once its name comes from the pool; until then it still has the name it
    // was given in the scene.
    const auto named = [&](const EnemyTornadoController* bot) {
        return std::find(pool.begin(), pool.end(), bot->playerName) != pool.end();
    };
    arena.StepUntil([&] { return std::all_of(bots.begin(), bots.end(), named); }, 300);
    // Runs on after the last bot is named, so that a late second renaming would show up in the
    // checks below.
    arena.Step(5);

    std::set<std::string> given;
    for (EnemyTornadoController* bot : bots) {
        EXPECT_NE(std::find(pool.begin(), pool.end(), bot->playerName), pool.end()) << bot->playerName;
        EXPECT_EQ(bot->playerNameText->text, bot->playerName);
        given.insert(bot->playerName);
    }
    // The set drops duplicates, so twelve bots must leave twelve entries; one repeated name would
    // leave eleven.
    EXPECT_EQ(given.size(), bots.size()) << "a name was given twice";
    EXPECT_EQ(arena.player().playerName, "Ира");
    EXPECT_EQ(arena.player().playerNameText->text, "Ира");
}

TEST(MatchStart, WithFewerNamesThanBotsTheLastBotKeepsItsSceneName) {
    ArenaFixture arena;
    std::vector<EnemyTornadoController*> bots;
    arena.Load([&](ArenaFixture& a) {
        // Replaced inside the Load callback, while the scene is still being set up, so that the
        // naming draws from these two names and not from the default ones.
        a.manager().names = {"Ann", "Bob"};
        for (int i = 0; i < 3; ++i)
            bots.push_back(&a.AddBot("Bot " + std::to_string(i + 1), {20.f * static_cast<float>(i + 1), 0, 0}));
    });
    // A fixed number of frames, as there is no condition to wait for: the third bot never gets a
    // name. Returning from here also shows that running out of names does not hold up the frame
    // loop.
    arena.Step(200);
    std::vector<std::string> names;
    for (EnemyTornadoController* bot : bots)
        names.push_back(bot->playerName);
    // Which of the first two bots gets which name is random, so the names are counted. Only the
    // third bot's result is certain, because the names are handed out in list order.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Ann"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Bob"), 1);
    EXPECT_EQ(names[2], "Bot 3");
}

// --- Scene errors end the operation that meets them -----------------------------------------

TEST(MatchSceneErrors, WithoutPlayerControllerTheManagerRemovesItsObject) {
    ArenaOptions options = Timer(0, 0);  // a running manager would end the match at once
    options.player = false;
    ArenaFixture arena(options);
    engine::LogCapture log;
    arena.Load();
    arena.Step(5);
    EXPECT_EQ(GameObject::Find("GameManager"), nullptr);
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_FALSE(arena.IsStored("GameCount"));
    // With the timer at 0:00 a running manager would have reported a score by now. Having no
    // leaderboard and having an empty one both prove that it did not.
    EXPECT_TRUE(arena.leaderboard() == nullptr || arena.leaderboard()->GetEntries().empty());
}

TEST(MatchSceneErrors, WithoutSpawnPointsTheTornadoesStayWhereTheyAre) {
    ArenaOptions options;
    options.noSpawnPoints = true;
    options.keepSpawnPlacement = true;
    options.playerPosition = {5, 0, 7};
    ArenaFixture arena(options);
    engine::LogCapture log;
    EnemyTornadoController* bot = nullptr;
    arena.Load([&](ArenaFixture& a) { bot = &a.AddBot("Bot", {-30, 0, 12}); });
    arena.Step(3);
    // One error and no more: the missing spawn points end the placement, and the later frames do
    // not report them again.
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_FALSE(arena.manager().spawnPoint);
    EXPECT_EQ(bot->transform().position(), Vec3(-30, 0, 12));
    // Only x and z are compared, with a small tolerance; the player's height is not part of this
    // check.
    EXPECT_NEAR(arena.player().transform().position().x, 5, 1e-4);
    EXPECT_NEAR(arena.player().transform().position().z, 7, 1e-4);
}

// --- The timer ------------------------------------------------------------------------------

TEST(MatchTimer, AFullMinuteWrapsTo59SecondsWithoutRefreshingTheText) {
    ArenaFixture arena(Timer(1, 0));
    arena.Load();
    engine::Text* timerText = arena.ui().timerText.Get();
    // A marker that the timer would never write itself, so any refresh of the text during the next
    // frame becomes visible.
    timerText->text("untouched");

    arena.Step();
    // The wrap uses up a whole frame: 1:00 becomes 0:59 exactly, without the 0.02 s of that frame
    // being taken off.
    EXPECT_FLOAT_EQ(arena.manager().timerMinuts, 0);
    EXPECT_FLOAT_EQ(arena.manager().timerSeconds, 59);
    EXPECT_EQ(timerText->text(), "untouched");

    arena.Step();
    // 59 - 0.02 = 58.98, shown as 58: the seconds are cut down to a whole number, as rounding
    // would give 59.
    EXPECT_EQ(timerText->text(), "00:58");
    EXPECT_NEAR(arena.manager().timerSeconds, 58.98f, 1e-4);

    // 59 s at 0.02 s a frame is 2950 frames of counting; the end comes on the frame after.
    const int frames = arena.StepUntil([&] { return arena.manager().levelComplite; }, 4000);
    EXPECT_TRUE(arena.manager().levelComplite);
    // The 2 stands for the two frames stepped before the wait. The range leaves room for the
    // rounding error that builds up over thousands of float subtractions.
    EXPECT_GE(frames + 2, 2950);
    EXPECT_LE(frames + 2, 2953);
    EXPECT_LE(arena.manager().timerSeconds, 0);
}

TEST(MatchTimer, EndsOnTheFrameAfterTheSecondsRunOut) {
    struct Case {
        float minutes;
        float seconds;
        int firstFrame;  // the frame on which the match ends
        int lastFrame;
    };
    // The frames of counting are the seconds divided by 0.02, and the end comes one frame later:
    // 0.5 s is 25 frames, so the match ends on frame 26. Frame 27 is allowed as well, because
    // float rounding may leave a tiny positive rest after the 25th subtraction.
    const Case cases[] = {{0, 0, 1, 1}, {0, 0.02f, 2, 3}, {0, 0.5f, 26, 27}, {0, 2, 101, 102}};
    for (const Case& c : cases) {
        ArenaFixture arena(Timer(c.minutes, c.seconds));
        arena.Load();
        const int frames = arena.StepUntil([&] { return arena.manager().levelComplite; }, 500);
        EXPECT_TRUE(arena.manager().levelComplite) << c.minutes << ":" << c.seconds;
        EXPECT_GE(frames, c.firstFrame) << c.minutes << ":" << c.seconds;
        EXPECT_LE(frames, c.lastFrame) << c.minutes << ":" << c.seconds;
    }
}

TEST(MatchTimer, WithoutLeaderboardClientTheMatchNeverEnds) {
    ArenaOptions options = Timer(0, 0.1f);
    options.leaderboard = false;
    ArenaFixture arena(options);
    engine::LogCapture log;
    arena.Load();
    arena.Step(200);
    EXPECT_FALSE(arena.manager().levelComplite);
    EXPECT_LE(arena.manager().timerSeconds, 0);
    // The last subtraction may overshoot by up to one frame of 0.02 s. If the countdown went on
    // for all 200 frames, the value would be about 0.1 - 4 = -3.9.
    EXPECT_GT(arena.manager().timerSeconds, -0.03f) << "the seconds stop once they are out";
    EXPECT_FLOAT_EQ(arena.manager().timerMinuts, 0);
    EXPECT_EQ(arena.ui().timerText->text(), "00:00");
    EXPECT_FALSE(IsShown("ComplitePanel"));
    EXPECT_TRUE(IsShown("TimerPanel"));
    EXPECT_FALSE(arena.IsStored("GameCount"));
    EXPECT_EQ(log.CountErrors(), 0);
}

// --- The end of a match ---------------------------------------------------------------------

TEST(MatchEnd, StoresOneMoreMatchReportsTheProfileAndShowsTheResultsOnce) {
    ArenaFixture arena(Timer(0, 0.1f));
    arena.StoreText("PlayerNamer", "Вихрь");
    arena.StoreInt("PlayerLvl", 3);
    arena.StoreInt("GameCount", 4);
    arena.Load([](ArenaFixture& a) {
        a.player().lvl = 2;  // neither the tornado's level nor the account level is the score
        a.player().countItems = 17;
        a.AddBot("Bot", {40, 0, 0});
    });
    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    ASSERT_TRUE(arena.manager().levelComplite);

    EXPECT_EQ(arena.StoredInt("GameCount", 0), 5);
    EXPECT_EQ(arena.manager().GameCount(), 5);
    EXPECT_EQ(arena.leaderboard()->GetEntries(), (std::vector<engine::LeaderboardEntry>{{"Вихрь", 17}}))
        << "the board ranks by the items absorbed in the match";
    EXPECT_TRUE(IsShown("ComplitePanel"));
    EXPECT_FALSE(IsShown("TimerPanel"));
    EXPECT_FALSE(IsShown("DieCountPanel"));
    EXPECT_FALSE(IsShown("ScorePanel"));

    // Nothing can end the match a second time in this scene.
    arena.manager().timerSeconds = 0;
    arena.Step(100);
    EXPECT_EQ(arena.StoredInt("GameCount", 0), 5);
    EXPECT_EQ(arena.leaderboard()->GetEntries().size(), 1u);

    // The score reaches the leaderboard's file.
    auto* backend = dynamic_cast<engine::LocalLeaderboardBackend*>(arena.leaderboard()->Backend());
    ASSERT_NE(backend, nullptr);
    // The flush makes sure the score is on disk before it is read. The second backend opens the
    // file by itself, so the check cannot be met by entries that exist only in the first one's
    // memory.
    backend->Flush();
    engine::LocalLeaderboardBackend reader(arena.LeaderboardFile());
    EXPECT_EQ(reader.LoadEntries(), (std::vector<engine::LeaderboardEntry>{{"Вихрь", 17}}));
}

TEST(MatchEnd, CountsOnTopOfMatchesAnotherGameEndedMeanwhileAndStopsAtTheLargestCount) {
    struct Case {
        int storedAtStart;
        int storedByAnotherGame;  // < 0: no other game
        int expected;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    // The first case shows that the count is read again at the end: 9 + 1 = 10, not 4 + 1 = 5. The
    // other two stand at the limit: the largest int stays as it is, since adding one would
    // overflow, and the value just below it still goes up by one.
    for (const Case& c : {Case{4, 9, 10}, Case{kMax, -1, kMax}, Case{kMax - 1, -1, kMax}}) {
        const std::string label = std::to_string(c.storedAtStart) + " " + std::to_string(c.storedByAnotherGame);
        ArenaFixture arena(Timer(0, 0.2f));
        arena.StoreInt("GameCount", c.storedAtStart);
        arena.Load();
        // The manager has to read the starting count before the other game's value replaces it in
        // the store, otherwise the case would not show a change made during the match.
        arena.Step();
        if (c.storedByAnotherGame >= 0)
            arena.StoreInt("GameCount", c.storedByAnotherGame);  // that game's match ended first
        arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
        ASSERT_TRUE(arena.manager().levelComplite) << label;
        EXPECT_EQ(arena.StoredInt("GameCount", 0), c.expected) << label;
        EXPECT_EQ(arena.manager().GameCount(), c.expected) << label;
    }
}

TEST(MatchEnd, NothingIsCapturedOrSwallowedBehindTheResultsAndTheDeathBannerGoes) {
    ArenaFixture arena(Timer(0, 0.3f));
    EnemyTornadoController* hunter = nullptr;
    EnemyTornadoController* small = nullptr;
    arena.Load([&](ArenaFixture& a) {
        a.player().lvl = 3;
        // Longer than the 0.3 s of the match, so the player is still dead when the results appear
        // and the banner has to be taken down by the end of the match, not by the revival.
        a.player().deathTimer = 0.5f;
        // The levels 5, 3 and 1 make both captures possible during a match: the hunter can swallow
        // the player, and the player can swallow the small bot. Without that gap the checks after
        // the end would prove nothing.
        hunter = &a.AddBot("Hunter", {40, 0, 0}, 5);
        small = &a.AddBot("Small", {-40, 0, 0}, 1);
    });
    // Swallowed in the last moment: the banner shows until the results come.
    hunter->transform().position({0.5f, 0, 0.5f});
    arena.Step();
    ASSERT_TRUE(arena.player().isDead);
    ASSERT_TRUE(IsShown("DeathPanel"));
    // Moved out of reach again, so that the rest of the match adds no second capture to the one
    // counted below.
    hunter->transform().position({40, 0, 0});
    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    ASSERT_TRUE(arena.manager().levelComplite);
    EXPECT_TRUE(IsShown("ComplitePanel"));
    EXPECT_FALSE(IsShown("DeathPanel")) << "the death banner shows through the results";
    arena.StepUntil([&] { return !arena.player().isDead; }, 100);
    ASSERT_FALSE(arena.player().isDead);

    // Now everything is in reach, and nothing happens.
    EnemyDestroyer& prop = arena.AddProp(1, arena.player().transform().position());
    small->transform().position(arena.player().transform().position() + Vec3{0.5f, 0, 0});
    arena.Step(30);
    EXPECT_FALSE(prop.isAround);
    EXPECT_FALSE(small->isDead);
    // The hunter comes in only now. The frames before tested the player as the one who captures;
    // these test it as the one who would be captured.
    hunter->transform().position(arena.player().transform().position() + Vec3{-0.5f, 0, 0});
    arena.Step(30);
    EXPECT_FALSE(arena.player().isDead);
    EXPECT_FALSE(IsShown("DeathPanel"));
    // GetDieCount counts the tornadoes that one has swallowed, not its own deaths: the player died
    // once and has 0, while the hunter has 1 from that capture.
    EXPECT_EQ(arena.player().GetDieCount(), 0);
    EXPECT_EQ(hunter->GetDieCount(), 1);
    EXPECT_EQ(arena.player().countItems, 0);
}

TEST(MatchEnd, SteeringStopsWhileTheResultsShow) {
    ArenaFixture arena(Timer(0, 0));
    arena.Load();
    arena.Step();
    ASSERT_TRUE(arena.manager().levelComplite);
    const Vec3 before = arena.player().transform().position();
    // Set after the end and held for all the frames below. The position is then compared exactly,
    // so even a slight drift fails the test.
    arena.joystick().inputVector = {1, 0, 0};
    arena.Step(20);
    EXPECT_EQ(arena.player().transform().position(), before);
}

TEST(MatchRanking, RanksByAbsorbedItemsWithTheExchangeOrderOfTies) {
    struct Case {
        std::vector<int> counts;  // list order: the player, then the bots
        std::vector<int> ranked;  // indices into the list order
    };
    // The expected ties follow an exchange sort that swaps whenever a later entry has strictly
    // more items. For {0, 0, 1} the last entry changes places with the first, giving {2, 1, 0},
    // where a stable sort would give {2, 0, 1}. Replacing the sort with a stable one would
    // therefore break these cases.
    const Case cases[] = {
        {{0, 0, 1}, {2, 1, 0}}, {{3, 5, 3}, {1, 0, 2}},       {{0, 1, 0, 1}, {1, 3, 2, 0}},
        {{5, 5, 5}, {0, 1, 2}}, {{1, 2, 3, 4}, {3, 2, 1, 0}}, {{7}, {0}},
    };
    for (const Case& c : cases) {
        ArenaFixture arena(Timer(0, 0.2f));  // the bots have their names before the end
        std::vector<Stats*> tornadoes;
        arena.Load([&](ArenaFixture& a) {
            tornadoes.push_back(&a.player());
            for (size_t i = 1; i < c.counts.size(); ++i)
                tornadoes.push_back(&a.AddBot("Bot " + std::to_string(i), {40.f * static_cast<float>(i), 0, 0}));
        });
        // Assigned after the load and before the timer runs out, because the ranking uses the
        // counts as they are when the match ends.
        for (size_t i = 0; i < c.counts.size(); ++i)
            tornadoes[i]->countItems = c.counts[i];
        arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
        ASSERT_TRUE(arena.manager().levelComplite);

        const auto& ranking = arena.manager().playersOnScene;
        ASSERT_EQ(ranking.size(), c.counts.size());
        engine::GameObject* rows = ComplitePanel::singleton->parentPlayerStats.Get();
        ASSERT_NE(rows, nullptr);
        for (size_t place = 0; place < c.ranked.size(); ++place) {
            Stats* expected = tornadoes[static_cast<size_t>(c.ranked[place])];
            EXPECT_EQ(ranking[place].Get(), expected) << "case " << &c - cases << ", place " << place;
            // The rows are expected in ranking order, so a child's index is its place.
            engine::Transform* row = rows->transform().GetChild(static_cast<int>(place));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Find("PlayerName")->gameObject().GetComponent<engine::Text>()->text(), expected->playerName);
            // Despite its name, the "Lvl" field of a row shows the number of absorbed items, the
            // same value that decides the ranking.
            EXPECT_EQ(row->Find("Lvl")->gameObject().GetComponent<engine::Text>()->text(),
                      std::to_string(expected->countItems));
        }
    }
}

// --- Boosters -------------------------------------------------------------------------------

TEST(StartLevelBooster, StartsTheMatchAtLevelEightWhateverTheMaximum) {
    struct Case {
        int maxLvl;
        int storedRiseLvl;
        int expectedLvl;
        int storedAfter;
    };
    // The second case has a maximum of 3 and still reaches level 8. The last two show that only a
    // stored 1 counts as a booster: a 2 gives no rise and is left in the store unspent.
    const Case cases[] = {{8, 1, 8, 0}, {3, 1, 8, 0}, {8, 2, 1, 2}, {8, 0, 1, 0}};
    for (const Case& c : cases) {
        ArenaOptions options;
        options.maxLvl = c.maxLvl;
        ArenaFixture arena(options);
        arena.StoreInt("RiseLvl", c.storedRiseLvl);
        arena.Load();
        const std::vector<float>& f = options.sizeLevelsOffset;
        const bool boosted = c.expectedLvl == 8;
        // Entry f[n - 1] belongs to leaving level n. Rising from 1 to 8 passes seven entries, but
        // the size takes only those for leaving levels 4 to 7; the first three rises do not change
        // it.
        const float growth = boosted ? f[3] * f[4] * f[5] * f[6] : 1;
        PlayerController& player = arena.player();
        EXPECT_EQ(player.lvl, c.expectedLvl) << "maxLvl " << c.maxLvl << ", RiseLvl " << c.storedRiseLvl;
        EXPECT_NEAR(player.transform().localScale().x, growth, 1e-4);
        EXPECT_NEAR(player.transform().localScale().y, growth, 1e-4);
        // Four of the rises multiply the needed score by 8, so it becomes 30 * 4096 = 122880.
        EXPECT_FLOAT_EQ(player.getNeedScore(), boosted ? 30.f * 8 * 8 * 8 * 8 : 30.f);
        EXPECT_FLOAT_EQ(player.Score(), 0);
        // The same four entries that are multiplied into the size are added to the base speed of
        // 5. The camera offset below follows the size, so the view keeps its proportions.
        EXPECT_NEAR(arena.playerMove().speed, boosted ? 5 + f[3] + f[4] + f[5] + f[6] : 5, 1e-4);
        EXPECT_NEAR(arena.cameraController()->offset.y, 2 * growth, 1e-4);
        EXPECT_NEAR(arena.cameraController()->offset.z, -5 * growth, 1e-4);
        // The fallback of -1 tells a key that is missing from one that was spent and stored as 0.
        EXPECT_EQ(arena.StoredInt("RiseLvl", -1), c.storedAfter);
    }
}

TEST(StartLevelBooster, TheNextMatchStartsAtLevelOneAgain) {
    ArenaFixture arena;
    arena.StoreInt("RiseLvl", 1);
    arena.Load();
    ASSERT_EQ(arena.player().lvl, 8);
    // The store outlives the reload, so the second start finds the 0 written by the first. Level
    // and size have to begin from their base values again.
    arena.Reload();
    EXPECT_EQ(arena.player().lvl, 1);
    EXPECT_FLOAT_EQ(arena.player().transform().localScale().y, 1);
    EXPECT_EQ(arena.StoredInt("RiseLvl", -1), 0);
}

TEST(StartLevelBooster, ATooShortGrowthListStopsTheRiseWhereItEnds) {
    ArenaOptions options;
    options.sizeLevelsOffset = {1.2f, 1.25f, 1.25f, 1.3f, 1.3f};  // nothing for leaving level 6
    ArenaFixture arena(options);
    arena.StoreInt("RiseLvl", 1);
    engine::LogCapture log;
    arena.Load();
    arena.Step(2);
    // Five entries cover leaving levels 1 to 5, so the rise ends at 6. Of these only the last two
    // affect the size, which gives 1.3 * 1.3 = 1.69.
    EXPECT_EQ(arena.player().lvl, 6);
    EXPECT_NEAR(arena.player().transform().localScale().y, 1.3f * 1.3f, 1e-4);
    EXPECT_GE(log.CountErrors(), 1);
    // The booster is spent even though the rise was cut short.
    EXPECT_EQ(arena.StoredInt("RiseLvl", -1), 0);
}

TEST(LevelBoosterKey, EachPressOfRAddsTwentyBoostersAlsoAfterTheEnd) {
    // One second is 50 frames. The presses before the wait take 13 of them, so they all fall
    // within the running match, and only the later ones come after its end.
    ArenaFixture arena(Timer(0, 1));
    arena.StoreInt("LvlBoost", 2);
    arena.Load();
    PressKey(arena, engine::Key::R);
    EXPECT_EQ(arena.manager().AddLvlBoost(), 22);
    EXPECT_EQ(arena.StoredInt("LvlBoost", 0), 22);

    // Held down for many frames it counts once.
    engine::Input::InjectKey(engine::Key::R, true);
    arena.Step(10);
    engine::Input::InjectKey(engine::Key::R, false);
    arena.Step();
    EXPECT_EQ(arena.StoredInt("LvlBoost", 0), 42);

    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    ASSERT_TRUE(arena.manager().levelComplite);
    PressKey(arena, engine::Key::R);
    EXPECT_EQ(arena.StoredInt("LvlBoost", 0), 62);

    PressKey(arena, engine::Key::T);
    EXPECT_EQ(arena.StoredInt("LvlBoost", 0), 62) << "only R gives boosters";
}

// The switch that blocks the privacy consent's writes leaves the match's own values alone.
TEST(MatchStore, WithSavesBannedTheMatchStillStoresItsValues) {
    ArenaOptions options = Timer(0, 0.5f);
    options.banSave = true;
    ArenaFixture arena(options);
    arena.StoreInt("RiseLvl", 1);
    arena.StoreInt("GameCount", 2);
    arena.Load();
    EXPECT_EQ(arena.StoredInt("RiseLvl", -1), 0);
    PressKey(arena, engine::Key::R);
    EXPECT_EQ(arena.StoredInt("LvlBoost", 0), 20);
    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    EXPECT_EQ(arena.StoredInt("GameCount", 0), 3);
    // Confirms that the switch was really on: this write is blocked, so the values stored above
    // got through in spite of it and not because saving was allowed.
    SaveManager::SetKey("PrivacyPolicyOnStart", 1);
    EXPECT_FALSE(arena.IsStored("PrivacyPolicyOnStart"));
}

// --- Props leave the match through the manager ----------------------------------------------

TEST(MatchProps, DestroyEnemyCreditsEveryHeldPropAndDeactivatesTheTornado) {
    ArenaFixture arena;
    EnemyTornadoController* bot = nullptr;
    // Handles that turn empty once their object is destroyed. Plain pointers would dangle after
    // the step below and could not be tested.
    std::vector<engine::Ref<engine::GameObject>> props;
    arena.Load([&](ArenaFixture& a) {
        bot = &a.AddBot("Bot", {60, 0, 0}, 3);
        props.emplace_back(&a.AddProp(1, {61, 0, 0}).gameObject());   // 2 points
        props.emplace_back(&a.AddProp(2, {60, 0, 1}).gameObject());   // 3 points
        props.emplace_back(&a.AddProp(3, {59, 0, -1}).gameObject());  // 6 points
        a.AddProp(1, {0, 0, 80});                                     // far away, stays free
    });
    // Checked straight after the load, before any step. The credit below is taken from the props
    // the bot holds, so it needs all three attached.
    ASSERT_EQ(bot->GetChildPropsTransform()->childCount(), 3) << "the bot's first scan takes the three";
    ASSERT_EQ(arena.manager().allObjectOnScene.size(), 4u);

    arena.manager().DestroyEnemy(*bot);
    EXPECT_EQ(bot->countItems, 3);
    // 2 + 3 + 6 = 11 points. Count and score are complete as soon as the call returns, and the
    // manager's list has already shrunk to the one free prop.
    EXPECT_FLOAT_EQ(bot->Score(), 11);
    EXPECT_FALSE(bot->gameObject().activeSelf());
    EXPECT_EQ(arena.manager().allObjectOnScene.size(), 1u);
    // The props themselves go only during this step. Counting again afterwards shows that their
    // destruction does not add to the credit already given.
    arena.Step();
    for (const auto& prop : props)
        EXPECT_FALSE(prop) << "an absorbed prop is destroyed after the step";
    EXPECT_EQ(bot->countItems, 3) << "no prop is credited twice";
}

}  // namespace
