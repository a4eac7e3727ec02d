// The player's tornado: its name and camera link at the start, the camera that backs off at
// each level-up, and the death countdown after a bigger bot has swallowed it.
#include "control/CameraController.h"
#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "control/PlayerMove.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "hud/UIManager.h"
#include "match/GameManager.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::ArenaFixture;
using testing_support::ArenaOptions;

// Gathers the three effects so that the death test can check that they stop and restart together.
std::vector<engine::ParticleSystem*> Effects(const PlayerController& player) {
    return {player.borderEffect.Get(), player.bodyEffect.Get(), player.groundEffect.Get()};
}

// The panel counts as shown whenever Find returns it, so hiding it must also take it out of Find's
// reach.
bool IsDeathPanelShown() {
    return GameObject::Find("DeathPanel") != nullptr;
}

// --- Start ----------------------------------------------------------------------------------

TEST(PlayerStart, TakesTheStoredNameTheMainCameraAndItsFollowComponent) {
    ArenaFixture arena;
    // The name has to be stored before Load, because the player reads it while starting.
    arena.StoreText("PlayerNamer", "Smerch");
    arena.Load();
    PlayerController& player = arena.player();
    EXPECT_EQ(player.playerName, "Smerch");
    EXPECT_EQ(player.playerNameText->text, "Smerch");
    ASSERT_TRUE(player.cam);
    EXPECT_EQ(player.cam.Get(), engine::Camera::main());
    EXPECT_EQ(player.camController.Get(), arena.cameraController());
    ASSERT_NE(player.borderEffect.Get(), nullptr);
    ASSERT_NE(player.bodyEffect.Get(), nullptr);
    ASSERT_NE(player.groundEffect.Get(), nullptr);
    EXPECT_EQ(player.GetChildPropsTransform(), player.transform().Find("ChildProps"));
}

TEST(PlayerStart, ACameraSetInTheSceneIsKeptOverTheMainOne) {
    ArenaFixture arena;
    CameraController* own = nullptr;
    engine::Camera* ownCamera = nullptr;
    arena.Load([&](ArenaFixture& a) {
        auto& object = GameObject::Create("Side camera");
        ownCamera = &object.AddComponent<engine::Camera>();
        own = &object.AddComponent<CameraController>();
        // Assigned while the scene is being built, before the player starts, so the start finds a
        // camera already set and takes the controller from that camera's object.
        a.player().cam = ownCamera;
    });
    EXPECT_EQ(arena.player().cam.Get(), ownCamera);
    EXPECT_EQ(arena.player().camController.Get(), own);
    // A score of 30 is one level-up, which applies the first growth factor, 1.2, to the height of
    // 2. Only the player's own camera may move to 2.4.
    arena.player().Score(30);
    EXPECT_FLOAT_EQ(own->offset.y, 2 * 1.2f);
    EXPECT_FLOAT_EQ(arena.cameraController()->offset.y, 2) << "the main camera is not the player's";
}

// --- The camera at a level-up ---------------------------------------------------------------

TEST(PlayerCamera, EachLevelUpScalesTheOffsetHeightAndDistanceByTheGrowth) {
    // Each level-up uses the next factor in the list, and the results multiply. In the third case
    // the height goes 2 · 1.2 · 1.25 = 3 and the distance -5 · 1.5 = -7.5. In the last, 2 · 0.5 ·
    // 3 = 3 turns 21 into 63 and -16 into -48, while x stays at -1.
    struct Case {
        Vec3 offset;
        std::vector<float> factors;
        int levelUps;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0, 2, -5}, {1.2f, 1.25f}, 1, {0, 2.4f, -6}},
        {{3, 2, -5}, {1.2f, 1.25f}, 1, {3, 2.4f, -6}},  // x stays
        {{0, 2, -5}, {1.2f, 1.25f}, 2, {0, 3, -7.5f}},  // compounding
        {{-1, 21, -16}, {2, 0.5f, 3}, 3, {-1, 63, -48}},
    };
    for (const Case& c : cases) {
        ArenaOptions options;
        options.sizeLevelsOffset = c.factors;
        ArenaFixture arena(options);
        arena.Load();
        // Set after loading and before the first level-up, since the growth multiplies whatever
        // the offset holds at that moment.
        arena.cameraController()->offset = c.offset;
        // The needed score is asked for again on every pass, so each call brings exactly one
        // level; the assertion after the loop confirms it.
        for (int i = 0; i < c.levelUps; ++i)
            arena.player().Score(arena.player().getNeedScore());
        ASSERT_EQ(arena.player().lvl, 1 + c.levelUps);
        const Vec3 offset = arena.cameraController()->offset;
        EXPECT_NEAR(offset.x, c.expected.x, 1e-4);
        EXPECT_NEAR(offset.y, c.expected.y, 1e-4);
        EXPECT_NEAR(offset.z, c.expected.z, 1e-4);
    }
}

TEST(PlayerCamera, WithoutACameraControllerTheLevelUpStillHappensWithOneError) {
    ArenaOptions options;
    options.cameraController = false;
    ArenaFixture arena(options);
    arena.Load();
    ASSERT_TRUE(arena.player().cam);
    EXPECT_FALSE(arena.player().camController);
    // The capture starts after loading, so it counts only what the level-up logs and not messages
    // from the start.
    engine::LogCapture log;
    arena.player().Score(30);
    EXPECT_EQ(arena.player().lvl, 2);
    EXPECT_FLOAT_EQ(arena.player().transform().localScale().y, 1.2f);
    EXPECT_EQ(log.CountErrors(), 1);
}

// Here the camera itself is missing, not just its controller. The player must still grow a level,
// and the two missing pieces together may log one error, not two.
TEST(PlayerCamera, WithoutAnyCameraTheLevelUpStillHappensWithOneError) {
    ArenaOptions options;
    options.camera = false;
    ArenaFixture arena(options);
    arena.Load();
    EXPECT_FALSE(arena.player().cam);
    engine::LogCapture log;
    arena.player().Score(30);
    EXPECT_EQ(arena.player().lvl, 2);
    EXPECT_EQ(log.CountErrors(), 1);
}

// --- Death and revival ----------------------------------------------------------------------

TEST(PlayerDeath, TheCountdownShowsWholeSecondsAndThePlayerReturnsTheFrameAfterZero) {
    // The label shows the time left rounded down, so 2.3 starts at "2" and 0.5 shows "0" from the
    // beginning. A whole number such as 5 is visible only until the first frame takes time off it.
    struct Case {
        float deathTimer;
        std::vector<std::string> shown;  // the label's texts in order, each once
    };
    const Case cases[] = {
        {5, {"5", "4", "3", "2", "1", "0"}},
        {0, {"0"}},
        {0.5f, {"0"}},
        {2.3f, {"2", "1", "0"}},
    };
    constexpr float kFrame = 0.02f;
    for (const Case& c : cases) {
        ArenaFixture arena;
        arena.Load([&](ArenaFixture& a) { a.player().deathTimer = c.deathTimer; });
        PlayerController& player = arena.player();
        engine::TextMesh& label = *player.dieTextTimer;
        player.TimerDeath();
        EXPECT_TRUE(player.isDead);
        EXPECT_TRUE(label.gameObject().activeSelf());
        // The list starts with the text TimerDeath has already written, before any frame has run;
        // otherwise the "5" would be missed.
        std::vector<std::string> shown{label.text};
        int deadFrames = 0;
        // With a deathTimer of 0 the time is already up at frame 0, and the player is expected
        // back on frame 1.
        int firstFrameAtZero = player.timeLeft <= 0 ? 0 : -1;
        // The longest case takes about 250 frames, so the limit of 1000 only ends the loop if the
        // player never comes back.
        while (player.isDead && deadFrames < 1000) {
            arena.Step();
            ++deadFrames;
            // The label is read only while the player is dead, because the frame that revives the
            // player also hides it.
            if (player.isDead && shown.back() != label.text)
                shown.push_back(label.text);
            if (firstFrameAtZero < 0 && player.timeLeft <= 0)
                firstFrameAtZero = deadFrames;
        }
        EXPECT_EQ(shown, c.shown) << "deathTimer " << c.deathTimer;
        // The death lasts deathTimer seconds plus the frame that ends it.
        const int counting = static_cast<int>(std::ceil(c.deathTimer / kFrame - 1e-3f));
        EXPECT_GE(deadFrames, counting + 1) << "deathTimer " << c.deathTimer;
        EXPECT_LE(deadFrames, counting + 2) << "deathTimer " << c.deathTimer;
        EXPECT_EQ(deadFrames, firstFrameAtZero + 1) << "back on the frame after the time ran out";
        EXPECT_FALSE(player.timerRunning);
        EXPECT_FALSE(label.gameObject().activeSelf());
    }
}

TEST(PlayerDeath, ASwallowedPlayerVanishesAndComesBackWithItsLevelScoreAndPlace) {
    ArenaFixture arena;
    EnemyTornadoController* bot = nullptr;
    arena.Load([&](ArenaFixture& a) {
        a.player().deathTimer = 1;
        a.player().lvl = 2;
        // The bot starts far away so that it can't swallow the player before the score and death
        // count are set.
        bot = &a.AddBot("Hunter", {100, 0, 100}, 4);
    });
    PlayerController& player = arena.player();
    player.Score(17);
    // A value other than zero lets the check at the end tell a kept count from one that was reset.
    player.dieCount = 3;
    bot->transform().position({1, 0, 0});
    arena.Step();
    ASSERT_TRUE(player.isDead);
    EXPECT_TRUE(IsDeathPanelShown());
    EXPECT_FALSE(player.playerNameText->gameObject().activeSelf());
    EXPECT_TRUE(player.dieTextTimer->gameObject().activeSelf());
    // If the bot stayed beside the player, it could swallow the player again on its return.
    bot->transform().position({100, 0, 100});  // the hunter moves on

    const Vec3 place = player.transform().position();
    // The effects are checked before each step, so the first dead frame is covered too. They must
    // be both stopped and emptied, or old particles would still mark the spot.
    while (player.isDead) {
        for (engine::ParticleSystem* effect : Effects(player)) {
            EXPECT_FALSE(effect->isPlaying());
            EXPECT_EQ(effect->particleCount(), 0);
        }
        arena.Step();
    }
    EXPECT_FALSE(IsDeathPanelShown());
    EXPECT_TRUE(player.playerNameText->gameObject().activeSelf());
    EXPECT_FALSE(player.dieTextTimer->gameObject().activeSelf());
    for (engine::ParticleSystem* effect : Effects(player))
        EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(player.lvl, 2);
    EXPECT_FLOAT_EQ(player.Score(), 17);
    EXPECT_EQ(player.GetDieCount(), 3);
    EXPECT_NEAR(glm::distance(player.transform().position(), place), 0, 1e-3);
    // An effect counts as playing as soon as it restarts, but its particles need a few frames to
    // appear.
    arena.Step(5);
    for (engine::ParticleSystem* effect : Effects(player))
        EXPECT_GT(effect->particleCount(), 0) << "the effects emit again";
}

// A match time of 0:00 ends the match on the first step, and the assertion makes sure of that
// before the death begins. The 0.2 second countdown takes about 10 frames of 0.02 seconds plus the
// one that revives the player, so 20 steps leave room.
TEST(PlayerDeath, TheCountdownGoesOnAfterTheMatchHasEnded) {
    ArenaOptions options;
    options.timerMinuts = 0;
    options.timerSeconds = 0;
    ArenaFixture arena(options);
    arena.Load([](ArenaFixture& a) { a.player().deathTimer = 0.2f; });
    arena.Step();
    ASSERT_TRUE(arena.manager().levelComplite);
    arena.player().TimerDeath();
    arena.Step(20);
    EXPECT_FALSE(arena.player().isDead);
}

}  // namespace
