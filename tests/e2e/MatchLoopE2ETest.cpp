// A whole match loop in the real window under a private Xvfb, played as a person would: keys
// held through a short match, the results, the global leaderboard opened and closed, continue,
// the connection screen and the next match. The game's screen trace says which panels show and
// where the buttons are; F12 screenshots of every screen are kept in the temp folder to look at.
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

class MatchLoopE2ETest : public e2e::WindowTest<::testing::TestWithParam<const char*>> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        NewGame("loop-" + std::string(GetParam()));
    }
};

TEST_P(MatchLoopE2ETest, PlaysAMatchSeesTheResultsAndTheLeaderboardAndContinuesIntoTheNextMatch) {
    ASSERT_NO_FATAL_FAILURE(game->Start({WHIRLWIND_BINARY, "--scene", "City", "--window", "540x960", "--seed", "5",
                                         "--lang", GetParam(), "--match-seconds", "12", "--data-dir", data.path()}));
    ASSERT_TRUE(
        game->WaitFor([](const Json& s) { return Shows(s, "TimerPanel") && s["buttons"].contains("MenuButton"); }, 60s))
        << game->LogText();

    // Play: hold W and D for a while, as a player on a keyboard would.
    game->Xdotool({"mousemove", "--window", game->Window(), "270", "480", "keydown", "w"});
    std::this_thread::sleep_for(2s);
    game->Xdotool({"keydown", "d"});
    std::this_thread::sleep_for(1s);
    e2e::ExpectWindowPicture(game->Shoot("hud").kept, 800);
    game->Xdotool({"keyup", "w", "keyup", "d"});

    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "ComplitePanel"); }, 180s)) << game->LogText();
    EXPECT_FALSE(Shows(game->Screen(), "TimerPanel")) << "the read-outs give way to the results";
    std::this_thread::sleep_for(500ms);
    e2e::ExpectWindowPicture(game->Shoot("results").kept, 300);

    game->Click("GlLeaderBoardButton");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "GlobalLeaderBoard"); }, 30s)) << game->LogText();
    EXPECT_FALSE(Shows(game->Screen(), "ComplitePanel"));
    EXPECT_FALSE(game->Screen()["buttons"].contains("MenuButton")) << "the menu button hides while the board is open";
    std::this_thread::sleep_for(800ms);  // the rows fill a moment after the board opens
    e2e::ExpectWindowPicture(game->Shoot("leaderboard").kept, 100);

    game->Click("GlLeaderBoardButtonClose");
    ASSERT_TRUE(
        game->WaitFor([](const Json& s) { return Shows(s, "ComplitePanel") && !Shows(s, "GlobalLeaderBoard"); }, 30s));
    EXPECT_TRUE(game->Screen()["buttons"].contains("MenuButton"));

    game->Click("ContinueButton");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "ConnectingServer"); }, 30s)) << game->LogText();
    EXPECT_FALSE(Shows(game->Screen(), "ComplitePanel"));
    std::this_thread::sleep_for(700ms);
    e2e::ExpectWindowPicture(game->Shoot("connecting").kept, 20);

    ASSERT_TRUE(game->WaitFor([](const Json& s) { return s["arenasLoaded"] == 2 && Shows(s, "TimerPanel"); }, 120s))
        << "no new match after the connection screen\n"
        << game->LogText();
    EXPECT_FALSE(Shows(game->Screen(), "ConnectingServer"));
    EXPECT_EQ(game->Screen()["scene"], "City") << "continue replays the same location";

    game->Stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, MatchLoopE2ETest, ::testing::Values("en", "ru"));

}  // namespace
