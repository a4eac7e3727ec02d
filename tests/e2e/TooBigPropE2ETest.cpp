// In the real window under a private Xvfb, the player's tornado (the beginner's autopilot, which
// heads for a car beside the spawn) touches a prop too big for it: the prop flashes and is not
// taken. F12 pictures are taken during the flash; the ui trace says which of them caught the
// flash colour and which the prop's own, and where the prop stands on the screen. The pictures
// are kept in the temp folder (whirlwind-too-big-*.png) to look at.
#include "e2e/WindowedGame.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

// The flash as the trace last described it at `frame`.
Json FlashAt(const std::vector<Json>& states, long frame) {
    return e2e::ScreenAt(states, frame).value("tooBigFlash", Json());
}

TEST(TooBigPropE2ETest, APropTooBigForThePlayerFlashesInTheWindowAndIsNotTaken) {
    if (const std::string missing = e2e::GameWindow::MissingTools(); !missing.empty())
        GTEST_SKIP() << missing;
    e2e::GameWindow display;
    ASSERT_TRUE(display.Started()) << display.Error();
    testing_support::TempDir data;
    e2e::WindowedGame game(display, data.path(), "too-big");
    // Short frames slow the game down (0.6 of real time), so that one pulse of the flash spans
    // 30 frames and a picture's frame is well inside a lit or an unlit part.
    ASSERT_NO_FATAL_FAILURE(
        game.Start({WHIRLWIND_BINARY, "--scene", "City", "--window", "540x960", "--seed", "3", "--fixed-dt", "0.01",
                    "--match-seconds", "60", "--pilot", "beginner", "--lang", "en", "--data-dir", data.path()}));

    ASSERT_TRUE(
        game.WaitFor([](const Json& s) { return s.contains("tooBigFlash") && s["tooBigFlash"].is_object(); }, 60s))
        << "no prop flashed\n"
        << game.LogText();

    std::vector<e2e::Shot> shots;
    for (int i = 0; i < 10; ++i) {
        if (e2e::Shot shot = game.Shoot(std::to_string(i)); shot.frame >= 0)
            shots.push_back(shot);
        std::this_thread::sleep_for(90ms);
    }
    ASSERT_NO_FATAL_FAILURE(game.Stop());

    // A picture counts as lit (or unlit) when the trace says the same of the same prop for the
    // frames just before and after it too.
    const std::vector<Json> states = e2e::AllScreens(game.TracePath());
    struct Seen {
        e2e::Shot shot;
        Json flash;
    };
    std::vector<Seen> lit, unlit;
    for (const e2e::Shot& shot : shots) {
        const Json flash = FlashAt(states, shot.frame);
        if (!flash.is_object())
            continue;
        bool steady = true;
        for (long frame = shot.frame - 2; frame <= shot.frame + 2; ++frame) {
            const Json around = FlashAt(states, frame);
            steady = steady && around.is_object() && around["name"] == flash["name"] && around["lit"] == flash["lit"];
        }
        if (steady)
            (flash.value("lit", false) ? lit : unlit).push_back({shot, flash});
    }
    ASSERT_FALSE(lit.empty()) << "no picture caught the flash colour";
    ASSERT_FALSE(unlit.empty()) << "no picture caught the prop in its own colour during the flash";

    // The prop under the flash and in its own colour: red props go dark, all others go red.
    bool compared = false;
    for (const Seen& on : lit)
        for (const Seen& off : unlit) {
            if (on.flash["name"] != off.flash["name"] || compared)
                continue;
            compared = true;
            const auto at = [](const Seen& s, int i) { return s.flash["at"][i].get<int>(); };
            const e2e::Colour flashed = e2e::MeanColourAround(on.shot.kept.string(), at(on, 0), at(on, 1), 8);
            const e2e::Colour own = e2e::MeanColourAround(off.shot.kept.string(), at(off, 0), at(off, 1), 8);
            ASSERT_GE(flashed.r, 0) << on.shot.kept;
            ASSERT_GE(own.r, 0) << off.shot.kept;
            const bool redProp = own.r > own.g + 40 && own.r > own.b + 40;
            const double ownRedness = own.r - (own.g + own.b) / 2,
                         flashRedness = flashed.r - (flashed.g + flashed.b) / 2;
            if (redProp) {
                EXPECT_LT(flashed.r + flashed.g + flashed.b, 0.75 * (own.r + own.g + own.b))
                    << "the red " << on.flash["name"] << " goes dark: " << on.shot.kept << " vs " << off.shot.kept;
            } else {
                EXPECT_GT(flashRedness, ownRedness + 30)
                    << "the " << on.flash["name"] << " goes red: " << on.shot.kept << " vs " << off.shot.kept;
            }
        }
    EXPECT_TRUE(compared) << "no lit and unlit picture of one prop";
    for (const Seen& seen : lit)
        EXPECT_GT(e2e::Inspect(seen.shot.kept.string()).distinctColours, 800u) << seen.shot.kept;

    // Touching it never took it: the player is still at level 1 while its first flash shows.
    for (const Json& state : states)
        if (state.contains("tooBigFlash") && state["tooBigFlash"].is_object()) {
            EXPECT_EQ(state["player"].value("lvl", 0), 1) << state.dump();
            break;
        }
}

}  // namespace
