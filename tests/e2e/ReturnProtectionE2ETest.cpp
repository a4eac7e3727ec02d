// A whole match in the real window under a private Xvfb in which the player, played by the
// beginner's autopilot, is swallowed, comes back protected (its tornado blinks), is swallowed
// again later, and the results show without the death banner behind them. The
// seed and the fixed frame time replay the same match every run (three times faster than real
// time). F12 screenshots of the return and of the results are kept in the temp folder to look at.
#include "e2e/WindowedGame.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using e2e::Shows;

class ReturnProtectionE2ETest : public e2e::WindowTest<::testing::Test> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        NewGame("return");
    }
};

TEST_F(ReturnProtectionE2ETest, TheReturnBlinksAndTheResultsShowWithoutTheDeathBanner) {
    // With this seed the beginner is swallowed at about 47 s, comes back at 52 s, is swallowed
    // again at 64 s and comes back as the 69 s match ends.
    ASSERT_NO_FATAL_FAILURE(
        game->Start({WHIRLWIND_BINARY, "--scene", "City", "--window", "540x960", "--seed", "46", "--fixed-dt", "0.05",
                     "--match-seconds", "70", "--pilot", "beginner", "--lang", "en", "--data-dir", data.path()}));

    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "DeathPanel"); }, 240s)) << game->LogText();
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return s.value("playerProtected", false); }, 120s))
        << "the player did not come back protected\n"
        << game->LogText();
    EXPECT_FALSE(Shows(game->Screen(), "DeathPanel")) << "the banner goes when the player is back";
    // Two pictures a moment apart: the tornado blinks, so they may show it or not.
    std::vector<e2e::Shot> returns;
    for (int i = 0; i < 2; ++i) {
        returns.push_back(game->Shoot("back-" + std::to_string(i + 1)));
        std::this_thread::sleep_for(150ms);
    }

    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "ComplitePanel"); }, 240s)) << game->LogText();
    std::this_thread::sleep_for(500ms);
    const e2e::Shot results = game->Shoot("results");
    ASSERT_NO_FATAL_FAILURE(game->Stop());

    // What the trace says about the frames pictured: protected at the return, and the results
    // without the death banner.
    const auto states = e2e::AllScreens(game->TracePath());
    for (const e2e::Shot& shot : returns) {
        ASSERT_GE(shot.frame, 0);
        const Json state = e2e::ScreenAt(states, shot.frame);
        EXPECT_TRUE(state.value("playerProtected", false)) << "frame " << shot.frame << " is not in the protection";
        EXPECT_FALSE(Shows(state, "DeathPanel"));
        EXPECT_GT(e2e::Inspect(shot.kept.string()).distinctColours, 800u) << shot.kept;
    }
    int swallows = 0;
    bool wasDead = false;
    for (const Json& state : states) {
        swallows += Shows(state, "DeathPanel") && !wasDead ? 1 : 0;
        wasDead = Shows(state, "DeathPanel");
    }
    EXPECT_EQ(swallows, 2) << "swallowed, back, swallowed again";
    const Json atResults = e2e::ScreenAt(states, results.frame);
    EXPECT_TRUE(Shows(atResults, "ComplitePanel"));
    EXPECT_FALSE(Shows(atResults, "DeathPanel")) << "the death banner shows through the results";
    for (const Json& state : states) {
        if (Shows(state, "ComplitePanel")) {
            EXPECT_FALSE(Shows(state, "DeathPanel")) << state.dump();
        }
    }
    EXPECT_GT(e2e::Inspect(results.kept.string()).distinctColours, 300u) << results.kept;
}

}  // namespace
