// The death circle as a swallowed player meets it: the circle empties with the countdown, the
// revive button plays a video, and the video's reward or the end of the countdown brings the
// tornado back at once, visible, with its name, the death panel gone.
#include "control/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "hud/LoseCircle.h"
#include "hud/UIManager.h"
#include "hud/UtilitieRestart.h"
#include "match/GameManager.h"
#include "scenes/AdPanels.h"
#include "support/ArenaFixture.h"
#include "support/FakeAdNetwork.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using engine::GameObject;
using testing_support::ArenaFixture;
using testing_support::FakeAdNetworkScope;

// On the death panel, shown or not.
LoseCircle& Circle(ArenaFixture& arena) {
    return *arena.ui().deathPanel->transform().Find("LoseCircle")->gameObject().GetComponent<LoseCircle>();
}

// The player swallowed as the scan swallows it: the death panel, then the player's countdown.
void Swallow(ArenaFixture& arena) {
    arena.ui().ShowPanelDeath();
    arena.player().TimerDeath();
}

bool DeathPanelShown() {
    return GameObject::Find("DeathPanel") != nullptr;
}

// Back in play: not dead, drawn again, named, no countdown label, no death panel.
void ExpectBack(PlayerController& player) {
    EXPECT_FALSE(player.isDead);
    EXPECT_FALSE(player.timerRunning);
    EXPECT_FALSE(DeathPanelShown());
    EXPECT_TRUE(player.playerNameText->gameObject().activeSelf());
    EXPECT_FALSE(player.dieTextTimer->gameObject().activeSelf());
    for (engine::ParticleSystem* effect :
         {player.borderEffect.Get(), player.bodyEffect.Get(), player.groundEffect.Get()})
        EXPECT_TRUE(effect->isPlaying());
}

TEST(LoseCircle, FillsWithTheTimeLeftAndEndsTheDeathWhenItRunsOut) {
    struct Case {
        float adsTime;
        float timeToAdsRestart;
        float firstFill;  // after one 0.02 s frame
        int framesToEnd;  // the frame on which the time left falls to 0 or below
    };
    const Case cases[] = {
        {10, 10, 0.998f, 500},
        {5, 10, 0.498f, 250},  // starts part-empty
        {12, 10, 1, 600},      // above a full circle: full until less than 10 s are left
        {0, 10, -1, 1},        // ends on the first frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adsTime);
        ArenaFixture arena;
        arena.Load([](ArenaFixture& a) { a.player().deathTimer = 1000; });  // only the circle ends it
        Swallow(arena);
        LoseCircle& circle = Circle(arena);
        circle.adsTime = c.adsTime;
        circle.timeToAdsRestart = c.timeToAdsRestart;
        circle.TimerStart();
        ASSERT_TRUE(circle.gameObject().activeInHierarchy());
        std::vector<float> fills;
        int frames = 0;
        while (circle.isCounting && frames < 10000) {
            arena.Step();
            ++frames;
            if (circle.isCounting)
                fills.push_back(circle.circle->fillAmount());
        }
        EXPECT_NEAR(frames, c.framesToEnd, 1);
        if (c.firstFill >= 0) {
            ASSERT_FALSE(fills.empty());
            EXPECT_NEAR(fills.front(), c.firstFill, 1e-3f);
            EXPECT_NEAR(circle.circle->fillAmount(), fills.back(), 1e-6f) << "the last frame leaves the fill";
            EXPECT_LT(fills.back(), 0.01f);
        }
        if (c.adsTime > c.timeToAdsRestart) {
            EXPECT_FLOAT_EQ(fills[static_cast<size_t>(1.5f / 0.02f)], 1) << "full while more than 10 s are left";
        }
        EXPECT_FALSE(circle.gameObject().activeSelf());
        ExpectBack(arena.player());
    }
}

TEST(LoseCircle, StartsWithTheDeathPanelAndCountsTheDeathCountdown) {
    ArenaFixture arena;
    arena.Load([](ArenaFixture& a) { a.player().deathTimer = 3; });
    Swallow(arena);
    LoseCircle& circle = Circle(arena);
    EXPECT_TRUE(circle.isCounting);
    EXPECT_FLOAT_EQ(circle.adsTime, 3);
    EXPECT_FLOAT_EQ(circle.timeToAdsRestart, 3);
    arena.Step();
    EXPECT_NEAR(circle.circle->fillAmount(), 1 - 0.02f / 3, 1e-4f);
    arena.Step(150);
    ExpectBack(arena.player());
    arena.Step(10);
    Swallow(arena);  // a second death starts a full circle again
    EXPECT_TRUE(Circle(arena).gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(Circle(arena).timeLeft, 3);
}

// A swallowed player in an arena whose ad network has a video ready.
struct RevivingArena {
    FakeAdNetworkScope ads;
    ArenaFixture arena;

    RevivingArena() {
        arena.Load([](ArenaFixture& a) {
            a.player().deathTimer = 5;
            scenes::CreateAdService();
        });
        arena.Step();
        ads.network.rewarded.loaded = true;
        Swallow(arena);
        arena.Step(50);  // a second into the death
    }
    void PressRevive() {
        Circle(arena).adsButton->onClick.Invoke();
        arena.Step();
    }
    void VideoPays() {
        FromSdk([](auto& v) { v.OnAdRewarded.Raise(&v, {"reward", 1}); });
    }
    void VideoClosed() {
        FromSdk([](auto& v) { v.OnAdClosed.Raise(&v, {}); });
    }
    void FromSdk(std::function<void(testing_support::FakeRewardedVideo&)> raise) {
        std::thread sdk([this, raise] { raise(ads.network.rewarded); });
        sdk.join();
        arena.Step();
    }
};

TEST(LoseCircle, ARewardDuringTheCountdownBringsThePlayerBackAtOnce) {
    RevivingArena test;
    test.PressRevive();
    EXPECT_EQ(test.ads.network.rewarded.shows, 1) << "the revive button plays the video";
    EXPECT_TRUE(test.arena.player().isDead) << "no revive before the video pays";
    test.VideoPays();
    ExpectBack(test.arena.player());
    EXPECT_FALSE(Circle(test.arena).isCounting);
    EXPECT_FALSE(Circle(test.arena).gameObject().activeSelf());
    const float place = test.arena.player().transform().position().x;
    test.arena.Step(300);  // the countdown that was left ends nothing later
    ExpectBack(test.arena.player());
    EXPECT_NEAR(test.arena.player().transform().position().x, place, 1e-3f);
}

TEST(LoseCircle, AVideoClosedEarlyRevivesNothingAndTheCountdownEndsTheDeath) {
    RevivingArena test;
    test.PressRevive();
    EXPECT_EQ(test.ads.network.rewarded.shows, 1);
    test.VideoClosed();
    EXPECT_TRUE(test.arena.player().isDead);
    EXPECT_TRUE(Circle(test.arena).isCounting);
    int frames = 0;
    while (test.arena.player().isDead && frames < 1000) {
        test.arena.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 200 - 1, 3) << "the rest of the five seconds";
    ExpectBack(test.arena.player());
}

TEST(LoseCircle, ARewardAfterTheRunOutChangesNothing) {
    RevivingArena test;
    test.PressRevive();
    test.arena.Step(300);  // the countdown runs out first
    ExpectBack(test.arena.player());
    const int deaths = test.arena.player().GetDieCount();
    test.VideoPays();
    ExpectBack(test.arena.player());
    EXPECT_EQ(test.arena.player().GetDieCount(), deaths);
    EXPECT_FALSE(Circle(test.arena).gameObject().activeSelf());
}

TEST(LoseCircle, WithoutAVideoThePressShowsTheLoadingPanelAndTheCountdownGoesOn) {
    RevivingArena test;
    test.ads.network.rewarded.loaded = false;
    const float left = Circle(test.arena).timeLeft;
    test.PressRevive();
    EXPECT_EQ(test.ads.network.rewarded.shows, 0);
    EXPECT_NE(GameObject::Find("PanelLoad"), nullptr);
    EXPECT_LT(Circle(test.arena).timeLeft, left);
    EXPECT_TRUE(test.arena.player().isDead);
}

TEST(UtilitieRestart, RestartMidMatchBeginsANewMatchFromScratch) {
    ArenaFixture arena;
    arena.Load();
    arena.Step(100);
    arena.player().Score(12);
    const GameManager* before = &arena.manager();
    engine::Button* restart = GameObject::Find("RestartButton")->GetComponent<engine::Button>();
    ASSERT_NE(restart, nullptr);
    restart->onClick.Invoke();
    arena.Step(2);
    GameManager* after = engine::FindObjectOfType<GameManager>();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "the match is discarded";
    EXPECT_EQ(engine::SceneManager::Get().ActiveSceneName(), "Arena");
    ASSERT_TRUE(after->playerController);
    EXPECT_FLOAT_EQ(after->playerController->Score(), 0);
}

}  // namespace
