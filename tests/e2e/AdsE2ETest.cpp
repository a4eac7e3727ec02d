// Rewarded videos in the real window under a private Xvfb, played as a person would: an idle
// player is swallowed by a bigger bot, presses the revive button on the death circle, watches the
// video overlay to its reward and is back at once; swallowed again, closes the next video early
// and comes back only when the countdown ends. The banner sits under every button. The game's
// screen trace says what shows; F12 screenshots are kept in the temp folder to look at.
#include "e2e/WindowedGame.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using e2e::Shows;

constexpr int kVideoSeconds = 2;

class AdsE2ETest : public e2e::WindowTest<::testing::TestWithParam<const char*>> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        NewGame("ads-" + std::string(GetParam()));
    }

    // Seed 8 with this frame time: the player, left where it starts, is swallowed about 24 s of
    // game time into the match (frame 476 of a headless run).
    void Start() {
        game->Start({WHIRLWIND_BINARY, "--scene", "City", "--window", "540x960", "--seed", "8", "--fixed-dt", "0.05",
                     "--lang", GetParam(), "--match-seconds", "600", "--ads",
                     "fill=1,delay=0.5,video=" + std::to_string(kVideoSeconds), "--data-dir", data.path()});
    }

    static bool Dead(const Json& screen) { return screen["player"].value("dead", false); }
    static bool Visible(const Json& screen) { return screen["player"].value("visible", false); }

    void Shoot(const std::string& name) { e2e::ExpectWindowPicture(game->Shoot(name).kept, 50); }

    // The banner lies under the joystick area and under every button on the screen.
    void ExpectBannerCoversNothing(const Json& screen) {
        ASSERT_TRUE(screen.contains("banner")) << screen.dump();
        const int top = screen["banner"].value("top", 0);
        EXPECT_GT(top, 800) << "a strip along the bottom";
        EXPECT_LT(top, 960);
        EXPECT_LE(screen.value("joystickBottom", 9999), top) << screen.dump();
        for (const auto& [name, rect] : screen["buttonRects"].items())
            EXPECT_LE(rect[3].get<int>(), top) << name << " reaches under the banner";
    }
};

TEST_P(AdsE2ETest, AWatchedVideoRevivesAtOnceAndAVideoClosedEarlyWaitsForTheCountdown) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(
        game->WaitFor([](const Json& s) { return Shows(s, "TimerPanel") && s["banner"].value("shown", false); }, 60s))
        << "no banner\n"
        << game->LogText();
    ExpectBannerCoversNothing(game->Screen());
    Shoot("banner");

    // The player stands still until a bigger bot swallows it.
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Dead(s) && Shows(s, "LoseCircle"); }, 240s))
        << "the player was not swallowed\n"
        << game->LogText();
    EXPECT_TRUE(Shows(game->Screen(), "DeathPanel"));
    EXPECT_FALSE(Visible(game->Screen()));
    std::this_thread::sleep_for(300ms);
    Shoot("death-circle");
    ExpectBannerCoversNothing(game->Screen());

    game->Click("AdsButton");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "RewardedVideoAd"); }, 30s)) << game->LogText();
    EXPECT_TRUE(Dead(game->Screen())) << "no revive before the video pays";
    std::this_thread::sleep_for(1s);
    Shoot("video");
    // The reward comes at the video's end, while it still shows: the tornado is back at once.
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return !Dead(s); }, 120s)) << game->LogText();
    Json back = game->Screen();
    EXPECT_TRUE(Shows(back, "RewardedVideoAd"));
    EXPECT_TRUE(Visible(back));
    EXPECT_FALSE(Shows(back, "DeathPanel"));
    game->Click("AdCloseButton");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return !Shows(s, "RewardedVideoAd"); }, 30s));
    EXPECT_FALSE(Dead(game->Screen()));
    if (Shows(game->Screen(), "PanelFinish"))
        game->Click("OK");

    if (std::string(GetParam()) != "en")
        return;  // the second death is played once
    // Swallowed again: this time the video is closed before it pays.
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Dead(s) && Shows(s, "LoseCircle"); }, 240s))
        << "no second death\n"
        << game->LogText();
    game->Click("AdsButton");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "RewardedVideoAd"); }, 30s));
    std::this_thread::sleep_for(500ms);
    game->Click("AdCloseButton");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return !Shows(s, "RewardedVideoAd"); }, 30s));
    EXPECT_TRUE(Dead(game->Screen())) << "a video closed early revives nothing";
    EXPECT_TRUE(Shows(game->Screen(), "PanelLoad")) << "the loading panel waits for Close";
    game->Click("Close");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return !Dead(s); }, 120s)) << "the countdown never ended";
    EXPECT_TRUE(Visible(game->Screen()));
    EXPECT_FALSE(Shows(game->Screen(), "DeathPanel"));
}

INSTANTIATE_TEST_SUITE_P(Languages, AdsE2ETest, ::testing::Values("en", "ru"));

}  // namespace
