// A whole match loop in the real window under a private Xvfb, played as a person would: keys
// held through a short match, the results, the global leaderboard opened and closed, continue,
// the connection screen and the next match. The game's screen trace says which panels show and
// where the buttons are; F12 screenshots of every screen are kept in the temp folder to look at.
#include "e2e/GameWindow.h"
#include "e2e/Picture.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

class MatchLoopE2ETest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (const std::string missing = e2e::GameWindow::MissingTools(); !missing.empty())
            GTEST_SKIP() << missing;
        display = std::make_unique<e2e::GameWindow>();
        ASSERT_TRUE(display->Started()) << display->Error();
        trace = std::filesystem::path(data.path()) / "trace.jsonl";
        log = std::filesystem::path(data.path()) / "game.log";
    }

    e2e::ToolResult Xdotool(std::vector<std::string> arguments) { return display->Xdotool(std::move(arguments)); }

    static std::string ReadFile(const std::filesystem::path& path) { return e2e::ReadText(path); }

    // The last line of the screen trace.
    Json Screen() const {
        std::istringstream lines(ReadFile(trace));
        std::string line, last;
        while (std::getline(lines, line))
            if (!line.empty())
                last = line;
        return Json::parse(last, nullptr, /*allow_exceptions=*/false);
    }

    bool WaitFor(const std::function<bool(const Json&)>& holds, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end && game->Running()) {
            const Json screen = Screen();
            if (screen.is_object() && holds(screen))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    static bool Shows(const Json& screen, const char* panel) { return screen["panels"].value(panel, false); }

    void Click(const char* button) {
        const Json screen = Screen();
        ASSERT_TRUE(screen["buttons"].contains(button)) << button << " is not on the screen: " << screen.dump();
        const auto& at = screen["buttons"][button];
        Xdotool({"mousemove", "--window", window, std::to_string(at[0].get<int>()), std::to_string(at[1].get<int>()),
                 "click", "1"});
    }

    // F12, then the file the game names in its log; kept as whirlwind-loop-<lang>-<name>.png.
    std::filesystem::path Shoot(const std::string& name) {
        const std::regex saved(R"(screenshot: (\S+\.png))");
        const auto before = ReadFile(log).size();
        Xdotool({"key", "--window", window, "F12"});
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string text = ReadFile(log).substr(before);
            std::smatch match;
            if (std::regex_search(text, match, saved)) {
                const auto kept = std::filesystem::temp_directory_path() /
                                  ("whirlwind-loop-" + std::string(GetParam()) + "-" + name + ".png");
                std::filesystem::copy_file(match[1].str(), kept, std::filesystem::copy_options::overwrite_existing);
                return kept;
            }
            std::this_thread::sleep_for(100ms);
        }
        ADD_FAILURE() << "no screenshot of " << name;
        return {};
    }

    void ExpectPicture(const std::filesystem::path& path, std::size_t minimumColours) {
        const e2e::Picture picture = e2e::Inspect(path.string());
        EXPECT_EQ(picture.width, 540) << path;
        EXPECT_EQ(picture.height, 960) << path;
        EXPECT_GT(picture.distinctColours, minimumColours) << "a blank or flat screen: " << path;
    }

    std::unique_ptr<e2e::GameWindow> display;
    testing_support::TempDir data;
    std::filesystem::path trace, log;
    std::unique_ptr<e2e::Process> game;
    std::string window;
};

TEST_P(MatchLoopE2ETest, PlaysAMatchSeesTheResultsAndTheLeaderboardAndContinuesIntoTheNextMatch) {
    game = std::make_unique<e2e::Process>(
        std::vector<std::string>{WHIRLWIND_BINARY, "--scene", "City", "--window", "540x960", "--seed", "5", "--lang",
                                 GetParam(), "--match-seconds", "12", "--data-dir", data.path(), "--ui-trace",
                                 trace.string(), "--verbose"},
        e2e::Environment{{"DISPLAY", display->Display()}, {"SDL_AUDIODRIVER", "dummy"}}, log.string());
    ASSERT_TRUE(game->Started());
    window = display->Find(*game);
    ASSERT_FALSE(window.empty()) << "no game window\n" << ReadFile(log);
    ASSERT_TRUE(
        WaitFor([](const Json& s) { return Shows(s, "TimerPanel") && s["buttons"].contains("MenuButton"); }, 60s))
        << ReadFile(log);

    // Play: hold W and D for a while, as a player on a keyboard would.
    Xdotool({"mousemove", "--window", window, "270", "480", "keydown", "w"});
    std::this_thread::sleep_for(2s);
    Xdotool({"keydown", "d"});
    std::this_thread::sleep_for(1s);
    ExpectPicture(Shoot("hud"), 800);
    Xdotool({"keyup", "w", "keyup", "d"});

    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "ComplitePanel"); }, 180s)) << ReadFile(log);
    EXPECT_FALSE(Shows(Screen(), "TimerPanel")) << "the read-outs give way to the results";
    std::this_thread::sleep_for(500ms);
    ExpectPicture(Shoot("results"), 300);

    Click("GlLeaderBoardButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "GlobalLeaderBoard"); }, 30s)) << ReadFile(log);
    EXPECT_FALSE(Shows(Screen(), "ComplitePanel"));
    EXPECT_FALSE(Screen()["buttons"].contains("MenuButton")) << "the menu button hides while the board is open";
    std::this_thread::sleep_for(800ms);  // the rows fill a moment after the board opens
    ExpectPicture(Shoot("leaderboard"), 100);

    Click("GlLeaderBoardButtonClose");
    ASSERT_TRUE(
        WaitFor([](const Json& s) { return Shows(s, "ComplitePanel") && !Shows(s, "GlobalLeaderBoard"); }, 30s));
    EXPECT_TRUE(Screen()["buttons"].contains("MenuButton"));

    Click("ContinueButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "ConnectingServer"); }, 30s)) << ReadFile(log);
    EXPECT_FALSE(Shows(Screen(), "ComplitePanel"));
    std::this_thread::sleep_for(700ms);
    ExpectPicture(Shoot("connecting"), 20);

    ASSERT_TRUE(WaitFor([](const Json& s) { return s["arenasLoaded"] == 2 && Shows(s, "TimerPanel"); }, 120s))
        << "no new match after the connection screen\n"
        << ReadFile(log);
    EXPECT_FALSE(Shows(Screen(), "ConnectingServer"));
    EXPECT_EQ(Screen()["scene"], "City") << "continue replays the same location";

    game->Signal(SIGTERM);
    const auto exitCode = game->Wait(60s);
    ASSERT_TRUE(exitCode.has_value()) << ReadFile(log);
    EXPECT_EQ(*exitCode, 0) << ReadFile(log);
    const std::string text = ReadFile(log);
    EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Languages, MatchLoopE2ETest, ::testing::Values("en", "ru"));

}  // namespace
