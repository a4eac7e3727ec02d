// Rewarded videos in the real window under a private Xvfb, played as a person would: an idle
// player is swallowed by a bigger bot, presses the revive button on the death circle, watches the
// video overlay to its reward and is back at once; swallowed again, closes the next video early
// and comes back only when the countdown ends. The banner sits under every button. The game's
// screen trace says what shows; F12 screenshots are kept in the temp folder to look at.
#include "e2e/GameWindow.h"
#include "e2e/Picture.h"
#include "e2e/UiTrace.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

constexpr int kVideoSeconds = 2;

class AdsE2ETest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (const std::string missing = e2e::GameWindow::MissingTools(); !missing.empty())
            GTEST_SKIP() << missing;
        display = std::make_unique<e2e::GameWindow>();
        ASSERT_TRUE(display->Started()) << display->Error();
        trace = std::filesystem::path(data.path()) / "trace.jsonl";
        log = std::filesystem::path(data.path()) / "game.log";
    }

    // Seed 8 with this frame time: the player, left where it starts, is swallowed about 24 s of
    // game time into the match (frame 476 of a headless run).
    void Start() {
        game = std::make_unique<e2e::Process>(
            std::vector<std::string>{WHIRLWIND_BINARY,
                                     "--scene",
                                     "City",
                                     "--window",
                                     "540x960",
                                     "--seed",
                                     "8",
                                     "--fixed-dt",
                                     "0.05",
                                     "--lang",
                                     GetParam(),
                                     "--match-seconds",
                                     "600",
                                     "--ads",
                                     "fill=1,delay=0.5,video=" + std::to_string(kVideoSeconds),
                                     "--data-dir",
                                     data.path(),
                                     "--ui-trace",
                                     trace.string(),
                                     "--verbose"},
            e2e::Environment{{"DISPLAY", display->Display()}, {"SDL_AUDIODRIVER", "dummy"}}, log.string());
        ASSERT_TRUE(game->Started());
        window = display->Find(*game);
        ASSERT_FALSE(window.empty()) << "no game window\n" << e2e::ReadText(log);
    }

    // The last line of the screen trace.
    Json Screen() const { return e2e::LastScreen(trace); }

    bool WaitFor(const std::function<bool(const Json&)>& holds, std::chrono::seconds limit) {
        return e2e::WaitForScreen(
            trace, [this] { return game->Running(); }, holds, limit);
    }

    static bool Shows(const Json& screen, const char* panel) { return screen["panels"].value(panel, false); }
    static bool Dead(const Json& screen) { return screen["player"].value("dead", false); }
    static bool Visible(const Json& screen) { return screen["player"].value("visible", false); }

    void Click(const char* button) {
        const Json screen = Screen();
        ASSERT_TRUE(screen["buttons"].contains(button)) << button << " is not on the screen: " << screen.dump();
        const auto& at = screen["buttons"][button];
        display->Xdotool({"mousemove", "--window", window, std::to_string(at[0].get<int>()),
                          std::to_string(at[1].get<int>()), "click", "1"});
    }

    // F12, then the file the game names in its log; kept as whirlwind-ads-<lang>-<name>.png.
    std::filesystem::path Shoot(const std::string& name) {
        const std::regex saved(R"(screenshot: (\S+\.png))");
        const auto before = e2e::ReadText(log).size();
        display->Xdotool({"key", "--window", window, "F12"});
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string text = e2e::ReadText(log).substr(before);
            std::smatch match;
            if (std::regex_search(text, match, saved)) {
                const auto kept = std::filesystem::temp_directory_path() /
                                  ("whirlwind-ads-" + std::string(GetParam()) + "-" + name + ".png");
                std::filesystem::copy_file(match[1].str(), kept, std::filesystem::copy_options::overwrite_existing);
                const e2e::Picture picture = e2e::Inspect(kept.string());
                EXPECT_EQ(picture.width, 540) << kept;
                EXPECT_EQ(picture.height, 960) << kept;
                EXPECT_GT(picture.distinctColours, 50u) << "a blank or flat screen: " << kept;
                return kept;
            }
            std::this_thread::sleep_for(100ms);
        }
        ADD_FAILURE() << "no screenshot of " << name;
        return {};
    }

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

    std::unique_ptr<e2e::GameWindow> display;
    testing_support::TempDir data;
    std::filesystem::path trace, log;
    std::unique_ptr<e2e::Process> game;
    std::string window;
};

TEST_P(AdsE2ETest, AWatchedVideoRevivesAtOnceAndAVideoClosedEarlyWaitsForTheCountdown) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "TimerPanel") && s["banner"].value("shown", false); }, 60s))
        << "no banner\n"
        << e2e::ReadText(log);
    ExpectBannerCoversNothing(Screen());
    Shoot("banner");

    // The player stands still until a bigger bot swallows it.
    ASSERT_TRUE(WaitFor([](const Json& s) { return Dead(s) && Shows(s, "LoseCircle"); }, 240s))
        << "the player was not swallowed\n"
        << e2e::ReadText(log);
    EXPECT_TRUE(Shows(Screen(), "DeathPanel"));
    EXPECT_FALSE(Visible(Screen()));
    std::this_thread::sleep_for(300ms);
    Shoot("death-circle");
    ExpectBannerCoversNothing(Screen());

    Click("AdsButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "RewardedVideoAd"); }, 30s)) << e2e::ReadText(log);
    EXPECT_TRUE(Dead(Screen())) << "no revive before the video pays";
    std::this_thread::sleep_for(1s);
    Shoot("video");
    // The reward comes at the video's end, while it still shows: the tornado is back at once.
    ASSERT_TRUE(WaitFor([](const Json& s) { return !Dead(s); }, 120s)) << e2e::ReadText(log);
    Json back = Screen();
    EXPECT_TRUE(Shows(back, "RewardedVideoAd"));
    EXPECT_TRUE(Visible(back));
    EXPECT_FALSE(Shows(back, "DeathPanel"));
    Click("AdCloseButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "RewardedVideoAd"); }, 30s));
    EXPECT_FALSE(Dead(Screen()));
    if (Shows(Screen(), "PanelFinish"))
        Click("OK");

    if (std::string(GetParam()) != "en")
        return;  // the second death is played once
    // Swallowed again: this time the video is closed before it pays.
    ASSERT_TRUE(WaitFor([](const Json& s) { return Dead(s) && Shows(s, "LoseCircle"); }, 240s)) << "no second death\n"
                                                                                                << e2e::ReadText(log);
    Click("AdsButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "RewardedVideoAd"); }, 30s));
    std::this_thread::sleep_for(500ms);
    Click("AdCloseButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "RewardedVideoAd"); }, 30s));
    EXPECT_TRUE(Dead(Screen())) << "a video closed early revives nothing";
    EXPECT_TRUE(Shows(Screen(), "PanelLoad")) << "the loading panel waits for Close";
    Click("Close");
    ASSERT_TRUE(WaitFor([](const Json& s) { return !Dead(s); }, 120s)) << "the countdown never ended";
    EXPECT_TRUE(Visible(Screen()));
    EXPECT_FALSE(Shows(Screen(), "DeathPanel"));
}

INSTANTIATE_TEST_SUITE_P(Languages, AdsE2ETest, ::testing::Values("en", "ru"));

}  // namespace
