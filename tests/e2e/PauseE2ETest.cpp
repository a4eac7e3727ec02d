// The pause and the settings in the real window under a private Xvfb, as a player would meet
// them: Esc stops the match and its timer, Resume counts 3-2-1 before it runs on, the window
// losing the focus pauses, and settings changed on the pause panel apply at once and are there
// again when the game starts anew. The game's screen trace says what shows; F12 screenshots of
// the panel and the count are kept in the temp folder to look at.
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

class PauseE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = e2e::GameWindow::MissingTools(); !missing.empty())
            GTEST_SKIP() << missing;
        if (!testing_support::Xvfb::ProgramAvailable("xwininfo"))
            GTEST_SKIP() << "xwininfo is not installed; scripts/install-deps installs it";
        display = std::make_unique<e2e::GameWindow>();
        ASSERT_TRUE(display->Started()) << display->Error();
        trace = std::filesystem::path(data.path()) / "trace.jsonl";
        log = std::filesystem::path(data.path()) / "game.log";
    }

    // In the City, or in the menu the game starts in.
    void StartGame(bool menu = false) {
        std::filesystem::remove(trace);
        std::vector<std::string> arguments{WHIRLWIND_BINARY, "--window", "540x960",    "--seed",    "3",
                                           "--lang",         "en",       "--data-dir", data.path(), "--ui-trace",
                                           trace.string(),   "--verbose"};
        if (!menu)
            arguments.insert(arguments.end(), {"--scene", "City", "--match-seconds", "300"});
        game = std::make_unique<e2e::Process>(
            arguments, e2e::Environment{{"DISPLAY", display->Display()}, {"SDL_AUDIODRIVER", "dummy"}}, log.string());
        ASSERT_TRUE(game->Started());
        window = display->Find(*game);
        ASSERT_FALSE(window.empty()) << "no game window\n" << e2e::ReadText(log);
        if (menu) {
            ASSERT_TRUE(WaitFor(
                [](const Json& s) { return s["scene"] == "Menu" && s["buttons"].contains("SettingsButton"); }, 60s))
                << e2e::ReadText(log);
            std::this_thread::sleep_for(1s);  // the menu's panels grow in; its buttons settle first
            return;
        }
        ASSERT_TRUE(
            WaitFor([](const Json& s) { return Shows(s, "TimerPanel") && s["buttons"].contains("PauseButton"); }, 60s))
            << e2e::ReadText(log);
    }

    void StopGame() {
        game->Signal(SIGTERM);
        const auto exitCode = game->Wait(60s);
        ASSERT_TRUE(exitCode.has_value()) << e2e::ReadText(log);
        EXPECT_EQ(*exitCode, 0) << e2e::ReadText(log);
    }

    e2e::ToolResult Xdotool(std::vector<std::string> arguments) { return display->Xdotool(std::move(arguments)); }

    Json Screen() const { return e2e::LastScreen(trace); }

    bool WaitFor(const std::function<bool(const Json&)>& holds, std::chrono::seconds limit) {
        return e2e::WaitForScreen(
            trace, [this] { return game->Running(); }, holds, limit);
    }

    static bool Shows(const Json& screen, const char* panel) { return screen["panels"].value(panel, false); }
    static std::string Text(const Json& screen, const char* name) { return screen["texts"].value(name, ""); }

    void Click(const char* button) {
        const Json screen = Screen();
        ASSERT_TRUE(screen["buttons"].contains(button)) << button << " is not on the screen: " << screen.dump();
        const auto& at = screen["buttons"][button];
        Xdotool({"mousemove", "--window", window, std::to_string(at[0].get<int>()), std::to_string(at[1].get<int>()),
                 "click", "1"});
    }

    void Key(const char* key) { Xdotool({"key", "--window", window, key}); }

    // Gives the keyboard focus to the screen's root window, as clicking another program would.
    void FocusElsewhere() {
        const e2e::ToolResult root = e2e::RunTool({"xwininfo", "-root"}, {{"DISPLAY", display->Display()}});
        std::smatch id;
        ASSERT_TRUE(std::regex_search(root.output, id, std::regex(R"(Window id: (0x[0-9a-f]+))"))) << root.output;
        Xdotool({"windowfocus", id[1].str()});
    }

    std::filesystem::path Shoot(const std::string& name) {
        const std::regex saved(R"(screenshot: (\S+\.png))");
        const auto before = e2e::ReadText(log).size();
        Key("F12");
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string text = e2e::ReadText(log).substr(before);
            std::smatch match;
            if (std::regex_search(text, match, saved)) {
                const auto kept = std::filesystem::temp_directory_path() / ("whirlwind-pause-" + name + ".png");
                std::filesystem::copy_file(match[1].str(), kept, std::filesystem::copy_options::overwrite_existing);
                return kept;
            }
            std::this_thread::sleep_for(100ms);
        }
        ADD_FAILURE() << "no screenshot of " << name;
        return {};
    }

    std::unique_ptr<e2e::GameWindow> display;
    testing_support::TempDir data;
    std::filesystem::path trace, log;
    std::unique_ptr<e2e::Process> game;
    std::string window;
};

TEST_F(PauseE2ETest, EscapePausesResumeCountsInFocusLossPausesAndSettingsSurviveARestart) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // The timer runs: its text changes within two seconds.
    const std::string running = Text(Screen(), "TimerText");
    ASSERT_TRUE(WaitFor([&](const Json& s) { return Text(s, "TimerText") != running; }, 20s));

    Key("Escape");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PausePanel") && s["paused"] == true; }, 20s))
        << e2e::ReadText(log);
    const std::string stopped = Text(Screen(), "TimerText");
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(Text(Screen(), "TimerText"), stopped) << "the timer stands still while paused";
    EXPECT_TRUE(e2e::Inspect(Shoot("panel").string()).distinctColours > 200);

    Click("ResumeButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PauseCountdown"); }, 20s)) << e2e::ReadText(log);
    EXPECT_FALSE(Shows(Screen(), "PausePanel"));
    EXPECT_EQ(Text(Screen(), "CountdownText"), "3");
    Shoot("countdown");
    EXPECT_TRUE(WaitFor([](const Json& s) { return Text(s, "CountdownText") == "2"; }, 20s));
    EXPECT_TRUE(WaitFor([](const Json& s) { return Text(s, "CountdownText") == "1"; }, 20s));
    EXPECT_EQ(Text(Screen(), "TimerText"), stopped) << "nothing runs during the count";
    ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "PauseCountdown") && s["paused"] == false; }, 20s));
    EXPECT_TRUE(WaitFor([&](const Json& s) { return Text(s, "TimerText") != stopped; }, 20s)) << "the timer runs again";

    FocusElsewhere();
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PausePanel") && s["paused"] == true; }, 20s))
        << "losing the focus pauses\n"
        << e2e::ReadText(log);

    // Settings on the pause panel: sound off and Russian, both at once.
    // The focus comes back first; SDL reports focus changes a moment late, so let it settle.
    Xdotool({"windowfocus", window});
    std::this_thread::sleep_for(1s);
    Click("SoundToggle");
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["sound"] == false; }, 20s)) << Screen().dump() << "\n"
                                                                                 << e2e::ReadText(log);
    EXPECT_EQ(Screen()["music"], true);
    Click("LanguageToggle");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Text(s, "PauseTitle") == "Пауза"; }, 20s))
        << "the panel's own title switches language at once";
    Shoot("settings-ru");
    ASSERT_NO_FATAL_FAILURE(StopGame());

    // The next start, still asked for English on the command line, keeps the player's choices.
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_EQ(Screen()["sound"], false);
    EXPECT_EQ(Screen()["music"], true);
    Key("p");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PausePanel"); }, 20s));
    EXPECT_EQ(Text(Screen(), "PauseTitle"), "Пауза");
    Key("p");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PauseCountdown"); }, 20s)) << "P resumes as Esc does";
    ASSERT_NO_FATAL_FAILURE(StopGame());
    const std::string text = e2e::ReadText(log);
    EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
}

TEST_F(PauseE2ETest, SettingsToggledInTheMenuApplyAtOnceAndSurviveARestart) {
    ASSERT_NO_FATAL_FAILURE(StartGame(/*menu=*/true));
    if (Shows(Screen(), "PrivacyPolicyOnStart")) {
        Click("AcceptButton");
        ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "PrivacyPolicyOnStart"); }, 20s));
    }
    EXPECT_EQ(Screen()["music"], true);
    Click("SettingsButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PrivacyPolicyPanel"); }, 20s)) << e2e::ReadText(log);
    EXPECT_EQ(Text(Screen(), "SettingsTitle"), "Settings");
    Click("MusicToggle");
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["music"] == false; }, 20s)) << Screen().dump();
    EXPECT_EQ(Screen()["sound"], true);
    Click("LanguageToggle");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Text(s, "SettingsTitle") == "Настройки"; }, 20s))
        << "the panel's title switches language at once";
    Shoot("menu-settings-ru");
    ASSERT_NO_FATAL_FAILURE(StopGame());

    ASSERT_NO_FATAL_FAILURE(StartGame(/*menu=*/true));
    EXPECT_EQ(Screen()["music"], false) << "music stays off after a restart";
    Click("SettingsButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PrivacyPolicyPanel"); }, 20s));
    EXPECT_EQ(Text(Screen(), "SettingsTitle"), "Настройки") << "Russian, though the command line asks for English";
    ASSERT_NO_FATAL_FAILURE(StopGame());
    const std::string text = e2e::ReadText(log);
    EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
}

}  // namespace
